// cWaveInfo: the wave counter of the battle's statistics panel, "3/5" (or the
// current wave alone in a tournament battle, which has no fixed wave count).
// On the last wave the text is drawn shifted by the layout's "delta", so the
// player notices that the end is near.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiText.h"

class cWaveInfo : public guiText {
 public:
  // Reads "delta" (two floats) when the child exists.
  cWaveInfo(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cWaveInfo() override = default;

  void draw() override;
  // The shift applies while current == total (also in a tournament battle).
  virtual void setValue(int current, int total);

  bool isLastWave() const { return m_isLastWave; }
  const Engine::cVector2& getDelta() const { return m_delta; }

 private:
  bool m_isLastWave = false;
  Engine::cVector2 m_delta{0.0f, 0.0f};
};
