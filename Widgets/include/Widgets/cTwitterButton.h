// cTwitterButton: a button drawn as a check box that carries a message for
// the microblog service: a link and a translated text from its layout's
// "message" element, kept as UTF-8 for the owner. It opens no share itself
// and never counts as clicked (its gui manager never reports it, and a click
// never changes its ticked look); the owner learns of a press through its
// "press" and "release" action listeners and sets the look with setState.
#pragma once

#include <string>

#include "Gui/widgets/guiCheckBox.h"

class cTwitterButton : public guiCheckBox {
 public:
  cTwitterButton(std::int32_t id, Engine::iXML* node);
  // The message is read only when parent has the named child.
  cTwitterButton(std::int32_t id, Engine::iXML* parent, const char* childName);

  std::int32_t update(float dt) override;
  // Press and release pictures, sound and listeners as a button; always false.
  bool setPressed(bool down) override;
  // Reads the message only; the pictures come from construction.
  void load(Engine::iXML* node) override;

  // True while the player has not posted yet: the game state's named value
  // "is_twitted" is 0 or absent.
  static bool canPost();
  // Reports the analytics event "post_twitter".
  static void reportPost();

  const std::string& getMessageLink() const { return m_messageLink; }
  const std::string& getMessageText() const { return m_messageText; }

 private:
  std::string m_messageLink;
  std::string m_messageText;
};
