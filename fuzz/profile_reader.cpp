// The profile reader on arbitrary file content: whatever a props document
// loads must render to a document that parses again and loads to the same
// text, so a saved profile always reads back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Engine/cProfile.h"
#include "Engine/cXML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Engine::cProfile;
  // The "copy" attribute would read other files; stored profiles never use it.
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (input.find("copy") != std::string::npos) return 0;
  cProfile::clearAllValues();
  {
    Engine::cXML doc(static_cast<XML_ParserStruct*>(nullptr));
    std::string error;
    if (!doc.loadFromBuffer(data, size, error)) return 0;
    cProfile::readProps(doc);
  }
  const std::string first = cProfile::renderProps();
  cProfile::clearAllValues();
  Engine::cXML again(static_cast<XML_ParserStruct*>(nullptr));
  std::string error;
  if (!again.parseText(first.data(), first.size(), error)) std::abort();
  cProfile::readProps(again);
  if (cProfile::renderProps() != first) std::abort();
  cProfile::clearAllValues();
  return 0;
}
