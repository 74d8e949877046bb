// guiButtonEx: a button whose look per state is its sprite plus extra
// sprites: every child element of an "out", "pressed" or "disabled" section is
// one more sprite, drawn over the visual at the visual's anchored position
// plus its own position. Extra-sprite sets are keyed by group id exactly like
// the button's state sets and switch with the visual. setState with a group id
// that was never loaded is ignored (state and look stay).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Gui/widgets/guiButton.h"

class guiButtonEx : public guiButton {
 public:
  struct ExtraSet {
    std::vector<std::shared_ptr<gfxSprite>> out;
    std::vector<std::shared_ptr<gfxSprite>> pressed;
    std::vector<std::shared_ptr<gfxSprite>> disabled;
  };

  // The node is required (composites and factories always pass one).
  guiButtonEx(std::int32_t id, Engine::iXML* node);
  // Pressed offset (0, 2); a missing child is handled as the plain button does.
  guiButtonEx(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~guiButtonEx() override;

  void clear() override;
  void refreshResources() override;
  void setState(std::int32_t groupId) override;
  void updateVisual() override;
  void load(Engine::iXML* node) override;
  void loadStateSet(Engine::iXML* node) override;

  // One sprite per child element of node's section, appended to list; when the
  // section is missing, the fallback section's children shifted by the
  // pressed offset.
  void loadSpriteList(Engine::iXML* node, const char* section,
                      std::vector<std::shared_ptr<gfxSprite>>& list, const char* fallback);

  const std::vector<gfxSprite*>& getCurrentExtras() const { return m_currentExtras; }
  const std::map<std::int32_t, ExtraSet>& getExtraSets() const { return m_extraSets; }

 protected:
  void drawOverVisual(const Engine::cVector2& anchored) override;

  std::vector<gfxSprite*> m_currentExtras;
  std::map<std::int32_t, ExtraSet> m_extraSets;
};
