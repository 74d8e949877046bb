// The two timed offers. Their countdowns run on the wall clock; end times go
// to the profile as whole seconds since 1970 in 64 bits, so an offer keeps
// counting while the game is closed and no 32-bit clock wraps.
#include <climits>
#include <cmath>
#include <sstream>

#include "Engine/MathHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iReportSystem.h"
#include "Engine/iXML.h"
#include "Events/Bonus/cBonusAction.h"
#include "Events/Bonus/cEffectiveDefenseAction.h"
#include "Events/EventChange.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cEventManager.h"
#include "Events/cSimpleMessageEventInfo.h"
#include "Gui/widgets/guiText.h"
#include "Progress/cGameState.h"

namespace {

constexpr const char* kBonusCountdownKey = "bonus_action_countdown";
constexpr const char* kBonusActiveKey = "is_active_bonus_action";
constexpr const char* kFinishedMissionsKey = "finish_missions_count";
constexpr const char* kDefenceCountdownKey = "bonus_effective_defence_countdown";
constexpr const char* kDefenceActiveKey = "is_active_effective_defence_action";
constexpr const char* kDefeatCountKey = "continuos_defeat_count";

constexpr const char* kBonusMessage = "start_bonus_action";
constexpr const char* kDefenceMessage = "start_effective_defense_action";
constexpr int kBonusNotification = 27;
constexpr int kDefenceNotification = 26;

// Stands for "nothing stored": no real end time lies that far back.
constexpr long kNoEndTime = LONG_MIN;

// Without a node the value keeps what it held, so the members' initial values act as defaults.
void readFloat(Engine::iXML* node, const char* name, float& value) {
  if (node) Engine::parseFloatW(value, node->getAttribute(name));
}

// Accepts a null element, so lookups can be chained without checks between them.
Engine::iXML* child(Engine::iXML* element, const char* name) {
  Engine::iXML* found = nullptr;
  if (element && element->getChild(name, found)) return found;
  return nullptr;
}

// Posts the message event of that name with change 0, making it when the
// registry holds none.
void postMessage(const char* name) {
  cEventManager* events = getEventManager();
  if (!events) return;
  // Reusing the registered message keeps repeated starts from piling up copies of it.
  cEventInfo* message = events->findEvent(name);
  if (!message) message = new cSimpleMessageEventInfo(name);
  events->postEvent(message, kEventAdded);
  // A refused event stays with its maker; no message name is refused, but a
  // registry that did not take it must not leak it.
  if (message->getId() == 0) delete message;
}

void removeMessage(const char* name) {
  cEventManager* events = getEventManager();
  if (!events) return;
  // The registry deletes a removed event, so the pointer must not be used after this call.
  if (cEventInfo* message = events->findEvent(name)) events->postEvent(message, kEventRemoved);
}

// The request carries the offer as a bare address, which the text callback turns back into a
// pointer later. An offer must therefore withdraw its requests before it dies, as both destructors
// do through forgetBalloons.
void queueBalloon(int id, NotificationTextCallback callback, const void* offer) {
  cNotification* queue = getNotifications();
  if (!queue) return;
  cNotificationRequest request;
  request.id = id;
  request.textCallback = callback;
  request.value = reinterpret_cast<std::intptr_t>(offer);
  queue->addNotification(request);
}

void forgetBalloons(NotificationTextCallback callback, const void* offer) {
  if (cNotification* queue = getNotifications())
    queue->forgetRequests(callback, reinterpret_cast<std::intptr_t>(offer));
}

void reportStart(const char* actionId) {
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportEvent("start_game_action", "action_id", actionId, nullptr);
}

void bonusTextCallback(guiText* text, std::intptr_t value) {
  // The cast must name the very type whose "this" was queued, since the address passed through an
  // untyped pointer.
  fillBonusActionText(text, reinterpret_cast<const cBonusAction*>(value));
}

void defenceTextCallback(guiText* text, std::intptr_t value) {
  fillEffectiveDefenseText(text, reinterpret_cast<const cEffectiveDefenseAction*>(value));
}

// Stream output drops trailing zeros: 30.0 gives "30" and 1.5 gives "1.5", where std::to_wstring
// would give "30.000000".
std::wstring floatText(float value) {
  std::wostringstream stream;
  stream << value;
  return stream.str();
}

}  // namespace

cBonusActionBase::~cBonusActionBase() = default;

// Without a game state the answer is the same as for a missing entry.
long readStoredEndSeconds(const char* key, long missing) {
  cGameState* state = cGameState::getInstance();
  return state ? state->getLongValue(key, missing) : missing;
}

void storeEndSeconds(const char* key, long long endMs) {
  // The division drops the milliseconds, so a restored countdown can end up to 999 ms early: 61999
  // is stored as 61 and read back as 61000.
  if (cGameState* state = cGameState::getInstance()) state->setLongValue(key, long(endMs / 1000));
}

// The timed bonus offer ------------------------------------------------------------

cBonusAction::~cBonusAction() { forgetBalloons(bonusTextCallback, this); }

void cBonusAction::load(Engine::iXML* element) {
  Engine::iXML* condition = child(element, "condition");
  readFloat(condition, "min_start_delay", m_minStartDelay);
  readFloat(condition, "max_start_delay", m_maxStartDelay);
  Engine::iXML* action = child(element, "action");
  readFloat(action, "percent", m_percent);
  readFloat(action, "time", m_time);
  if (action) Engine::parseIntW(m_firstStartLevel, action->getAttribute("first_start_after_level"));
  // Formatted once here, because fillBonusActionText needs it at each refresh.
  m_percentText = floatText(m_percent);
  // Comes last, so that the stored state is laid over the freshly read configuration.
  restore();
}

// Takes at most one step between three states: a running offer whose time is up begins its pause,
// an offer that has not yet started waits for enough finished missions, and a paused offer whose
// delay is over starts. An expired run therefore needs one update to pause and a later one to run
// again.
void cBonusAction::update() {
  const float remaining = m_countdown.getRemaining();
  if (isActive()) {
    if (remaining <= 0.0f) schedule();
  } else if (m_waitingForFirstStart) {
    cGameState* state = cGameState::getInstance();
    // With a first start level of 5, four finished missions keep it waiting and the fifth lets it
    // start.
    if (state && state->getIntValue(kFinishedMissionsKey, 0) >= m_firstStartLevel) start();
  } else if (remaining <= 0.0f) {
    start();
  }
}

void cBonusAction::start() {
  // Has to be cleared before save, which stores nothing while the offer is waiting.
  m_waitingForFirstStart = false;
  cBonusActionBase::start();
  // The same countdown measures the run and the pause; m_active tells which. It is started before
  // save so that the new end time is the one stored.
  m_countdown.start(m_time);
  queueBalloon(kBonusNotification, bonusTextCallback, this);
  postMessage(kBonusMessage);
  save();
  reportStart("bonus30");
}

void cBonusAction::schedule() {
  cBonusActionBase::schedule();
  // Draws the length of the pause between the configured limits.
  m_countdown.start(Engine::randomFloat(m_minStartDelay, m_maxStartDelay, 0.0f));
  removeMessage(kBonusMessage);
}

void cBonusAction::save() {
  cGameState* state = cGameState::getInstance();
  // Storing nothing while waiting is what lets restore recognise an offer that has not started
  // yet: it finds no end time.
  if (m_waitingForFirstStart || !state) return;
  storeEndSeconds(kBonusCountdownKey, m_countdown.getEndTime());
  state->setIntValue(kBonusActiveKey, m_active ? 1 : 0);
}

void cBonusAction::restore() {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  const long end = readStoredEndSeconds(kBonusCountdownKey, kNoEndTime);
  // Widened before multiplying, because the product in milliseconds would overflow a 32-bit long.
  if (end != kNoEndTime) m_countdown.setEndTime(std::int64_t(end) * 1000);
  m_active = state->getIntValue(kBonusActiveKey, 0) != 0;
  // A missing end time alone is not enough: an offer stored as active counts as running.
  m_waitingForFirstStart = !m_active && end == kNoEndTime;
}

void fillBonusActionText(guiText* text, const cBonusAction* offer) {
  if (!text || !offer) return;
  // Each widget keeps its own template: the balloon's and the message's texts
  // differ, and one shared template would show one widget's text in the other.
  auto& templates = const_cast<cBonusAction*>(offer)->m_textTemplates;
  cBonusAction::TextTemplate& entry = templates[text];
  // Takes the widget's text as the template on first use, and again whenever it differs from what
  // was last written here, as after a new text was set or when a new widget reuses an old address.
  // Otherwise the kept template is filled again, since the marks are gone from the visible text.
  if (entry.templ.empty() || text->getText() != entry.written) entry.templ = text->getText();
  std::wstring copy = entry.templ;
  const std::size_t time = copy.find(L"%s");
  // The percentage is filled in only when the text also has a time mark: "%s: +%d" with ten
  // minutes left and 30 becomes "00:10:00: +30", while "+%d" alone stays as it is.
  if (time != std::wstring::npos) {
    copy.replace(time, 2, offer->m_countdown.getRemainingText());
    const std::size_t percent = copy.find(L"%d");
    if (percent != std::wstring::npos) copy.replace(percent, 2, offer->m_percentText);
  }
  text->setText(copy);
  // Read back from the widget rather than taken from the copy, so the comparison above still holds
  // if the widget alters the text it is given.
  entry.written = text->getText();
}

// The effective-defence offer ------------------------------------------------------

cEffectiveDefenseAction::~cEffectiveDefenseAction() { forgetBalloons(defenceTextCallback, this); }

void cEffectiveDefenseAction::load(Engine::iXML* element) {
  Engine::iXML* condition = child(element, "condition");
  if (condition)
    Engine::parseIntW(m_repeatMissionCount, condition->getAttribute("repeat_mission_count"));
  readFloat(condition, "period", m_period);
  readFloat(child(element, "action"), "bonus_money_multiplier", m_moneyMultiplier);
  restore();
}

// Ends a run first and then looks for a reason to start. Ending one restarts the cooling period,
// so with a positive period the same call cannot start the offer again.
void cEffectiveDefenseAction::update() {
  // A run lasts until the next update.
  if (m_active) schedule();
  cGameState* state = cGameState::getInstance();
  if (m_countdown.getRemaining() <= 0.0f && state &&
      state->getIntValue(kDefeatCountKey, 0) == m_repeatMissionCount) {
    m_countdown.start(m_period);
    start();
  }
}

// Leaves the countdown alone; update has already started it.
void cEffectiveDefenseAction::start() {
  cBonusActionBase::start();
  queueBalloon(kDefenceNotification, defenceTextCallback, this);
  postMessage(kDefenceMessage);
  reportStart("effective_defense");
}

void cEffectiveDefenseAction::schedule() {
  cBonusActionBase::schedule();
  // Replaces the period begun at the start, so the full cooling time counts from the end of the
  // run.
  m_countdown.start(m_period);
  removeMessage(kDefenceMessage);
}

void cEffectiveDefenseAction::save() {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  storeEndSeconds(kDefenceCountdownKey, m_countdown.getEndTime());
  state->setIntValue(kDefenceActiveKey, m_active ? 1 : 0);
}

void cEffectiveDefenseAction::restore() {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  // Nothing stored: the cooling period is long over.
  const long end = readStoredEndSeconds(kDefenceCountdownKey, 0);
  m_active = state->getIntValue(kDefenceActiveKey, 0) != 0;
  m_countdown.setEndTime(std::int64_t(end) * 1000);
}

// A tournament battle masks the offer without ending it: m_active stays set, and update reads
// m_active directly, so the run still ends on time.
bool cEffectiveDefenseAction::isActive() const {
  const cGameState* state = cGameState::getInstance();
  return m_active && state && !state->m_tournamentBattle;
}

void fillEffectiveDefenseText(guiText* text, const cEffectiveDefenseAction* offer) {
  if (!text || !offer) return;
  std::wstring copy = text->getText();
  const std::size_t at = copy.find(L"%d");
  // Once filled, the text has no mark left, so later calls return here. No template is kept,
  // unlike the bonus text, whose time keeps changing.
  if (at == std::wstring::npos) return;
  copy.replace(at, 2, floatText(offer->getMoneyMultiplier()));
  text->setText(copy);
}
