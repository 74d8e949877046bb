// The profile store on stored files of any bytes: the input gives the
// profile list, the profile's file and the backups of both, as they lie in
// the user folder (signed or not). Loading must end in a usable profile, and
// whatever it loaded must save and load again unchanged.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cProfile.h"
#include "FuzzSupport.h"
#include "config/cConstants.h"
#include "file/cFileManager.h"

namespace {

struct Loaded {
  std::string values;
  std::vector<std::string> names;
  std::string id;
};

// Starts the file manager over the user folder as it is now, then loads the
// profile and keeps what it holds; the profile saves when it goes.
Loaded load() {
  Engine::cFileManager files(fuzz::root().wstring(), "pack");
  Engine::cConstants constants("sys/constants.xml");
  Engine::cProfile profile("Player");
  Loaded out;
  out.values = Engine::cProfile::renderProps();
  profile.getProfileNames(out.names);
  out.id = profile.getProfileId();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::fs::path folder = fuzz::root() / "xdg" / "Fuzz" / "profiles";
  fuzz::clearFolder(folder);
  static const char* const kNames[] = {"profiles.xml", "00000001.xml", "profiles.xml.backup",
                                       "00000001.xml.backup"};
  const std::vector<std::string> parts = fuzz::split(data, size, 4);
  for (std::size_t i = 0; i < parts.size(); ++i) fuzz::writeFile(folder / kNames[i], parts[i]);

  const Loaded first = load();
  const Loaded second = load();
  if (second.values != first.values || second.names != first.names || second.id != first.id)
    __builtin_trap();
  Engine::cProfile::clearAllValues();
  return 0;
}
