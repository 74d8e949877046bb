/*
 * Saves and restores a tween as four 4-byte values, 16 bytes in all; both methods must keep the
 * same field order.
 */
#include "Battle/enemies/cSerializableTween.h"

#include "Engine/iFile.h"

void cSerializableTween::save(Engine::iFile* file) {
  if (!file) return;
  file->write(&m_start, 4);
  file->write(&m_end, 4);
  file->write(&m_duration, 4);
  file->write(&m_elapsed, 4);
}

void cSerializableTween::restore(Engine::iFile* file) {
  if (!file) return;
  file->read(&m_start, 4);
  file->read(&m_end, 4);
  file->read(&m_duration, 4);
  file->read(&m_elapsed, 4);
}
