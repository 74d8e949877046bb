// The splash walks the root's children in the document's order; each child
// is a sprite element, and its "speed_normal", "speed_hi" and "timeout"
// replace the values in force for it and every later picture. A picture that
// does not load is skipped; the first child shown without fading in is only
// the document's first child.
//
// The game's objects must all exist before the main menu, whatever the
// document holds: a document without pictures (or none at all) ends the
// sequence before any creation stage ran, so the creation is completed when
// the sequence ends.
#include "cSplash.h"

#include <cmath>

#include "App/GameObjects.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cRect.h"
#include "Engine/cTexture.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/input/PointerButtons.h"
#include "Widgets/XmlDocument.h"

namespace {

// Anchor: the screen's centre.
constexpr int kAnchorCentre = 4;

// Keeps the value in force when the attribute is missing or empty.
void readFloat(Engine::iXML* node, const char* name, float& value) {
  Engine::parseFloatW(value, node->getAttribute(name));
}

// A speed keeps the value in force unless it is a positive number: at 0 or
// below a picture would never fade in, or a click would never take it out.
void readSpeed(Engine::iXML* node, const char* name, float& value) {
  float read = value;
  Engine::parseFloatW(read, node->getAttribute(name));
  if (std::isfinite(read) && read > 0.0f) {
    value = read;
    return;
  }
  Engine::debugPrint("(WW) '%s': %s '%s' is not a positive number; %g is used",
                     cSplash::kLayout, name,
                     Engine::logExcerpt(Engine::wideToUtf8(node->getAttribute(name))).c_str(),
                     double(value));
}

}  // namespace

cSplash::cSplash() = default;

cSplash::~cSplash() { delete m_picture; }

void cSplash::beginLoading() {
  setShowProgress(false);
  collectPrecacheList();
}

void cSplash::unloadResources() { cResourceLoader::unloadResources(); }

bool cSplash::loadStep() {
  const bool done = cResourceLoader::loadStep();
  if (!done || m_xml) return done;
  m_xml = adoptXml(openLayout(kLayout));
  if (m_xml) {
    readSpeed(m_xml.get(), "speed_normal", m_speedNormal);
    readSpeed(m_xml.get(), "speed_hi", m_speedHigh);
    readFloat(m_xml.get(), "timeout", m_timeout);
  }
  showNextPicture();
  return done;
}

void cSplash::showNextPicture() {
  Engine::iXML* child = nullptr;
  for (;;) {
    if (!m_xml || !m_xml->getChildAt(m_pictureIndex, child, nullptr)) {
      m_phase = kDone;
      return;
    }
    readSpeed(child, "speed_normal", m_speedNormal);
    readSpeed(child, "speed_hi", m_speedHigh);
    readFloat(child, "timeout", m_timeout);
    delete m_picture;
    m_picture = new gfxSprite(child);
    m_picture->setAlpha(0.0f);
    ++m_pictureIndex;
    if (m_picture->hasTexture()) break;
  }
  Engine::cTexture* texture = m_picture->getTexture();
  int width = 0;
  int height = 0;
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const bool packed = texture->isAtlas() || (resources && resources->isAtlasTexture(texture));
  if (packed || !child->getAttribute("rect").empty()) {
    // A picture packed in an atlas (or cut from a bigger picture) keeps the
    // rectangle its element gave: the whole texture would be the sheet.
    cRect rect;
    m_picture->getTextureRect(&rect);
    width = int(rect.right);
    height = int(rect.bottom);
  } else {
    width = int(texture->getImageWidth());
    height = int(texture->getImageHeight());
    m_picture->setTextureRect(cRect(0, 0, width, height));
  }
  m_picture->setAnchor(kAnchorCentre);
  m_picture->setHotspot(Engine::cPoint{width / 2, height / 2});

  m_phase = kFadeIn;
  m_shownTime = 0.0f;
  if (m_pictureIndex == 1) {
    // The very first picture of the document is there at once.
    m_phase = kShown;
    m_picture->setAlpha(1.0f);
  }
  m_fadeSpeed = m_speedNormal;
}

void cSplash::finishCreation() {
  while (!App::createGameObjectsStep()) {
  }
  m_creationDone = true;
}

int cSplash::update(float dt) {
  if (m_phase != kDone && m_picture) {
    float alpha = m_picture->getAlpha();
    // A press or a release hurries the picture out and makes the rest now.
    if (m_phase != kFadeOut && hasPointerButtonToggled(0)) {
      m_fadeSpeed = m_speedHigh;
      m_phase = kFadeOut;
      finishCreation();
    }
    switch (m_phase) {
      case kFadeIn:
        alpha += m_fadeSpeed * dt;
        if (alpha > 1.0f) {
          alpha = 1.0f;
          m_phase = kShown;
        }
        m_picture->setAlpha(alpha);
        break;
      case kShown:
        m_shownTime += dt;
        if (App::createGameObjectsStep()) m_creationDone = true;
        if (m_creationDone && m_shownTime >= m_timeout) m_phase = kFadeOut;
        break;
      case kFadeOut:
        alpha -= m_fadeSpeed * dt;
        m_picture->setAlpha(alpha > 0.0f ? alpha : 0.0f);
        if (alpha < 0.0f) showNextPicture();
        break;
      default:
        break;
    }
  }
  // No picture left: whatever did not run yet is made before the menu.
  if (m_phase == kDone && !m_creationDone) finishCreation();
  return m_finished ? kSplashFinished : kNothing;
}

void cSplash::draw() {
  if (m_picture && m_phase != kDone) m_picture->draw();
  m_finished = m_phase == kDone;
}
