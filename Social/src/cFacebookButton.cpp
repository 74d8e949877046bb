/*
 * A button that reads a link and a translated text from its XML node and publishes itself as the
 * current button. Two static checks tell whether the like and the post are still open in the game
 * state.
 */
#include "Social/cFacebookButton.h"

#include "Engine/iStringManager.h"
#include "Engine/iXML.h"
#include "Progress/cGameState.h"
#include "Social/WideToUtf8.h"

namespace {

// The game state's named values of the social page.
constexpr const char* kLikedValue = "is_facebooked";
constexpr const char* kPostedValue = "is_facebook_posted";

// Without a game state this gives 0, so both checks below then answer true.
int gameStateValue(const char* name) {
  const cGameState* state = cGameState::getInstance();
  return state ? state->getIntValue(name, 0) : 0;
}

}  // namespace

cFacebookButton::cFacebookButton(std::int32_t id, Engine::iXML* node) : guiButtonEx(id, node) {
  load(node);
}

cFacebookButton::cFacebookButton(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiButtonEx(id, parent, childName) {
  Engine::iXML* child = nullptr;
  // When the child is missing, nothing is loaded and the current button stays as it was.
  if (parent && childName && parent->getChild(childName, child)) load(child);
}

cFacebookButton::~cFacebookButton() {
  s_current = nullptr;
  m_url.clear();
  m_body.clear();
}

std::int32_t cFacebookButton::update(float dt) { return guiButton::update(dt); }

bool cFacebookButton::setPressed(bool down) {
  // A listener may delete the button: nothing of it is touched afterwards.
  guiButton::setPressed(down);
  return true;
}

void cFacebookButton::load(Engine::iXML* node) {
  // Set before the node is checked, so a button without a "message" element still becomes the
  // current one.
  s_current = this;
  Engine::iXML* message = nullptr;
  if (!node || !node->getChild("message", message)) return;
  wideToUtf8(message->getAttribute("url"), &m_url);
  std::wstring body = message->getAttribute("body");
  // The attribute is looked up as text to translate while still wide; without a string manager it
  // is used as written.
  if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
    body = strings->translate(body);
  wideToUtf8(body, &m_body);
}

cFacebookButton* cFacebookButton::getCurrent() { return s_current; }

bool cFacebookButton::isNotFacebooked() { return gameStateValue(kLikedValue) == 0; }

bool cFacebookButton::isNotFacebookPosted() { return gameStateValue(kPostedValue) == 0; }
