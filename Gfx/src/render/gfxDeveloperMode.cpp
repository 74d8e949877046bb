/*
 * Gives the developer printing and drawing calls empty bodies, so calling them prints nothing,
 * draws nothing and changes no state.
 */
#include "Gfx/render/gfxDeveloperMode.h"

void gfxDeveloperMode::print(int, const char*, ...) {}

void gfxDeveloperMode::drawCircle(int, Engine::cVector2, float, std::uint32_t) {}

void gfxDeveloperMode::drawLine(int, Engine::cVector2, Engine::cVector2, std::uint32_t,
                                std::uint32_t) {}

void gfxDeveloperMode::drawRect(int, Engine::cVector2, std::int32_t, std::int32_t, std::uint32_t,
                                float, std::int32_t) {}
