#include "Gfx/sprite/gfxWebSprite.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/cWebTexture.h"
#include "Engine/iResourceManager.h"

gfxWebSprite::gfxWebSprite(Engine::iXML* node, const char* childName)
    : gfxSprite(node, childName), m_placeholder(new gfxSprite(node, childName)) {}

gfxWebSprite::gfxWebSprite(const gfxWebSprite& other) : gfxSprite(other) { copyWebState(other); }

gfxWebSprite& gfxWebSprite::operator=(const gfxWebSprite& other) {
  if (&other == this) return *this;
  dropPendingTexture();
  if (m_listening) disconnectFrom(m_texture);
  m_listening = false;
  assignSprite(other);
  copyWebState(other);
  return *this;
}

gfxWebSprite::~gfxWebSprite() {
  dropPendingTexture();
  if (m_listening) disconnectFrom(m_texture);
  m_listening = false;
  delete m_placeholder;
}

gfxSprite* gfxWebSprite::clone() const { return new gfxWebSprite(*this); }

void gfxWebSprite::copyWebState(const gfxWebSprite& other) {
  m_webTexture = other.m_webTexture;
  gfxSprite* placeholder = other.m_placeholder ? other.m_placeholder->clone() : nullptr;
  delete m_placeholder;
  m_placeholder = placeholder;
  m_showPlaceholder = other.m_showPlaceholder;
  m_listening = other.m_listening;
  if (m_webTexture) {
    m_webTexture->addRef();
    connectTo(m_webTexture);
  }
  if (m_listening) connectTo(m_texture);
}

void gfxWebSprite::connectTo(Engine::cTexture* texture) {
  if (auto* web = dynamic_cast<Engine::cWebTexture*>(texture))
    web->connectLoaded(this, &gfxWebSprite::onTextureLoaded, 0);
}

void gfxWebSprite::disconnectFrom(Engine::cTexture* texture) {
  if (auto* web = dynamic_cast<Engine::cWebTexture*>(texture))
    web->disconnectLoaded(this, &gfxWebSprite::onTextureLoaded, 0);
}

void gfxWebSprite::dropPendingTexture() {
  Engine::cWebTexture* pending = m_webTexture;
  if (!pending) return;
  m_webTexture = nullptr;
  if (pending->getRefCount() <= 0) return;
  // The same texture may also be the one shown; its connection then stays.
  const bool shown = m_listening && static_cast<Engine::cTexture*>(pending) == m_texture;
  if (!shown) disconnectFrom(pending);
  if (pending->release()) delete pending;
}

void gfxWebSprite::setUrl(const std::string& url) {
  if (url.empty()) {
    m_showPlaceholder = true;
    return;
  }
  dropPendingTexture();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) {
    Engine::debugPrint("(WW) gfxWebSprite: no resource manager for '%s'", url.c_str());
    return;
  }
  Engine::cTexture* texture = resources->getTexture(url);
  auto* web = dynamic_cast<Engine::cWebTexture*>(texture);
  if (!web) {
    Engine::debugPrint("(WW) gfxWebSprite: '%s' is no web address", url.c_str());
    if (texture && texture->release()) delete texture;
    return;
  }
  m_webTexture = web;
  connectTo(web);
  if (web->isArrived()) onTextureLoaded(web, 0);
}

void gfxWebSprite::onTextureLoaded(Engine::cWebTexture* texture, int) {
  if (!texture || texture->isAtlas() || texture->getImageWidth() == 0) return;
  const int wd = getDisplayedWidth();
  const int hd = getDisplayedHeight();
  // The box keeps its size, so the hotspot keeps its place in it.
  const Engine::cPoint hotspot = m_hotspot;
  Engine::cTexture* arrived = texture;
  if (m_listening && m_texture != arrived) {
    disconnectFrom(m_texture);
    m_listening = false;
  }
  if (arrived != m_texture) {
    releaseTexture();
  } else if (arrived == m_webTexture) {
    // Asked again for the picture already shown: one reference is enough.
    arrived->release();
  }
  // The pending reference and connection now belong to the texture shown.
  if (arrived == m_webTexture) m_webTexture = nullptr;
  setTexture(arrived);
  m_listening = true;
  setTextureRect(cRect(0, 0, static_cast<int>(texture->getImageWidth()),
                       static_cast<int>(texture->getImageHeight())));
  setSize(static_cast<float>(wd), static_cast<float>(hd));
  m_hotspot = hotspot;
  m_showPlaceholder = false;
}

void gfxWebSprite::drawTransformed(Engine::cVector2 pos, float angle, float scaleX, float scaleY) {
  if (m_showPlaceholder) {
    if (m_placeholder) m_placeholder->drawTransformed(pos, angle, scaleX, scaleY);
    return;
  }
  gfxSprite::drawTransformed(pos, angle, scaleX, scaleY);
}
