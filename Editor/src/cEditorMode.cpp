/*
 * Gives the editor modes their common ground: access to the mission's background element,
 * conversion between coordinate systems, and small helpers for reading and writing XML values.
 * Mode coordinates are world coordinates less the background offset. Pointer input passes from
 * screen to world to mode, and drawing takes the same path backwards. A mode therefore has to read
 * its offset from the background before it converts anything.
 */
#include "Editor/cEditorMode.h"

#include <cstdio>

#include "Battle/cPanZoom.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iGraphics.h"
#include "Engine/iResourceManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/input/PointerButtons.h"

namespace {

constexpr const char* kCatalogue = "game/worlds.xml";

}  // namespace

std::wstring cEditorMode::getDescription() { return L"Editor mode."; }

// Looks the size up in the catalogue on each call; the result is (0,0) when there is no resource
// manager or catalogue.
Engine::cVector2 cEditorMode::getWorldSize() {
  Engine::cVector2 size(0.0f, 0.0f);
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return size;
  Engine::cResourceHandle<Engine::cXML> catalogue;
  catalogue.adopt(resources->getXML(kCatalogue));
  if (catalogue) Engine::parseVector2W(size, catalogue->getAttribute("world_size"));
  return size;
}

int cEditorMode::getWorldWidth() { return static_cast<int>(getWorldSize().x); }

int cEditorMode::getWorldHeight() { return static_cast<int>(getWorldSize().y); }

Engine::cVector2 cEditorMode::getBackgroundOffset(const gfxSprite& background) {
  const Engine::cVector2 world = getWorldSize();
  cRect rect;
  background.getTextureRect(&rect);
  const Engine::cVector2& scale = background.getScale();
  auto axis = [](float size, float scale, float world) {
    const int scaled = static_cast<int>(static_cast<float>(static_cast<int>(size)) * scale);
    const int difference = static_cast<int>(static_cast<float>(scaled) - world);
    return static_cast<float>(difference) * 0.5f;
  };
  return Engine::cVector2(axis(rect.right, scale.x, world.x), axis(rect.bottom, scale.y, world.y));
}

Engine::iXML* cEditorMode::findBackground() const {
  return editorio::child(m_missionNode, "background");
}

Engine::cVector2 cEditorMode::readBackgroundOffset(Engine::iXML* background) {
  const gfxSprite picture(background, "background");
  return getBackgroundOffset(picture);
}

// Returns whether the button is down, but fills in the position while it is up as well. Without a
// camera it returns false and leaves the output untouched.
bool cEditorMode::pointerInMode(const Engine::cVector2& backgroundOffset,
                                Engine::cVector2& mode) const {
  cPanZoom* camera = cPanZoom::getInstance();
  Engine::cVector2 p(0.0f, 0.0f);
  const bool down = isPointerButtonDownUnhandled(0, &p);
  if (!camera) return false;
  // Hovering counts too (the paths mode picks points without a press).
  if (!down) p = cursorPosition();
  camera->screenToWorld(p);
  mode = Engine::cVector2(p.x - backgroundOffset.x, p.y - backgroundOffset.y);
  return down;
}

// The reverse of pointerInMode(): with an offset of 238, mode x 62 is world x 300. On false the
// output is not written, so callers must check the result or the camera first.
bool cEditorMode::modeToScreen(const Engine::cVector2& position, const Engine::cVector2& offset,
                               Engine::cVector2& screen) {
  cPanZoom* camera = cPanZoom::getInstance();
  if (!camera) return false;
  screen = Engine::cVector2(position.x + offset.x, position.y + offset.y);
  camera->worldToScreen(screen);
  return true;
}

Engine::cVector2 cEditorMode::cursorPosition() {
  int x = 0;
  int y = 0;
  Engine::getCursorPosition(x, y);
  Engine::cVector2 p(static_cast<float>(x), static_cast<float>(y));
  if (Engine::iGraphics* graphics = Engine::iGraphics::getInstance()) graphics->screenToView(p);
  // Drops the fraction, so hover positions are whole view units.
  return Engine::cVector2(static_cast<float>(static_cast<int>(p.x)),
                          static_cast<float>(static_cast<int>(p.y)));
}

float cEditorMode::zoom() {
  cPanZoom* camera = cPanZoom::getInstance();
  return camera ? camera->getZoom() : 1.0f;
}

namespace editorio {

// Accepts a null node and returns null, so lookups can be chained and checked once at the end.
Engine::iXML* child(Engine::iXML* node, const char* name) {
  Engine::iXML* out = nullptr;
  if (!node || !node->getChild(name, out)) return nullptr;
  return out;
}

Engine::cXML* writable(Engine::iXML* node) { return node ? node->asXml() : nullptr; }

// "%g" keeps six significant digits: 1234.567 is stored as 1234.57. The text is plain ASCII, so
// widening it char by char is enough.
std::wstring formatFloat(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

std::wstring formatPoint(const Engine::cVector2& point) {
  return formatFloat(point.x) + L" " + formatFloat(point.y);
}

// The caller's default is what the parser starts from, and it comes back unchanged for a null
// node.
Engine::cVector2 readPoint(Engine::iXML* node, const char* name, Engine::cVector2 start) {
  if (node) Engine::parseVector2W(start, node->getAttribute(name));
  return start;
}

}  // namespace editorio
