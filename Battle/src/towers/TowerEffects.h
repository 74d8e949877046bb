// Small helpers of the towers library: named battle sounds, manager-owned
// particle effects, and the look-ups of "game/towers.xml" world entries.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/cVector2.h"

class cEmitter;
namespace Engine {
class iXML;
class iFile;
}  // namespace Engine

namespace towers {

void playSound(const char* name);
// A manager-owned effect at the point (null when none is made).
cEmitter* spawnEffect(const std::string& name, const Engine::cVector2& at);

// Little-endian stream primitives of the mid-mission save.
void writeInt(Engine::iFile* file, std::int32_t value);
void writeFloat(Engine::iFile* file, float value);
void writeBool(Engine::iFile* file, bool value);
std::int32_t readInt(Engine::iFile* file);
float readFloat(Engine::iFile* file);
bool readBool(Engine::iFile* file);

}  // namespace towers
