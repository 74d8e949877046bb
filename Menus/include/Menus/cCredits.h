// cCredits: the list of the game's authors, rising through a clipped window
// at "speed" layout units per second (15 by default). It closes itself once
// the whole list has passed, or earlier with its "close" button or the back
// key; every close puts the list back at the top and hands the share watched
// (percent of the list's height) to the "ThatsUs" achievement, which keeps
// only its highest value.
//
// The main menu makes one per load and opens it with open(); the dialogs
// manager draws and updates it while it is open. While the application is
// paused the list stands still.
#pragma once

#include "Engine/cVector2.h"
#include "Gui/dialogs/cTemplateDialog.h"

class guiUnion;

class cCredits : public cTemplateDialog {
 public:
  static constexpr const char* kLayout = "mainmenu/credits.xml";
  // The achievement a viewing counts towards.
  static constexpr int kAchievement = 13;
  static constexpr float kDefaultSpeed = 15.0f;

  cCredits();
  ~cCredits() override;

  std::int32_t update(float elapsed) override;
  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override;
  void close() override;

  void setPaused(bool paused) { m_paused = paused; }
  float getScrolled() const { return m_scrolled; }
  guiUnion* getAuthors() const { return m_authors; }
  // The percent handed over at the last close.
  int getLastPercent() const { return m_lastPercent; }

  // The credits dialog that exists now, or null.
  static cCredits* getCurrent();

 private:
  static inline cCredits* s_current = nullptr;

  guiUnion* m_authors = nullptr;  // owned by the child manager
  float m_scrolled = 0.0f;
  int m_authorsHeight = 0;
  float m_speed = kDefaultSpeed;
  Engine::cVector2 m_authorsStart{0.0f, 0.0f};
  bool m_paused = false;
  std::int32_t m_closeId = 0;
  int m_lastPercent = 0;
};
