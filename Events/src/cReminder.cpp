/*
 * Reads a reminder's text, startup period and star count from an "event" node, keeps a countdown
 * that update restarts whenever it runs out, and on request posts a stars event to the event
 * manager.
 */
#include "Events/cReminder.h"

#include "Engine/MathHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iStringManager.h"
#include "Engine/iXML.h"
#include "Events/EventChange.h"
#include "Events/cEventManager.h"
#include "Events/cRecieveStarsEventInfo.h"
#include "Widgets/LocalizedText.h"

namespace {

constexpr int kReminderTexts = 4;
constexpr const char* kMessagesFile = "common/messages.xml";

}  // namespace

cReminder::cReminder(Engine::iXML* root) { load(root); }

void cReminder::load(Engine::iXML* root) {
  Engine::iXML* event = nullptr;
  // A null root, or one with no "event" child, leaves the fields as they were.
  if (!root || !root->getChild("event", event) || !event) return;
  m_text = event->getAttribute("string");
  if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
    m_text = strings->translate(m_text);
  Engine::parseInt(m_startupPeriod, event->getAttributeUtf8("startup_period"));
  Engine::parseInt(m_stars, event->getAttributeUtf8("stars"));
}

void cReminder::update(float) {
  if (m_countdown.getRemaining() > 0.0f) return;
  m_countdown.start(kCycleSeconds);
  getMessageText();
}

std::wstring cReminder::getMessageText() {
  // A draw of 6 gives 6 % 4 = 2, so the key is "starsevent2".
  const int n = Engine::nextRandom() % kReminderTexts;
  return loadLocalizedText("starsevent" + std::to_string(n), kMessagesFile);
}

void cReminder::postStarsEvent() {
  m_countdown.start(kCycleSeconds);
  cEventManager* events = getEventManager();
  // Without a manager nothing is posted, yet the countdown has already restarted.
  if (!events) return;
  events->postEvent(new cRecieveStarsEventInfo(m_stars), kEventAdded);
}
