// Feeds arbitrary bytes to the XML text reader and writes back whatever it
// accepted; a document the writer saves must parse again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/EngineErrors.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"

namespace {
bool asciiNames(Engine::iXML& node) {
  for (auto it = node.attributesBegin(); it != node.getAttributes().end(); ++it) {
    for (unsigned char c : it->first) {
      if (c >= 0x80) return false;
    }
  }
  auto child = node.childrenBegin();
  for (int i = 0; i < node.getChildCount(); ++i, ++child) {
    for (unsigned char c : child->first) {
      if (c >= 0x80) return false;
    }
    if (!asciiNames(*child->second)) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Engine;
  cXML doc(reinterpret_cast<const char*>(data), size);
  if (doc.getChildCount() == 0 && doc.getAttributeCount() == 0) return 0;

  // Exercise the readers the game uses on every attribute.
  for (auto it = doc.attributesBegin(); it != doc.getAttributes().end(); ++it) {
    int i = 0;
    float f = 0;
    DXColor c;
    cRect r;
    std::string s;
    parseIntW(i, it->second);
    parseFloatW(f, it->second);
    parseColorW(c, it->second);
    parseRectW(r, it->second);
    parseStringW(s, it->second);
  }
  XmlNodeList all;
  doc.collectDescendants("a", all);

  std::string text;
  doc.writeNode(text, 0, "root");
  getErrorText().clear();
  cXML again(text.data(), text.size());
  // Values are escaped, so the written text must parse again. Names are
  // written as read; expat's ISO-8859-1 tables accept a few name characters
  // (such as U+00AA) that its UTF-8 tables refuse, so only documents with
  // ASCII names are held to this.
  if (!getErrorText().empty() && asciiNames(doc)) __builtin_trap();
  std::string compact;
  doc.writeCompact(compact, true);
  cXML fromCompact(static_cast<XML_ParserStruct*>(nullptr));
  if (!fromCompact.loadFromBuffer(compact.data(), compact.size(), getErrorText())) __builtin_trap();
  std::string compactAgain;
  fromCompact.writeCompact(compactAgain, true);
  if (compactAgain != compact) __builtin_trap();
  return 0;
}
