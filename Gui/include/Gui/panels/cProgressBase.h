// cProgressBase: a frame and a fill image that show a percentage by cutting
// the fill's texture rectangle to that share of its width (the fill shows the
// left part of its picture). Not a widget: its owner draws it. Only a visible
// progress draws and accepts values. Owns both sprites.
#pragma once

#include "Engine/cRect.h"

class gfxSprite;

namespace Engine {
class iXML;
}

class cProgressBase {
 public:
  cProgressBase() = default;
  cProgressBase(const cProgressBase&) = delete;
  cProgressBase& operator=(const cProgressBase&) = delete;
  virtual ~cProgressBase();

  // Builds the fill from the child "progress" and the frame from "frame"
  // (each read from the node itself when the child is missing). Null does
  // nothing.
  virtual void load(Engine::iXML* node);
  // Frame, then fill, each at its own position.
  virtual void draw();

  // Percent; stored at most 100, not limited below (a negative value gives
  // the fill a negative width). Ignored while hidden, and when equal to the
  // stored value below 100. `immediate` is not used here.
  void setProgress(float value, bool immediate);
  void setVisible(bool visible) { m_visible = visible; }
  // Width of the fill's current texture rectangle.
  float getFillWidth() const;

  bool isVisible() const { return m_visible; }
  bool isLoaded() const { return m_loaded; }
  float getValue() const { return m_value; }
  gfxSprite* getFill() const { return m_fill; }
  gfxSprite* getFrame() const { return m_frame; }

 protected:
  void cutFill();

  bool m_visible = false;
  bool m_loaded = false;
  float m_value = 0.0f;
  gfxSprite* m_fill = nullptr;
  gfxSprite* m_frame = nullptr;
  // The fill's texture rectangle as loaded (x, y, width, height).
  cRect m_fullRect;
};
