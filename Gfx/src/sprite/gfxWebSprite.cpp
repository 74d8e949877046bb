/*
 * Shows a placeholder sprite until a picture requested by URL arrives, then shows that picture in
 * the same box. setUrl keeps the requested texture in m_webTexture and connects to its loaded
 * signal; onTextureLoaded moves it to m_texture, and m_listening records that the shown texture is
 * still connected. Connections carry this sprite's address, so they are cut before the sprite goes
 * or its textures are replaced.
 */
#include "Gfx/sprite/gfxWebSprite.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/cWebTexture.h"
#include "Engine/iResourceManager.h"

// The placeholder is a second sprite read from the same XML, so it keeps the original picture when
// this one's texture is replaced.
gfxWebSprite::gfxWebSprite(Engine::iXML* node, const char* childName)
    : gfxSprite(node, childName), m_placeholder(new gfxSprite(node, childName)) {}

gfxWebSprite::gfxWebSprite(const gfxWebSprite& other) : gfxSprite(other) { copyWebState(other); }

gfxWebSprite& gfxWebSprite::operator=(const gfxWebSprite& other) {
  if (&other == this) return *this;
  // Disconnecting comes first, while the handles still name the old textures.
  dropPendingTexture();
  if (m_listening) disconnectFrom(m_texture.get());
  m_listening = false;
  assignSprite(other);
  copyWebState(other);
  return *this;
}

gfxWebSprite::~gfxWebSprite() {
  dropPendingTexture();
  if (m_listening) disconnectFrom(m_texture.get());
  m_listening = false;
  delete m_placeholder;
}

gfxSprite* gfxWebSprite::clone() const { return new gfxWebSprite(*this); }

void gfxWebSprite::copyWebState(const gfxWebSprite& other) {
  m_webTexture = other.m_webTexture;
  // Each sprite owns its placeholder and deletes it, so a copy needs its own clone.
  gfxSprite* placeholder = other.m_placeholder ? other.m_placeholder->clone() : nullptr;
  delete m_placeholder;
  m_placeholder = placeholder;
  m_showPlaceholder = other.m_showPlaceholder;
  m_listening = other.m_listening;
  // A connection belongs to one receiver, so the copy has to make its own.
  if (m_webTexture) connectTo(m_webTexture.get());
  if (m_listening) connectTo(m_texture.get());
}

void gfxWebSprite::connectTo(Engine::cTexture* texture) {
  // The cast gives null for a null pointer or another kind of texture, and nothing is connected
  // then.
  if (auto* web = dynamic_cast<Engine::cWebTexture*>(texture))
    web->connectLoaded(this, &gfxWebSprite::onTextureLoaded, 0);
}

void gfxWebSprite::disconnectFrom(Engine::cTexture* texture) {
  if (auto* web = dynamic_cast<Engine::cWebTexture*>(texture))
    web->disconnectLoaded(this, &gfxWebSprite::onTextureLoaded, 0);
}

void gfxWebSprite::dropPendingTexture() {
  Engine::cTexture* pending = m_webTexture.get();
  if (!pending) return;
  // The same texture may also be the one shown; its connection then stays.
  const bool shown = m_listening && pending == m_texture.get();
  if (pending->getRefCount() > 0 && !shown) disconnectFrom(pending);
  m_webTexture.reset();
}

void gfxWebSprite::setUrl(const std::string& url) {
  if (url.empty()) {
    // An empty address only brings the placeholder back; textures and connections stay as they
    // are.
    m_showPlaceholder = true;
    return;
  }
  dropPendingTexture();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) {
    Engine::debugPrint("(WW) gfxWebSprite: no resource manager for '%s'", url.c_str());
    return;
  }
  // Until it is moved to m_webTexture, this local handle holds the reference and gives it back on
  // an early return.
  Engine::cResourceHandle<Engine::cTexture> texture;
  texture.adopt(resources->getTexture(url));
  auto* web = dynamic_cast<Engine::cWebTexture*>(texture.get());
  if (!web) {
    Engine::debugPrint("(WW) gfxWebSprite: '%s' is no web address", url.c_str());
    return;
  }
  // Must be stored before onTextureLoaded can run, which compares the arriving texture with
  // m_webTexture.
  m_webTexture = std::move(texture);
  connectTo(web);
  // A picture that is already there is shown at once.
  if (web->isArrived()) onTextureLoaded(web, 0);
}

void gfxWebSprite::onTextureLoaded(Engine::cWebTexture* texture, int) {
  if (!texture || texture->isAtlas() || texture->getImageWidth() == 0) return;
  // Measured before the texture and its rectangle change, as this is the box to fill.
  const int wd = getDisplayedWidth();
  const int hd = getDisplayedHeight();
  // The box keeps its size, so the hotspot keeps its place in it.
  const Engine::cPoint hotspot = m_hotspot;
  Engine::cTexture* arrived = texture;
  if (m_listening && m_texture.get() != arrived) {
    disconnectFrom(m_texture.get());
    m_listening = false;
  }
  if (arrived == m_webTexture.get()) {
    // The pending reference and connection now belong to the texture shown
    // (asked again for the picture already shown, one reference is enough:
    // the handle gives the second back).
    m_texture = std::move(m_webTexture);
  } else if (arrived != m_texture.get()) {
    m_texture.share(arrived);
  }
  showWholeTexture();
  m_listening = true;
  // A picture 200 wide in a box of 100 gets scale 0.5 from setSize. That call also shifts the
  // hotspot, which is why the saved one is put back afterwards.
  setTextureRect(cRect(0, 0, static_cast<int>(texture->getImageWidth()),
                       static_cast<int>(texture->getImageHeight())));
  setSize(static_cast<float>(wd), static_cast<float>(hd));
  m_hotspot = hotspot;
  m_showPlaceholder = false;
}

void gfxWebSprite::drawTransformed(Engine::cVector2 pos, float angle, float scaleX, float scaleY) {
  if (m_showPlaceholder) {
    // The placeholder draws with its own quad, hotspot and scale.
    if (m_placeholder) m_placeholder->drawTransformed(pos, angle, scaleX, scaleY);
    return;
  }
  gfxSprite::drawTransformed(pos, angle, scaleX, scaleY);
}
