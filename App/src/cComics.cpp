// The page count is the smaller of "frame_count" and the pages the layout
// really holds (none when the count is missing or negative), so every page
// id from kFirstPageId on names a widget and a sound slot, and the last page
// is always reachable. Without pages the comics end at the first update.
#include "cComics.h"

#include <algorithm>

#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Widgets/BackKey.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cGameSoundManager.h"

namespace {

// Anchor: the screen's centre.
constexpr int kAnchorCentre = 4;

}  // namespace

cComics::cComics() {
  setShowProgress(false);
  const XmlHandle document = adoptXml(openLayout(kLayout));
  loadLayout(document.get());
}

cComics::~cComics() {
  m_frameSounds.clear();
  delete m_gui;
  delete m_background;
}

void cComics::beginLoading() { collectPrecacheList(); }

bool cComics::loadStep() { return cResourceLoader::loadStep(); }

void cComics::loadLayout(Engine::iXML* root) {
  delete m_gui;
  m_gui = new guiManager();
  m_frameCount = 0;
  m_frameDuration = kDefaultFrameDuration;
  m_frameSounds.clear();
  Engine::iXML* frames = nullptr;
  if (root && root->getChild("frames", frames)) {
    int count = 0;
    Engine::parseIntW(count, frames->getAttribute("frame_count"));
    m_frameCount = std::clamp(count, 0, frames->getChildCount());
    float duration = 0.0f;
    Engine::parseFloatW(duration, frames->getAttribute("frame_duration"));
    if (duration > 0.0f) m_frameDuration = duration;
    m_frameSounds.assign(std::size_t(m_frameCount), std::string());
    Engine::iXML* page = nullptr;
    std::string element;
    for (int i = 0; i < m_frameCount && frames->getChildAt(i, page, &element); ++i) {
      auto* image = new guiImage(kFirstPageId + i, page);
      image->m_layoutFile = kLayout;
      image->m_layoutElement = element;
      image->setAnchor(kAnchorCentre);
      m_gui->addObject(image);
      m_gui->setVisible(kFirstPageId + i, false);
      Engine::parseStringW(m_frameSounds[std::size_t(i)], page->getAttribute("music_path"));
    }
    m_currentFrame = kFirstPageId;
    m_gui->setVisible(kFirstPageId, true);
  }
  delete m_background;
  m_background = new guiImage(0, root, "background");
  auto* skip = new guiButton(kSkipButtonId, root, "btnskipcomics");
  skip->m_layoutFile = kLayout;
  skip->m_layoutElement = "btnskipcomics";
  m_gui->addObject(skip);
}

void cComics::turnPage() {
  if (m_currentFrame + 1 >= m_frameCount + kFirstPageId) {
    m_finished = true;
    m_soundStarted = false;
    return;
  }
  m_gui->setVisible(m_currentFrame, false);
  ++m_currentFrame;
  m_gui->setVisible(m_currentFrame, true);
  m_elapsed = 0.0f;
  m_soundStarted = false;
}

int cComics::update(float dt) {
  if (m_finished) return kComicsFinished;
  if (m_paused) return kNothing;
  if (m_frameCount == 0) {
    m_finished = true;
    return kComicsFinished;
  }
  if (!m_soundStarted) {
    // A sound once started plays out: turning the page does not stop it.
    const std::string& sound = m_frameSounds[std::size_t(m_currentFrame - kFirstPageId)];
    cGameSoundManager* sounds = cGameSoundManager::getInstance();
    if (!sound.empty() && sounds) sounds->play(sound.c_str(), false);
    m_soundStarted = true;
  }
  const int clicked = m_gui->update(dt, nullptr);
  // The back key is the skip button, the comics' one way out.
  if (clicked == kSkipButtonId || (clicked == 0 && takeBackRequest())) {
    m_finished = true;
    return kComicsFinished;
  }
  m_elapsed += dt;
  const bool down = isPointerButtonDownUnhandled(0);
  if ((down && !m_wasDown) || m_elapsed > m_frameDuration) {
    turnPage();
    if (m_finished) return kComicsFinished;
  }
  m_wasDown = down;
  return kNothing;
}

void cComics::draw() {
  if (m_background) m_background->draw();
  m_gui->draw();
}
