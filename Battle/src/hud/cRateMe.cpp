/*
 * Asks the player to rate the game at set points of progress and records the answer. An event
 * named kEventName in the event manager marks the question as answered, and show() refuses to open
 * once it is found. Each showing loads the widgets afresh and each closing drops them. update()
 * turns the pressed button into a report and, for yes or no, completes the event if it was
 * allowed.
 */
#include "Battle/hud/cRateMe.h"

#include <string>

#include "Engine/iReportSystem.h"
#include "Events/cEventManager.h"
#include "Events/cFreeMoneyEventInfo.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/cGameState.h"
#include "Widgets/XmlDocument.h"

namespace {

void reportAnswer(const char* action) {
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportEvent("tap_ratenow", "action", action, nullptr);
}

}  // namespace

bool cRateMe::isAnswered() {
  // Without an event manager the question counts as answered, so the dialog stays closed.
  cEventManager* events = getEventManager();
  return !events || events->findEvent(kEventName) != nullptr;
}

void cRateMe::showIfDue(int top, int second, int completed) {
  if (isAnswered()) return;
  // Exact matches, not thresholds: top 1 with second 4 gives 5 and asks, while top 3, second 3 and
  // completed 16 does not.
  if (top == 2 || top + second == 5 || completed == 15) show(true);
}

void cRateMe::show(bool shown) {
  if (shown && isAnswered()) return;
  cDialog::show(shown);
  if (!shown) {
    clearWidgets();
    return;
  }
  cGameState* state = cGameState::getInstance();
  const std::string count = std::to_string(state ? state->getIntValue("finish_missions_count", 0) : 0);
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportEvent("show_ratenow", "mission_count", count.c_str(), nullptr);
  loadLayout();
}

void cRateMe::loadLayout() {
  const XmlHandle document = adoptXml(openLayout(kLayout));
  if (!document) return;
  m_layoutFile = kLayout;
  load(document.get());
  addGuiObject(tag(new guiText(kMessageId, document.get(), "msgAppStore"), "msgAppStore"));
  addGuiObject(tag(new guiButtonEx(kNeverId, document.get(), "btnnever"), "btnnever"));
}

void cRateMe::clearWidgets() {
  // The buttons go with the widgets: the dialog has none until the next
  // showing loads them again.
  unload();
}

bool cRateMe::update(float dt) {
  const std::shared_ptr<bool> alive = m_alive;
  if (!cDialog::update(dt)) return false;
  if (!*alive) return true;
  cEventManager* events = getEventManager();
  cFreeMoneyEventInfo* event = nullptr;
  if (events) {
    event = new cFreeMoneyEventInfo(kEventName);
    if (events->isEventAllowed(event)) {
      // A posted event is left to the manager and still used below; a refused one is deleted here
      // and nulled so that the switch skips it.
      events->postEvent(event, 0);
    } else {
      delete event;
      event = nullptr;
    }
  }
  switch (m_pressedId) {
    case kLeftButtonId:
      reportAnswer("yes");
      if (event) event->complete();
      break;
    case kRightButtonId:
      reportAnswer("later");
      break;
    case kNeverId:
      reportAnswer("no");
      if (cGameState* state = cGameState::getInstance()) state->setIntValue("rateme_no", 1);
      if (event) {
        // Set before complete(), so the event already carries no reward when it completes; a yes
        // keeps the type it was built with.
        event->setRewardType(cFreeMoneyEventInfo::kRewardNone);
        event->complete();
      }
      break;
    default:
      break;
  }
  show(false);
  return true;
}
