/*
 * Wraps the sound and particle managers so that an empty name or an absent manager simply does
 * nothing, and reads and writes the plain values of a save.
 */
#include "TowerEffects.h"

#include <cstring>

#include "Engine/ValueParsing.h"
#include "Engine/iFile.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Widgets/cGameSoundManager.h"

namespace towers {

void playSound(const char* name) {
  if (!name || !*name) return;
  if (cGameSoundManager* sounds = cGameSoundManager::getInstance()) sounds->play(name, false);
}

cEmitter* spawnEffect(const std::string& name, const Engine::cVector2& at) {
  if (name.empty()) return nullptr;
  cExplodingManager* particles = getExplodingManager();
  return particles ? particles->spawnEffect(name.c_str(), &at, false) : nullptr;
}

// The four bytes go out as they lie in memory, so the file has the byte order of the machine.
void writeInt(Engine::iFile* file, std::int32_t value) { file->write(&value, 4); }
void writeFloat(Engine::iFile* file, float value) { file->write(&value, 4); }
void writeBool(Engine::iFile* file, bool value) {
  const std::uint8_t byte = value ? 1 : 0;
  file->write(&byte, 1);
}
// A short read gives 0, which the caller cannot tell from a stored 0.
std::int32_t readInt(Engine::iFile* file) {
  std::int32_t value = 0;
  if (file->read(&value, 4) != 4) return 0;
  return value;
}
float readFloat(Engine::iFile* file) {
  float value = 0.0f;
  if (file->read(&value, 4) != 4) return 0.0f;
  return value;
}
bool readBool(Engine::iFile* file) {
  std::uint8_t byte = 0;
  if (file->read(&byte, 1) != 1) return false;
  return byte != 0;
}

}  // namespace towers
