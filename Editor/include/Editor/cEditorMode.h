// cEditorMode: base of the level editor's modes (tower cells, paths, object
// places, crossroads, bridges). Each mode edits one kind of data under the
// "background" element of one mission element of a world document; the
// editor (cEditor) hands it the element, drives the current mode's pointer
// handling and drawing, asks every mode to write back before saving and the
// current mode to read again on "undo".
//
// Three coordinate systems meet here: mode coordinates (as stored in the
// world file), world coordinates (battle field: mode + background offset) and
// screen coordinates (through the running battle's camera, cPanZoom::getInstance).
// Every pointer and drawing conversion needs that camera: without a battle a
// mode reads and writes its data but handles no pointer and draws nothing.
#pragma once

#include <string>

#include "Engine/cVector2.h"

namespace Engine {
class iXML;
class cXML;
}  // namespace Engine
class cPanZoom;
class gfxSprite;

class cEditorMode {
 public:
  cEditorMode() = default;
  virtual ~cEditorMode() = default;
  cEditorMode(const cEditorMode&) = delete;
  cEditorMode& operator=(const cEditorMode&) = delete;

  // One frame of pointer handling while the mode is current.
  virtual void update(float dt) {}
  // Draws the mode's marks in screen coordinates (the view transform must be
  // the identity).
  virtual void draw() {}
  // One line for the editor's info text.
  virtual std::wstring getDescription();
  // Writes the mode's data back into the mission element it holds (the
  // tower-cell mode writes its mask file). False when something it had to
  // write could not be written; the editor then keeps every edit.
  virtual bool save() { return true; }
  // Takes the mission element (not owned; it belongs to the world document)
  // and reads the mode's data from it. A null node reads nothing.
  virtual void load(Engine::iXML* missionNode) { m_missionNode = missionNode; }
  // Reads the mode's data again from the element of the last load.
  void reload() { load(m_missionNode); }

  Engine::iXML* getMissionNode() const { return m_missionNode; }

  // "world_size" of the root of "game/worlds.xml"; (0, 0) without it.
  static Engine::cVector2 getWorldSize();
  static int getWorldWidth();
  static int getWorldHeight();
  // Offset from mode to world coordinates for a mission whose background
  // picture is this sprite: half of (scaled picture size - world size), each
  // size truncated to whole units first.
  static Engine::cVector2 getBackgroundOffset(const gfxSprite& background);

 protected:
  // The mission's "background" element, or null (also for a null mission).
  Engine::iXML* findBackground() const;
  // The background offset of this mission background element.
  static Engine::cVector2 readBackgroundOffset(Engine::iXML* background);
  // The pointer button 0 held and not taken by a widget this frame; `mode`
  // gets the pointer in mode coordinates. False without a battle camera.
  bool pointerInMode(const Engine::cVector2& backgroundOffset, Engine::cVector2& mode) const;
  // A mode position on the screen; false without a battle camera.
  static bool modeToScreen(const Engine::cVector2& position, const Engine::cVector2& offset,
                           Engine::cVector2& screen);
  // The pointer in logical screen pixels, held or not.
  static Engine::cVector2 cursorPosition();
  // The battle camera's zoom (1 without a battle).
  static float zoom();

  Engine::iXML* m_missionNode = nullptr;
};

// Helpers shared by the modes' readers and writers.
namespace editorio {

// The named child of a node, or null (also for a null node).
Engine::iXML* child(Engine::iXML* node, const char* name);
// The node as a writable document node, or null.
Engine::cXML* writable(Engine::iXML* node);
// A float as the standard stream writes it by default: six significant
// digits, general notation, trailing zeros dropped ("512", "100.5", "1e+07").
std::wstring formatFloat(float value);
// A point as x, one blank, y.
std::wstring formatPoint(const Engine::cVector2& point);
// Reads a point ("x,y" or "x y"); the start value stays when the attribute is
// missing or empty.
Engine::cVector2 readPoint(Engine::iXML* node, const char* name, Engine::cVector2 start);

}  // namespace editorio
