#pragma once

#include <map>
#include <set>
#include <string>

#include "Engine/iStringManager.h"

namespace Engine {

// The translation table (see iStringManager.h). Needs the constants and the
// file manager at construction; writes the dump through the file manager when
// it is deleted in dump mode (a failed write is logged).
class cStringManager : public iStringManager {
 public:
  cStringManager();
  ~cStringManager() override;

  const std::wstring& translate(const std::wstring& text) override;
  bool isDumping() override { return m_dumpStrings; }
  void setDumping(bool dumping) override { m_dumpStrings = dumping; }

  // The dump document, as it is written to "strdubp.xml".
  std::wstring buildDump() const;

 private:
  std::map<std::wstring, std::wstring> m_translations;
  std::set<std::wstring> m_missingTexts;
  bool m_dumpStrings = false;
  std::wstring m_answer;  // the answer for an untranslated text
};

}  // namespace Engine
