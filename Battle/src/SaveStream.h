// The save's stream primitives over an iFile: 4-byte values as their
// little-endian memory image (this build runs on little-endian machines only).
#pragma once

#include <cstdint>
#include <cstring>

#include "Engine/iFile.h"

namespace savestream {

template <class T>
inline void put(Engine::iFile* file, T value) {
  static_assert(sizeof(T) == 4, "4-byte values only");
  file->write(&value, 4);
}

// False on a short read; the value is then left as it was.
template <class T>
inline bool get(Engine::iFile* file, T& value) {
  static_assert(sizeof(T) == 4, "4-byte values only");
  T read{};
  if (file->read(&read, 4) != 4) return false;
  value = read;
  return true;
}

}  // namespace savestream
