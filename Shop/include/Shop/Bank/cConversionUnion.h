// cConversionUnion: one offer of the bank's conversion page: a composite with
// a "convertion_button" (caption 0 the amount paid, "from"; caption 1 what it
// gives) and the converter that trades it (owned). A click on any clickable
// child converts once. A battle-only offer shows only while a battle runs in
// a state other than 3, 5 and 6.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Gui/union/guiUnion.h"
#include "Shop/Bank/cConverter.h"

class cConversionUnion : public guiUnion {
 public:
  // Takes the converter (may be null); loads itself from the node.
  cConversionUnion(std::int32_t id, Engine::iXML* node, cConverter* converter, bool battleOnly);
  ~cConversionUnion() override;

  std::int32_t update(float elapsed) override;
  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override;

  int getFrom() const { return m_from; }
  bool isBattleOnly() const { return m_battleOnly; }
  const std::string& getType() const { return m_type; }
  cConverter* getConverter() const { return m_converter.get(); }

 private:
  void followBattle();

  std::unique_ptr<cConverter> m_converter;
  int m_from = 0;
  bool m_battleOnly = false;
  std::string m_type;
};
