// One file of any bytes read as each configuration document: constants,
// settings and translations. Every value read is asked for as every type;
// what the settings read must save and read back to the same document.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Engine/DXColor.h"
#include "FuzzSupport.h"
#include "config/ConfigTable.h"
#include "config/cConstants.h"
#include "config/cSettings.h"

namespace {

// Every getter of a configuration service on one value.
template <class Service, class... Default>
void readAllTypes(Service& service, const std::string& group, const std::string& name,
                  Default... def) {
  std::wstring wide;
  std::string text;
  float x = 0, y = 0, z = 0;
  DXColor color;
  float f = 0;
  unsigned long ul = 0;
  long l = 0;
  unsigned u = 0;
  int i = 0;
  bool b = false;
  service.getWString(group, name, &wide);
  service.getString(group, name, &text);
  service.getVector3(group, name, x, y, z);
  service.getColor(group, name, &color);
  service.getFloat(group, name, &f, static_cast<float>(def)...);
  service.getULong(group, name, &ul, static_cast<unsigned long>(def)...);
  service.getLong(group, name, &l, static_cast<long>(def)...);
  service.getUInt(group, name, &u, static_cast<unsigned>(def)...);
  service.getInt(group, name, &i, static_cast<int>(def)...);
  service.getBool(group, name, &b, static_cast<bool>(def)...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = (fuzz::root() / "config.xml").string();
  fuzz::writeFile(path, std::string(reinterpret_cast<const char*>(data), size));

  std::map<std::wstring, std::wstring> translations;
  Engine::config::loadTranslations(path, translations);
  Engine::config::GroupTable table;
  Engine::config::loadDocument(path, table);
  {
    Engine::cConstants constants(path);
    for (const auto& [group, values] : table)
      for (const auto& [name, value] : values) readAllTypes(constants, group, name, 1);
    readAllTypes(constants, "absent", "value", 0);
  }

  // Settings save over the file they read.
  std::wstring saved;
  {
    Engine::cSettings settings(path);
    for (const auto& [group, values] : table)
      for (const auto& [name, value] : values) readAllTypes(settings, group, name);
    saved = settings.buildDocument();
    settings.save();
  }
  Engine::cSettings again(path);
  if (again.buildDocument() != saved) __builtin_trap();
  return 0;
}
