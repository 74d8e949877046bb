// gfxWebSprite: a sprite whose picture is downloaded (friends' avatars).
//
// Built from a layout element like any sprite, plus a placeholder sprite read
// from the same element. It draws the placeholder until the web texture
// requested by setUrl announces its arrival through its loaded signal; then
// it shows the whole downloaded picture stretched to the box the sprite had,
// with the hotspot where it was in that box.
// Hit tests and bounds always use the sprite's own rectangle.
//
// The sprite holds one reference on the pending web texture and one on the
// texture it shows, and stays connected to the loaded signal of each; it
// disconnects and gives both back when destroyed.
#pragma once

#include <string>

#include "Gfx/sprite/gfxSprite.h"

namespace Engine {
class cWebTexture;
}

class gfxWebSprite : public gfxSprite {
 public:
  gfxWebSprite(Engine::iXML* node, const char* childName);
  gfxWebSprite(const gfxWebSprite& other);
  gfxWebSprite& operator=(const gfxWebSprite& other);
  ~gfxWebSprite() override;

  gfxSprite* clone() const override;
  // The placeholder while no picture has arrived, else the picture.
  void drawTransformed(Engine::cVector2 pos, float angle, float scaleX, float scaleY) override;

  // Slot of the web textures' loaded signal; the value is ignored. A texture
  // without an image is ignored.
  void onTextureLoaded(Engine::cWebTexture* texture, int value);
  // Requests the picture at url (through the resource manager). An empty url
  // shows the placeholder again; otherwise the current picture stays until
  // the new one arrives.
  void setUrl(const std::string& url);

  bool isShowingPlaceholder() const { return m_showPlaceholder; }
  gfxSprite* getPlaceholder() const { return m_placeholder; }

 private:
  // Disconnects from and gives back the pending web texture.
  void dropPendingTexture();
  // Connects or disconnects this sprite's slot on a texture's loaded signal.
  void connectTo(Engine::cTexture* texture);
  void disconnectFrom(Engine::cTexture* texture);
  // Connections and references of another web sprite's state, taken over after copying it.
  void copyWebState(const gfxWebSprite& other);

  // The web texture asked for and not yet shown (one reference).
  Engine::cResourceHandle<Engine::cTexture> m_webTexture;
  gfxSprite* m_placeholder = nullptr;
  bool m_showPlaceholder = true;
  bool m_listening = false;
};
