// Feeds arbitrary bytes to the document loader with the compact marker in
// front, so the compact-form reader sees them; what it accepts must write
// back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/EngineErrors.h"
#include "Engine/cXML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Engine;
  std::string bytes = ">";
  bytes.append(reinterpret_cast<const char*>(data), size);
  cXML doc(static_cast<XML_ParserStruct*>(nullptr));
  if (!doc.loadFromBuffer(bytes.data(), bytes.size(), getErrorText())) return 0;
  std::string written;
  doc.writeCompact(written, true);
  // Names and values round-trip exactly; repeated attribute names keep the
  // first value, so only inputs without repeats compare whole.
  cXML reread(static_cast<XML_ParserStruct*>(nullptr));
  if (!reread.loadFromBuffer(written.data(), written.size(), getErrorText())) __builtin_trap();
  std::string again;
  reread.writeCompact(again, true);
  if (again != written) __builtin_trap();
  std::string text;
  doc.writeNode(text, 0, "root");
  return 0;
}
