// The mission-over show, one step per frame:
//   0 next medal -> 1 pause (waiting_time) -> 2 hearts fly into the medal one
//   by one at `m_countingRate` hearts a second, the place filling as they
//   come; then its stars fly to the award counter and, when the hearts
//   reached its threshold, the medal appears -> back to 0 for the next one.
//   After the third medal: 4 closing bookkeeping -> 5 finished.
// A click (pointer released) in states 0..3 jumps to 3, which lays out the
// final picture at once. The released dialog button does the same before its
// handler runs, so the bookkeeping of state 4 is never skipped and never
// runs twice.
#include "Battle/hud/cMissionOver.h"

#include <algorithm>
#include <cmath>

#include "Battle/cFlyingPath.h"
#include "Battle/cMedalObject.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iReportSystem.h"
#include "Engine/iStringManager.h"
#include "Engine/iXML.h"
#include "Events/Bonus/cBonusActionManager.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/Currencies.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Widgets/BackKey.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cAnimatedText.h"
#include "Widgets/cGameSoundManager.h"

namespace {

constexpr const char* kLayoutPath = "game/mission_over.xml";
// These three tables share one index, the medal from 0 to 2. The same index selects its threshold,
// its laid-out place and its widget ids, counted from the first.
constexpr const char* kBackNames[3] = {"first_medal_back", "second_medal_back", "third_medal_back"};
constexpr const char* kStarsNames[3] = {"first_stars", "second_stars", "third_stars"};
constexpr const char* kMedalNames[3] = {"first_medal", "second_medal", "third_medal"};
// Share templates by score rank 1..4.
constexpr const char* kShareNames[4] = {"without_medal", "first_medal", "second_medal",
                                        "third_medal"};

std::wstring translated(const std::wstring& text) {
  Engine::iStringManager* strings = Engine::iStringManager::getInstance();
  // Without a string manager the text is shown as it stands.
  return strings ? strings->translate(text) : text;
}

// The "string" attribute of parent/name, or empty.
std::wstring childString(Engine::iXML* parent, const char* name) {
  Engine::iXML* child = nullptr;
  if (!parent || !parent->getChild(name, child) || !child) return std::wstring();
  return child->getAttribute("string");
}

// Replaces the first "%s" with the value; a text without one stays.
void replaceFirstPlaceholder(std::string& text, const std::string& value) {
  // Two calls fill two placeholders in turn: "Mission %s of %s" with "4" becomes "Mission 4 of
  // %s", and the next value goes into the second.
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, value);
}

// The running battle's world number and mission index from the game state.
void currentWorldAndMission(int* world, int* mission) {
  *world = 0;
  *mission = 0;
  // Without a game state both stay 0, so the report id becomes "0_0".
  const cGameState* state = cGameState::getInstance();
  if (!state) return;
  *world = getWorldNumber(state->m_currentWorld);
  *mission = state->m_currentMission;
}

void setShown(guiObject* widget, bool shown) {
  if (widget) widget->m_visible = shown;
}

}  // namespace

cMissionOver::cMissionOver() {
  s_facebookPosted = false;
  s_twitterPosted = false;
  // The post results arrive through static functions, which find the screen here; the latest one
  // made wins.
  s_current = this;
  const XmlHandle root = adoptXml(openLayout(kLayoutPath));
  if (!root) {
    Engine::debugPrint("(EE) cMissionOver: file '%s' not found", kLayoutPath);
    // Empty paths and medals stand in, because showResult, update and draw use them without a null
    // test.
    m_heartPath = std::make_unique<cFlyingPath>(nullptr, nullptr);
    m_fakeHeartPath = std::make_unique<cFlyingPath>(nullptr, nullptr);
    m_awardPath = std::make_unique<cFlyingPath>(nullptr, nullptr);
    for (auto& medal : m_medals) medal = std::make_unique<cMedalObject>(nullptr, nullptr);
    return;
  }
  m_layoutFile = kLayoutPath;
  load(root.get());
  build(root.get());
  // Must follow build, which sets the thresholds and the position that the hint uses.
  buildHint(root.get());
}

cMissionOver::~cMissionOver() {
  // A newer screen may already be registered and must stay so.
  if (s_current == this) s_current = nullptr;
  for (cEmitter* effect : m_effects) delete effect;
  m_effects.clear();
  for (auto& medal : m_medals) medal.reset();
  // Unlike the other widgets it was never passed to addGuiObject, so it is freed here, and also
  // updated, placed and drawn by hand.
  delete m_livesCounter;
  m_livesCounter = nullptr;
  m_heartPath.reset();
  m_fakeHeartPath.reset();
  m_awardPath.reset();
}

// Creates the widgets, flight paths and medals from the layout, and notes the laid-out places that
// later steps return to. Missing or unusable times fall back to their defaults.
void cMissionOver::build(Engine::iXML* root) {
  Engine::iXML* animation = nullptr;
  if (root->getChild("animation_effect", animation) && animation) {
    Engine::parseFloatW(m_medalTime, animation->getAttribute("time_for_medal"));
    Engine::parseFloatW(m_waitingTime, animation->getAttribute("waiting_time"));
  }
  // The hearts of a medal are spread over this time: it must be above 0.
  if (!(m_medalTime > 0.0f) || !std::isfinite(m_medalTime)) m_medalTime = kDefaultMedalTime;
  // A pause of 0 is allowed, unlike a medal time of 0. The negated comparison also sends a NaN to
  // the default.
  if (!(m_waitingTime >= 0.0f) || !std::isfinite(m_waitingTime))
    m_waitingTime = kDefaultWaitingTime;

  m_heartPath = std::make_unique<cFlyingPath>(root, "flying_heart_effect");
  m_fakeHeartPath = std::make_unique<cFlyingPath>(root, "fake_flying_heart_effect");
  m_awardPath = std::make_unique<cFlyingPath>(root, "award_increment_effect");

  addGuiObject(
      tag(new guiButtonEx(kMissionSelectorId, root, "btnmissionselector"), "btnmissionselector"));
  m_awardCounter = new cAnimatedText(kAwardId, root, "aware");
  addGuiObject(tag(m_awardCounter, "aware"));
  Engine::iXML* title = nullptr;
  if (root->getChild("title", title) && title)
    addGuiObject(tag(new guiText(kTitleId, title), "title"));

  for (int i = 0; i < 3; ++i) {
    auto* back = new guiImage(kFirstBackId + i, root, kBackNames[i]);
    addGuiObject(tag(back, kBackNames[i]));
    // Kept because setMedalFill cuts the rectangle and moves the image; showResult and selectMedal
    // go back to these values.
    if (gfxSprite* sprite = back->getSprite()) sprite->getTextureRect(&m_backRects[i]);
    m_backPositions[i] = back->getPosition();
  }
  for (int i = 0; i < 3; ++i)
    addGuiObject(tag(new cAnimatedText(kFirstStarsId + i, root, kStarsNames[i]), kStarsNames[i]));
  for (int i = 0; i < 3; ++i) m_medals[i] = std::make_unique<cMedalObject>(root, kMedalNames[i]);
  m_livesCounter = new cAnimatedText(kLivesId, root, "lives");
  tag(m_livesCounter, "lives");

  // The step from one medal to the next, measured on the first two and multiplied by the medal
  // index for the flights. With places at x 100 and 220, flights for the third medal are shifted
  // by 240.
  m_medalSpacing = Engine::cVector2(m_backPositions[1].x - m_backPositions[0].x,
                                    m_backPositions[1].y - m_backPositions[0].y);
  readShareTemplates(root);
  readTitles(root);

  if (const cGameState* state = cGameState::getInstance())
    state->getScoreRangeWidths(m_thresholds[0], m_thresholds[1], m_thresholds[2]);
  // A medal needs at least one heart: the fill divides by its threshold.
  for (std::int32_t& threshold : m_thresholds) threshold = std::max(threshold, 1);

  // Comes last, since it sets the origin only on objects that already exist.
  placeOnScreen();
}

// Centres the layout and passes the new origin to the widgets and to the objects kept outside the
// manager. It runs again from draw when the screen size changes. Integer halves keep the origin on
// whole pixels: a spare width of 225 gives 112, not 112.5.
void cMissionOver::placeOnScreen() {
  // Halves in integers, as a centred dialog's.
  m_position = Engine::cVector2(float((gfxRenderer::screenWidth() - kLayoutWidth) / 2),
                                float((gfxRenderer::screenHeight() - kLayoutHeight) / 2));
  if (m_guiManager) m_guiManager->setOriginAll(m_position);
  if (m_livesCounter) m_livesCounter->setOrigin(m_position);
  for (auto& medal : m_medals)
    if (medal) medal->setOrigin(m_position);
  for (cFlyingPath* path : {m_heartPath.get(), m_fakeHeartPath.get(), m_awardPath.get()})
    if (path) path->setOrigin(m_position);
}

// The caption names the lives left that reach each medal: the hearts fill
// the medals in turn, so a medal is reached at the sum of its own threshold
// and those before it.
void cMissionOver::buildHint(Engine::iXML* root) {
  Engine::iXML* node = nullptr;
  if (!root->getChild("hint", node) || !node) return;
  auto* hint = new guiText(kHintId, node);
  addGuiObject(tag(hint, "hint"));
  // placeOnScreen has already run, so the hint has to be given the origin separately.
  hint->setOrigin(m_position);
  std::wstring text = hint->getText();
  long long reached = 0;
  for (const std::int32_t threshold : m_thresholds) {
    // Thresholds of 5, 5 and 10 put 5, 10 and 20 into the caption. A text with fewer placeholders
    // just ends the loop early.
    reached += threshold;
    const std::size_t at = text.find(L"%d");
    if (at == std::wstring::npos) break;
    text.replace(at, 2, std::to_wstring(reached));
  }
  hint->setText(text);
}

void cMissionOver::readShareTemplates(Engine::iXML* root) {
  Engine::iXML* messages = nullptr;
  // A null parent makes childString return empty texts, so a layout without this node needs no
  // special case.
  if (!root->getChild("social_messages", messages)) messages = nullptr;
  for (int i = 0; i < 4; ++i) m_shareTemplates[i] = childString(messages, kShareNames[i]);
}

void cMissionOver::readTitles(Engine::iXML* root) {
  Engine::iXML* title = nullptr;
  if (!root->getChild("title", title)) title = nullptr;
  // The order matters: m_defeat, 0 or 1, is used as the index.
  m_titles[0] = translated(childString(title, "victory"));
  m_titles[1] = translated(childString(title, "defeat"));
}

// With no handler set, the button still finishes the show and closes the screen.
void cMissionOver::setMissionSelectorHandler(ButtonHandler handler, void* data) {
  m_missionSelectorHandler = handler;
  m_missionSelectorData = data;
}

// Gives a lost battle as "defeat" and a won one as the number of medals held before it, not the
// medal just won: a previous state of 3 means two medals and gives "2".
const char* cMissionOver::getResultReason(const cMissionResult& result) {
  if (result.m_lives <= 0) return "defeat";
  switch (result.m_previousState) {
    case 2:
      return "1";
    case 3:
      return "2";
    case 4:
      return "3";
    default:  // 1 and 5: no medal before; anything else counts the same
      return "0";
  }
}

// Resets everything a former showing left behind, so one screen can be used for several results.
// It also closes the timed "play_mission" report and sets the state machine to the first medal;
// from there update carries the show.
void cMissionOver::showResult(const cMissionResult& result) {
  s_facebookPosted = false;
  s_twitterPosted = false;
  int world = 0, mission = 0;
  currentWorldAndMission(&world, &mission);
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance()) {
    const std::string id = std::to_string(world) + "_" + std::to_string(mission);
    reports->endTimedEvent("play_mission", "world_mission_id", id.c_str(), "reason",
                           getResultReason(result), nullptr);
  }
  for (cEmitter* effect : m_effects) delete effect;
  m_effects.clear();

  m_heartBurstShown = false;
  m_result = result;
  // Hearts are counted down to 0: a negative count would never get there.
  m_livesLeft = std::max(result.m_lives, 0);
  m_awardTotal = 0;
  m_medalIndex = 0;
  m_state = kNextMedal;
  m_waiting = false;
  if (m_livesCounter) m_livesCounter->setValue(m_livesLeft, true);
  if (m_awardCounter) m_awardCounter->setValue(0, true);

  for (int i = 0; i < 3; ++i) {
    auto* back = dynamic_cast<guiImage*>(findGuiObject(kFirstBackId + i));
    if (!back) continue;
    // Each place stays hidden until stepPause or a skip reaches its medal.
    back->m_visible = false;
    if (gfxSprite* sprite = back->getSprite()) sprite->setTextureRect(m_backRects[i]);
    back->setPosition(m_backPositions[i]);
  }
  for (bool& done : m_awardDone) done = false;
  for (int i = 0; i < 3; ++i) {
    auto* stars = dynamic_cast<cAnimatedText*>(findGuiObject(kFirstStarsId + i));
    if (!stars) continue;
    stars->setValue(result.m_availableStars[i], true);
    // A medal with no stars to give hides its counter, and finishMedalCount then moves on without
    // a star flight.
    stars->m_visible = result.m_availableStars[i] != 0;
  }
  // Medals won before this battle show from the start.
  const std::int32_t previous = result.m_previousState;
  // State 2 shows the first medal, 3 the first two, 4 all three; any other value shows none.
  const bool hadMedal[3] = {previous >= 2 && previous <= 4, previous == 3 || previous == 4,
                            previous == 4};
  for (int i = 0; i < 3; ++i) m_medals[i]->setVisible(hadMedal[i]);

  // Kept as 0 or 1 rather than a flag because it also indexes m_titles.
  m_defeat = result.m_lives > 0 ? 0 : 1;
  if (auto* title = dynamic_cast<guiText*>(findGuiObject(kTitleId)))
    title->setText(m_titles[m_defeat]);
  m_facebookButton = findGuiObject(kFacebookShareId);
  m_twitterButton = findGuiObject(kTwitterShareId);
  setShown(m_facebookButton, m_defeat == 0);
  setShown(m_twitterButton, m_defeat == 0);
  // The mission selector is offered after a defeat, the share buttons after a win.
  setShown(findGuiObject(kMissionSelectorId), m_defeat == 1);
  if (m_defeat == 0) prepareShare();
}

void cMissionOver::prepareShare() {
  // Ranks outside 1..4 share the text of a finish without a medal.
  const std::int32_t rank = m_result.m_scoreRank;
  // Rank 3 takes entry 2, the text for the second medal.
  const int index = rank >= 1 && rank <= 4 ? rank - 1 : 0;
  const std::string shareTemplate = Engine::wideToUtf8(translated(m_shareTemplates[index]));
  m_facebookTemplate = shareTemplate;
  m_twitterTemplate = shareTemplate;
  std::wstring title;
  Engine::utf8ToWide(m_result.m_worldTitle, title);
  const std::string worldTitle = Engine::wideToUtf8(translated(title));
  const std::string number = std::to_string(m_result.m_missionNumber);
  // The mission number first, then the world title; the title is put in last,
  // so a "%s" inside it is never replaced.
  m_facebookText = m_facebookTemplate;
  replaceFirstPlaceholder(m_facebookText, number);
  replaceFirstPlaceholder(m_facebookText, worldTitle);
  m_twitterText = m_twitterTemplate;
  replaceFirstPlaceholder(m_twitterText, number);
  replaceFirstPlaceholder(m_twitterText, worldTitle);

  // A tenth of the stars earned, cut to a whole number but at least 1: 47 gives 4, while 15 and 0
  // both give 1.
  const auto award = static_cast<std::int32_t>(static_cast<float>(m_result.m_starsEarned) * 0.1f);
  s_shareAward = award < 2 ? 1 : award;
  for (guiObject* button : {m_facebookButton, m_twitterButton}) {
    if (!button) continue;
    if (auto* caption = dynamic_cast<guiText*>(button))
      caption->setText(std::to_wstring(s_shareAward));
    // onPosted disables the button after a paid post, so a new result has to enable it again.
    button->m_enabled = true;
  }
}

// Runs one frame of the show first and the dialog's buttons after it. A released button or the
// back key completes the show, closes the screen unless it was a share button, and calls the
// matching handler last. The result tells whether a button is pressed.
bool cMissionOver::update(float dt) {
  if (!isShown()) return m_pressedId != 0;
  if (m_livesCounter) m_livesCounter->update(dt);
  m_fakeHeartPath->update(dt);
  m_heartPath->update(dt);
  m_awardPath->update(dt);
  if (!m_heartBurstShown) burstHearts();

  const bool pointerDown = isPointerButtonDown(0);
  // Reacts to the release, not the press. Once the show is closing or finished a click must not
  // lay out the picture again, as that would lead to a second close.
  if (m_pointerWasDown && !pointerDown && m_state != kClosing && m_state != kFinished)
    m_state = kSkip;
  m_pointerWasDown = pointerDown;

  for (cEmitter* effect : m_effects) effect->update(dt);
  step(dt);

  // The left and right handlers run here, after the show has ended, not
  // inside the dialog's update.
  const ButtonHandler left = m_leftHandler, right = m_rightHandler;
  void* const leftData = m_leftHandlerData;
  void* const rightData = m_rightHandlerData;
  m_leftHandler = m_rightHandler = nullptr;
  const std::shared_ptr<bool> alive = m_alive;
  // The back key leaves for the mission list, after a win as after a
  // defeat: neither button here is a way back (left retries, right starts
  // the next mission), so it must not stand for one of them.
  const bool back = takeBackRequest();
  bool released = cDialog::update(dt);
  // Put back before any handler is called: a handler may delete the screen, and then no member can
  // be written.
  m_leftHandler = left;
  m_rightHandler = right;
  // A button released in the same frame takes precedence over the back key.
  if (!released && back) {
    m_pressedId = kMissionSelectorId;
    released = true;
  }
  if (!released) return m_pressedId != 0;

  // Copied so that the choice of handler does not depend on what finishShow and show do to
  // m_pressedId.
  const std::int32_t id = m_pressedId;
  finishShow();
  // Sharing leaves the screen open, since its result is still to be shown here.
  if (id != kFacebookShareId && id != kTwitterShareId) show(false);
  if (id == kLeftButtonId && left) {
    left(leftData);
  } else if (id == kRightButtonId && right) {
    right(rightData);
  } else if (id == kMissionSelectorId && m_missionSelectorHandler) {
    m_missionSelectorHandler(m_missionSelectorData);
  }
  // A handler may have deleted the screen.
  if (!*alive) return true;
  return m_pressedId != 0;
}

void cMissionOver::burstHearts() {
  // Set before the counter is tested, so the burst is tried once per result even when it cannot be
  // shown.
  m_heartBurstShown = true;
  if (!m_livesCounter) return;
  Engine::cVector2 at;
  m_livesCounter->getTextPosition(&at);
  // The text position is relative to the widget's origin, while the effect needs a place on the
  // screen.
  at.x += m_livesCounter->getOrigin().x;
  at.y += m_livesCounter->getOrigin().y;
  if (gfxFont* font = m_livesCounter->getFont()) font->applyAnchorXY(&at.x, &at.y);
  addEffect("heart-exlp", at);
}

void cMissionOver::addEffect(const char* name, Engine::cVector2 at) {
  cExplodingManager* manager = getExplodingManager();
  if (!manager) return;
  // m_effects owns the emitter; it is deleted by the next showResult or by the destructor.
  if (cEmitter* effect = manager->createExternalEmitter(name, &at, true))
    m_effects.push_back(effect);
}

// Runs one state per frame; a state set here takes effect on the next call. The finished state
// falls to the default and does nothing.
void cMissionOver::step(float dt) {
  switch (m_state) {
    case kNextMedal:
      m_state = m_medalIndex < 3 ? kPauseBeforeMedal : kClosing;
      break;
    case kPauseBeforeMedal:
      stepPause(dt);
      break;
    case kCountingMedal:
      stepCounting(dt);
      break;
    case kSkip:
      skipToFinalPicture();
      break;
    case kClosing:
      close();
      break;
    default:
      break;
  }
}

// The first call only starts the timer, and later calls run it down. When it drops below 0, the
// count for this medal is set up and the state moves on.
void cMissionOver::stepPause(float dt) {
  if (!m_waiting) {
    m_medalTimer = m_waitingTime;
    m_waiting = true;
    return;
  }
  if (m_medalTimer < 0.0f) return;
  m_medalTimer -= dt;
  if (m_medalTimer >= 0.0f) return;

  const int i = m_medalIndex;
  // With a threshold of 10 and 4 hearts left, 4 will fly; over a medal time of 2 s that is a rate
  // of 2 per second. With none left the rate is 0 and no flight starts.
  const std::int32_t hearts = std::min(m_thresholds[i], m_livesLeft);
  m_countingRate = static_cast<float>(hearts) / m_medalTime;
  if (hearts > 0) {
    if (m_result.m_availableStars[i] > 0) {
      // The path leads to the first medal; the offset moves its end to the current one.
      m_heartPath->setFinishOffset(static_cast<float>(i) * m_medalSpacing.x,
                                   static_cast<float>(i) * m_medalSpacing.y);
      m_heartPath->start();
    } else {
      m_fakeHeartPath->start();
    }
  }
  m_state = kCountingMedal;
  selectMedal(i);
  // finishMedalCount uses the same flag for the star flight, so it must be clear before counting
  // begins.
  m_waiting = false;
  // A timer of 0 makes stepCounting take the first heart on its next call.
  m_medalTimer = 0.0f;
  if (m_currentBack) m_currentBack->m_visible = true;
  m_fillProgress = 0.0f;
  m_heartsCounted = 0;
  // Decided now, because the count is about to take hearts away from m_livesLeft.
  m_medalReached = m_livesLeft >= m_thresholds[i];
  setMedalFill(0.0f);
}

void cMissionOver::selectMedal(int medal) {
  m_currentBack = dynamic_cast<guiImage*>(findGuiObject(kFirstBackId + medal));
  m_currentStars = dynamic_cast<cAnimatedText*>(findGuiObject(kFirstStarsId + medal));
  // The laid-out rectangle and place, not the current ones: a skip during a
  // count finds the place already cut and moved by its fill.
  m_currentRect = m_backRects[medal];
  m_backPosition = m_backPositions[medal];
}

// Takes one heart each time the timer runs out and lets the fill grow smoothly in between. With 10
// hearts in 2 s the timer is 0.2 s and the progress gains about 1 per heart. When the last heart
// is gone or the threshold is met, it hands over to finishMedalCount on each call.
void cMissionOver::stepCounting(float dt) {
  const int i = m_medalIndex;
  if (m_medalTimer > 0.0f) {
    m_medalTimer -= dt;
    m_fillProgress += m_countingRate * dt;
    setMedalFill(m_fillProgress / static_cast<float>(m_thresholds[i]));
    return;
  }
  // Once the award has been handled, this medal takes no more hearts, though this method is still
  // called until its stars are done.
  if (m_livesLeft != 0 && !m_awardDone[i]) {
    m_heartsCounted += 1;
    m_livesLeft -= 1;
    // Snaps to the whole count, so errors from uneven frame times do not add up.
    m_fillProgress = static_cast<float>(m_heartsCounted);
    if (m_livesCounter) m_livesCounter->setValue(m_livesLeft, true);
  }
  if (m_livesLeft != 0 && m_heartsCounted != m_thresholds[i]) {
    // The rate is at least one heart per medal time here: hearts were left.
    m_medalTimer = 1.0f / m_countingRate;
    return;
  }
  finishMedalCount(dt);
}

// Called frame after frame until the medal is done. The first pass starts the star flight, the
// following ones wait for kAwardDelay to run out and then move the stars to the award counter.
// When the star counter has finished, the medal appears if it was reached, and the index moves on.
void cMissionOver::finishMedalCount(float dt) {
  const int i = m_medalIndex;
  cAnimatedText* stars = m_currentStars;
  const bool starsShown = stars && stars->isVisible();
  const bool starsCounted = !stars || stars->isFinished();
  if (starsShown && starsCounted && (!m_awardDone[i] || m_waiting)) {
    if (m_waiting) {
      if (m_awardTimer > 0.0f) {
        m_awardTimer -= dt;
        if (m_awardTimer <= 0.0f) {
          stars->setValue(m_result.m_remainingStars[i], false);
          // Only the difference is awarded: with 50 available and 20 remaining, 30 are added.
          m_awardTotal += m_result.m_availableStars[i] - m_result.m_remainingStars[i];
          if (m_awardCounter) m_awardCounter->setValue(m_awardTotal, false);
          m_waiting = false;
        }
      }
    } else {
      // With equal numbers there is nothing to fly; the award is just marked as done, and the next
      // call goes on to the medal.
      if (m_result.m_availableStars[i] != m_result.m_remainingStars[i]) {
        m_awardPath->setStartOffset(static_cast<float>(i) * m_medalSpacing.x,
                                    static_cast<float>(i) * m_medalSpacing.y);
        m_awardPath->start();
        m_awardTimer = kAwardDelay;
        m_waiting = true;
      }
      // Set as soon as the flight starts; m_waiting alone keeps the branch above active until the
      // stars have landed.
      m_awardDone[i] = true;
    }
  } else if (starsCounted && m_awardDone[i]) {
    if (m_medalReached) {
      // The laid-out place, not the image's current one, which setMedalFill moves.
      Engine::cVector2 at = m_backPosition;
      if (m_currentBack) {
        at.x += m_currentBack->getOrigin().x;
        at.y += m_currentBack->getOrigin().y;
      }
      addEffect("medal_appearing", at);
      m_medals[i]->setVisible(true);
      if (stars) stars->m_visible = false;
    }
    m_medalIndex += 1;
    m_state = kNextMedal;
  } else if (!starsShown) {
    // With the star counter hidden or absent there is no flight and no medal effect; the show goes
    // straight to the next medal.
    m_medalIndex += 1;
    m_state = kNextMedal;
  }
}

// Works from m_result, not from the progress so far, so it gives the same picture from any state.
// With 12 lives and thresholds of 5, 5 and 10, the first two medals appear and the third place is
// filled for 2 of 10.
void cMissionOver::skipToFinalPicture() {
  std::int32_t lives = std::max(m_result.m_lives, 0);
  for (int i = 0; i < 3; ++i) {
    selectMedal(i);
    if (m_currentBack) {
      m_currentBack->m_visible = true;
      m_currentBack->setPosition(m_backPosition);
    }
    if (lives < m_thresholds[i]) {
      if (m_currentStars) m_currentStars->setValue(m_result.m_remainingStars[i], true);
      setMedalFill(static_cast<float>(lives) / static_cast<float>(m_thresholds[i]));
      // The remaining hearts are used up, so the places after this one are laid out empty.
      lives = 0;
    } else {
      if (m_currentStars) m_currentStars->m_visible = false;
      m_medals[i]->setVisible(true);
      // The place stands full behind its medal, as at the end of a count.
      setMedalFill(1.0f);
      lives -= m_thresholds[i];
    }
  }
  // Replaces whatever the flights have added so far, so a skip halfway counts nothing twice.
  m_awardTotal = m_result.m_starsEarned;
  if (m_awardCounter) m_awardCounter->setValue(m_awardTotal, true);
  m_livesLeft = 0;
  if (m_livesCounter) m_livesCounter->setValue(0, true);
  m_state = kClosing;
}

// Records the result in the game state, tells the timed offers and ends the show. It must run once
// per result, as a second run would count the same defeat again.
void cMissionOver::close() {
  int world = 0, mission = 0;
  currentWorldAndMission(&world, &mission);
  if (cGameState* state = cGameState::getInstance()) {
    const int previousMission = state->getIntValue("prev_mission", -1);
    const int previousWorld = state->getIntValue("prev_world", -1);
    // Counts defeats in a row on one mission: a win stores 0, a defeat elsewhere starts at 1, and
    // a repeat on the same mission and world adds 1. The old values must be read before the lines
    // below overwrite them.
    int count = m_defeat ? 1 : 0;
    if (m_defeat && previousMission == m_result.m_missionNumber && previousWorld == world)
      count = saturatingAdd(state->getIntValue("continuos_defeat_count", 0), 1);
    state->setIntValue("prev_mission", m_result.m_missionNumber);
    state->setIntValue("continuos_defeat_count", count);
    state->setIntValue("prev_world", world);
  }
  // The timed offers, when some code made them, look at the new defeat count.
  if (cBonusActionManager* offers = getBonusActionManager())
    offers->onMissionOver(kBonusActionEffectiveDefence);
  m_state = kFinished;
  if (cGameSoundManager* sounds = cGameSoundManager::getInstance())
    sounds->play("next_mission_final_effect", false);
}

void cMissionOver::finishShow() {
  if (m_state == kFinished) return;
  // If the state is already kClosing the picture is final, and only the bookkeeping is left to do.
  if (m_state != kClosing) skipToFinalPicture();
  close();
}

// Uncovers the place from the bottom up: the texture loses its top part and the image moves down
// by the same amount, so its lower edge stays put. Each call starts from the laid-out values, so
// repeated calls do not add up.
void cMissionOver::setMedalFill(float fraction) {
  if (!m_currentBack) return;
  gfxSprite* sprite = m_currentBack->getSprite();
  if (!sprite) return;
  // Between two hearts a long frame can push the progress past the threshold.
  const float f = std::clamp(fraction, 0.0f, 1.0f);
  // The fifth power holds the fill back until near the end: 0.5 shows about 3 percent of the
  // height and 0.9 about 59.
  const float k = f * f * f * f * f;
  const float h = m_currentRect.bottom;
  // The rectangle is in texture units and the position in screen units, so the shift needs the
  // sprite's scale.
  const float scaleY = sprite->getScale().y;
  m_currentBack->setPosition(
      Engine::cVector2(m_backPosition.x, m_backPosition.y + h * scaleY * (1.0f - k)));
  cRect rect = m_currentRect;
  rect.top = m_currentRect.top + h * (1.0f - k);
  rect.bottom = h * k;
  sprite->setTextureRect(rect);
}

// The base dialog is drawn first, then the counter, flights, effects and medals over it, so a
// medal covers its place.
void cMissionOver::draw() {
  if (gfxRenderer::screenSizeChanged() && m_isLoaded) placeOnScreen();
  cDialog::draw();
  if (!isShown()) return;
  if (m_livesCounter) m_livesCounter->draw();
  // The paths need no null test, as the constructor creates them with or without a layout.
  for (cFlyingPath* path : {m_heartPath.get(), m_fakeHeartPath.get(), m_awardPath.get()})
    if (cEmitter* effect = path->getEffect()) effect->draw(-1);
  for (cEmitter* effect : m_effects) effect->draw(-1);
  for (auto& medal : m_medals) medal->draw();
}

// Shared by both networks. It pays the award even when the screen is gone by the time the answer
// arrives, and updates the counter and button only if one is still registered.
void cMissionOver::onPosted(bool success, bool* posted, const char* event, const char* tapEvent,
                            std::int32_t buttonId) {
  // The flag allows one payment per network and result; a failed post leaves it clear, so the
  // player can try again.
  if (!success || *posted) return;
  Engine::iReportSystem* reports = Engine::iReportSystem::getInstance();
  if (reports) reports->reportSimpleEvent(event);
  currency::earn(ePlayerCurrency::kStars, s_shareAward);
  *posted = true;
  cMissionOver* screen = s_current;
  if (!screen) return;
  if (reports)
    reports->reportEvent(tapEvent, "result_mission", getResultReason(screen->m_result), nullptr);
  // Added to the shown total as well, so that the counter matches what was paid.
  screen->m_awardTotal = saturatingAdd(screen->m_awardTotal, s_shareAward);
  if (screen->m_awardCounter) screen->m_awardCounter->setValue(screen->m_awardTotal, false);
  guiObject* button =
      buttonId == kFacebookShareId ? screen->m_facebookButton : screen->m_twitterButton;
  if (button) button->m_enabled = false;
}

// Each network has its own flag, so posting to both pays twice, once for each.
void cMissionOver::onFacebookPosted(bool success) {
  onPosted(success, &s_facebookPosted, "post_facebook", "tap_post_facebook_result_mission",
           kFacebookShareId);
}

void cMissionOver::onTwitterPosted(bool success) {
  onPosted(success, &s_twitterPosted, "post_twitter", "tap_post_twitter_result_mission",
           kTwitterShareId);
}
