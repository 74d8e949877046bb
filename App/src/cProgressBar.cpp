/*
 * Draws a loading picture whose layout is read at the first successful show and then kept. The
 * manager draws the background and tip first, and the fill, frame and logo sprites go over them.
 * Progress narrows the fill's texture rectangle. Progress and tip calls are dropped while the bar
 * is hidden, so show(true) must come before them.
 */
#include "App/cProgressBar.h"

#include <cmath>

#include "Engine/MathHelpers.h"
#include "Engine/cXML.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/XmlDocument.h"

cProgressBar::cProgressBar() : m_gui(new guiManager()) {}

cProgressBar::~cProgressBar() {
  m_tips.clear();
  delete m_progress;
  delete m_frame;
  delete m_logo;
  delete m_gui;
}

void cProgressBar::loadLayout() {
  // Left unread (and asked again at the next show) while the file is missing.
  const XmlHandle document = adoptXml(openLayout(kLayout));
  if (!document) return;

  Engine::iXML* node = nullptr;
  if (document->getChild("background", node)) {
    Engine::iXML* picture = nullptr;
    for (int i = 0; node->getChildAt(i, picture, nullptr); ++i)
      m_gui->addObject(new guiImage(kBackgroundId, picture));
  }
  if (document->getChild("tip", node)) {
    m_gui->addObject(new guiText(kTipId, node));
    Engine::iXML* tip = nullptr;
    for (int i = 0; node->getChildAt(i, tip, nullptr); ++i) {
      const std::wstring& text = tip->getAttribute("text");
      if (!text.empty()) m_tips.push_back(text);
    }
  }
  delete m_logo;
  m_logo = new gfxSprite(document.get(), "logo_text");
  delete m_progress;
  m_progress = new gfxSprite(document.get(), "progress");
  m_progress->getTextureRect(&m_progressRect);
  // The new sprite has not been cut yet, so the next setProgress must set its rectangle even when
  // the percent is unchanged.
  m_fillApplied = false;
  delete m_frame;
  m_frame = new gfxSprite(document.get(), "frame");

  m_loaded = true;
}

void cProgressBar::show(bool visible) {
  if (visible && !m_loaded) loadLayout();
  m_visible = visible;
  // Set on hiding too: the next draw clears the screen to black once, then returns without drawing
  // the bar.
  m_clearPending = true;
}

void cProgressBar::draw() {
  if (m_clearPending) {
    m_clearPending = false;
    if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
  }
  if (!m_visible) return;
  m_gui->draw();
  // Before the layout was read there is nothing else to draw.
  for (gfxSprite* sprite : {m_progress, m_frame, m_logo})
    if (sprite) sprite->draw();
}

void cProgressBar::setProgress(float fraction) {
  if (!m_visible) return;
  // Rounding up lets small steps share a percent: 0.421 and 0.428 both give 43, so the second call
  // returns early and the fill stays at 0.421.
  const int percent = int(std::ceil(fraction * 100.0f));
  // At 100 the fill is set on every call: the last step always shows full.
  if (percent == m_lastPercent && percent < 100 && (m_fillApplied || !m_progress)) return;
  m_lastPercent = percent;
  if (!m_progress) return;
  m_fillApplied = true;
  cRect rect(m_progressRect);
  // Scaled from the saved full rectangle, so cuts do not add up: a right edge of 200 at 0.25
  // becomes 50, and at 0.5 becomes 100.
  rect.right = m_progressRect.right * fraction;
  m_progress->setTextureRect(rect);
}

void cProgressBar::showRandomTip() {
  if (m_tips.empty()) return;
  const int index = Engine::visualRandomInt(0, int(m_tips.size()));
  setTipText(m_tips[std::size_t(index)]);
}

void cProgressBar::setTipText(const std::wstring& text) {
  if (!m_visible) return;
  if (auto* tip = dynamic_cast<guiText*>(m_gui->getObject(kTipId))) tip->setText(text);
}

void cProgressBar::reloadResources() {
  m_gui->refreshResourcesAll();
  // The manager does not hold these sprites, so they are reloaded separately; they are null until
  // the layout has been read.
  for (gfxSprite* sprite : {m_progress, m_frame, m_logo})
    if (sprite) sprite->reload();
}
