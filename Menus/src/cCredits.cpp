/*
 * Scrolls a list of authors upwards until it has moved by more than its own height, or until the
 * close child or the back key ends it, and then reports the share watched as achievement progress.
 * createObject makes the list and reads its speed and height while the layout loads, so the
 * constructor can take the start position only after load. update and close share m_scrolled,
 * which close sets back to 0 for the next showing.
 */
#include "Menus/cCredits.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iReportSystem.h"
#include "Gui/panels/cGuiScissors.h"
#include "Menus/LayoutTags.h"
#include "Menus/MenuEvents.h"
#include "Widgets/BackKey.h"
#include "Widgets/XmlDocument.h"

cCredits::cCredits() {
  if (const XmlHandle root = adoptXml(openLayout(kLayout))) {
    load(root.get());
    tagUnionChildren(*this, kLayout);
  } else {
    Engine::debugPrint("(EE) cCredits: %s is missing", kLayout);
  }
  if (m_authors) m_authorsStart = m_authors->getPosition();
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportSimpleEvent("show_credits");
  m_closeId = getChildId("close");
  s_current = this;
}

cCredits::~cCredits() {
  // Another dialog may have become the current one since, and its pointer must not be cleared.
  if (s_current == this) s_current = nullptr;
}

cCredits* cCredits::getCurrent() { return s_current; }

guiObject* cCredits::createObject(Engine::iXML* node, const std::string& typeName) {
  if (guiObject* made = cTemplateDialog::createObject(node, typeName)) return made;
  if (typeName == "scissors") return new cGuiScissors(getNextChildId(), node);
  if (typeName == "authors") {
    m_authors = new guiUnion(getNextChildId());
    m_authors->load(node);
    Engine::parseFloatW(m_speed, node->getAttribute("speed"));
    m_authorsHeight = m_authors->getSize()[1];
    return m_authors;
  }
  return nullptr;
}

std::int32_t cCredits::update(float elapsed) {
  const std::int32_t id = cTemplateDialog::update(elapsed);
  // Without a "close" child no click closes the credits (id 0 is "none").
  if (m_closeId != 0 && id == m_closeId) close();
  // The back key closes them too, like every dialog of the game.
  if (isEnabled() && takeBackRequest()) close();
  if (!isEnabled() || m_paused) return id;
  m_scrolled += m_speed * elapsed;
  if (m_authors)
    m_authors->setPosition(Engine::cVector2(m_authorsStart.x, m_authorsStart.y - m_scrolled));
  if (m_scrolled > float(m_authorsHeight)) close();
  return id;
}

void cCredits::close() {
  cTemplateDialog::close();
  if (m_authors) m_authors->setPosition(m_authorsStart);
  // A list without height counts as fully watched once it moved at all.
  const float percent = m_authorsHeight > 0 ? m_scrolled * 100.0f / float(m_authorsHeight)
                                            : (m_scrolled > 0.0f ? 100.0f : 0.0f);
  // The fraction is cut off: 333 of a height of 1000 gives 33. m_scrolled may be reset only after
  // this.
  m_lastPercent = int(percent);
  raiseAchievementProgress(kAchievement, float(m_lastPercent));
  m_scrolled = 0.0f;
}
