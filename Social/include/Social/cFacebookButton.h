// cFacebookButton: a layout button for sharing to the social network. Beside
// its pictures it reads the address and the translated text of a social
// message from its layout's "message" element (kept as UTF-8) and becomes
// the current social button. It posts nothing itself: every press and every
// release counts as a click, and the owner decides what to share.
//
// The last button loaded is the current one until any social button is
// destroyed, which clears the current button whichever it was.
#pragma once

#include <string>

#include "Gui/widgets/guiButtonEx.h"

class cFacebookButton : public guiButtonEx {
 public:
  cFacebookButton(std::int32_t id, Engine::iXML* node);
  // The message is read only when the parent has the named child.
  cFacebookButton(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cFacebookButton() override;

  std::int32_t update(float dt) override;
  // Pictures, sound and listeners as a button; always true.
  bool setPressed(bool down) override;
  // Becomes the current social button and reads the message, when the node
  // has one (otherwise the message stays as it was). The pictures come from
  // construction.
  void load(Engine::iXML* node) override;

  const std::string& getUrl() const { return m_url; }
  const std::string& getBody() const { return m_body; }

  // The current social button, or null.
  static cFacebookButton* getCurrent();
  // True while the game state's "is_facebooked" (the player liked the
  // game's page) is 0 or absent.
  static bool isNotFacebooked();
  // True while "is_facebook_posted" (the player posted about the game) is 0
  // or absent.
  static bool isNotFacebookPosted();

 private:
  static inline cFacebookButton* s_current = nullptr;

  std::string m_url;
  std::string m_body;
};
