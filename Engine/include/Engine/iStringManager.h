// The translation table: `translate` returns the translation of an exactly
// matching text from "sys/strings.xml", otherwise the text itself. In dump mode
// (constant "game"/"DumpStrings") untranslated texts come back marked with
// "!!!!!!!" and are written at shut-down into the user file "strdubp.xml".
#pragma once

#include <string>

#include "Engine/cSingleton.h"

namespace Engine {

class iStringManager : public cSingleton<iStringManager> {
 public:
  virtual ~iStringManager() = default;
  // An empty text returns the argument itself; a translation is valid while
  // the service lives; any other answer is overwritten by the next untranslated
  // text, so a caller that keeps it copies it.
  virtual const std::wstring& translate(const std::wstring& text) = 0;
  virtual bool isDumping() = 0;
  virtual void setDumping(bool dumping) = 0;
};

}  // namespace Engine
