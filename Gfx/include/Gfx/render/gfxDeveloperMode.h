// gfxDeveloperMode: hooks through which game code may put debugging output
// on screen, on one of five channels. Every hook is empty here: calling one
// costs a call and changes nothing. Owned by gfxRenderer; reach it through
// gfxRenderer::getDeveloperMode.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"

class gfxDeveloperMode {
 public:
  gfxDeveloperMode() = default;
  virtual ~gfxDeveloperMode() = default;

  void print(int channel, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void drawCircle(int channel, Engine::cVector2 centre, float radius, std::uint32_t color);
  void drawLine(int channel, Engine::cVector2 from, Engine::cVector2 to, std::uint32_t color,
                std::uint32_t width);
  void drawRect(int channel, Engine::cVector2 position, std::int32_t width, std::int32_t height,
                std::uint32_t color, float, std::int32_t);
};
