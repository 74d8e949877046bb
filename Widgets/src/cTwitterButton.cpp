#include "Widgets/cTwitterButton.h"

#include "Engine/TextUtils.h"
#include "Engine/cProfile.h"
#include "Engine/iReportSystem.h"
#include "Engine/iStringManager.h"
#include "Engine/iXML.h"

namespace {
// The game state's named value that records a post (kept in the profile's
// Int map, where the game state keeps its named counters).
constexpr const char* kPostedValue = "is_twitted";
}  // namespace

cTwitterButton::cTwitterButton(std::int32_t id, Engine::iXML* node) : guiCheckBox(id, node) {
  load(node);
}

cTwitterButton::cTwitterButton(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiCheckBox(id, parent, childName) {
  Engine::iXML* child = nullptr;
  if (parent && childName && parent->getChild(childName, child)) load(child);
}

std::int32_t cTwitterButton::update(float dt) { return guiButton::update(dt); }

bool cTwitterButton::setPressed(bool down) {
  // A listener may delete the button: nothing of it is touched afterwards.
  guiButton::setPressed(down);
  return false;
}

void cTwitterButton::load(Engine::iXML* node) {
  Engine::iXML* message = nullptr;
  if (!node || !node->getChild("message", message)) return;
  m_messageLink = Engine::wideToUtf8(message->getAttribute("url"));
  std::wstring body = message->getAttribute("body");
  if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
    body = strings->translate(body);
  m_messageText = Engine::wideToUtf8(body);
}

bool cTwitterButton::canPost() {
  const int posted = Engine::cProfile::hasValue<int>(kPostedValue)
                         ? Engine::cProfile::getValue<int>(kPostedValue)
                         : 0;
  return posted == 0;
}

void cTwitterButton::reportPost() {
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportSimpleEvent("post_twitter");
}
