// cOptions: the options screen, opened over the main menu or a running battle
// and closed back to it. One dialog ("options/options.xml") with the music
// and sound volume sliders, the fullscreen check box, the restart-the-game
// and credits buttons, the game's version and a close button (the left one;
// the back key closes too when the layout has no right button).
//
// Volumes are applied at most every 0.2 s, once a slider moved by more than
// one percent, to the sound manager and to the player's profile, which is
// saved as soon as the slider is let go (and again when the screen is left);
// the fullscreen box writes the settings file at once. Restarting asks
// first ("options/confirmation.xml"; the back key always cancels it); a
// window that does not fit the desktop keeps the game fullscreen and says so
// ("options/fullscreen.xml"). A sub-dialog whose layout is missing is never
// shown, so it can never hold the screen.
//
// The application makes the screen once and keeps it until shut-down; each
// entry into the mode builds the widgets again and leaving drops them.
#pragma once

#include <memory>

#include "App/cModeScreen.h"

class cDialog;
class cTemplateDialog;
class guiCheckBox;
class guiSlider;

namespace Engine {
class iXML;
}

class cOptions : public cModeScreen {
 public:
  static constexpr const char* kLayout = "options/options.xml";
  static constexpr const char* kConfirmationLayout = "options/confirmation.xml";
  static constexpr const char* kFullscreenLayout = "options/fullscreen.xml";
  // Widget ids beside the dialog's own (close button 1, statics from 3).
  static constexpr int kMusicSliderId = 100;
  static constexpr int kSoundSliderId = 101;
  static constexpr int kRestartId = 102;
  static constexpr int kFullscreenId = 103;
  static constexpr int kCreditsId = 108;
  static constexpr int kUserIdId = 109;
  static constexpr int kVersionId = 110;
  // Seconds between two looks at the sliders and the display mode.
  static constexpr float kRefreshSeconds = 0.2f;

  cOptions();
  ~cOptions() override;

  // Precaches the "options" group in one step, then builds and shows the
  // screen.
  void beginLoading() override;
  bool loadStep() override;
  // Gives the precached resources back, drops every widget and sub-dialog and
  // saves the game (with the volumes the sliders stored).
  void unloadResources() override;
  // kClosed once the player closed the screen or confirmed the restart.
  int update(float dt) override;
  void draw() override;

  // Null while the screen is not built.
  guiSlider* getMusicSlider() const { return m_musicSlider; }
  guiSlider* getSoundSlider() const { return m_soundSlider; }
  guiCheckBox* getFullscreenBox() const { return m_fullscreenBox; }
  bool isShown() const;
  bool isConfirmationShown() const;
  bool isFullscreenMessageShown() const { return m_fullscreenDialog != nullptr; }
  float getMusicPercent() const { return m_musicPercent; }
  float getSoundPercent() const { return m_soundPercent; }

 private:
  void buildScreen();
  void addWidgets(Engine::iXML* root);
  void show(bool shown);
  void refresh();
  // Applies a slider that moved by more than one percent since the volume
  // was last applied.
  void applyMusic();
  void applySound();
  // Saves the profile once a volume was applied and no slider is held.
  void saveVolumesWhenLetGo();
  void refreshFullscreenBox();
  void onButton(int id);
  void onFullscreenClicked();
  // The confirmation's left button: the player's progress starts over.
  static void onRestartConfirmed(void* options);
  void takeVolumesFromSound();

  std::unique_ptr<cDialog> m_dialog;
  float m_refreshTimer = 0.0f;
  float m_musicPercent = 70.0f;
  float m_soundPercent = 70.0f;
  // A volume was stored in the profile and not saved yet.
  bool m_volumesUnsaved = false;
  // Owned by m_dialog.
  guiSlider* m_musicSlider = nullptr;
  guiSlider* m_soundSlider = nullptr;
  guiCheckBox* m_fullscreenBox = nullptr;
  std::unique_ptr<cDialog> m_confirmDialog;
  // The main menu's, taken at every build; null without one.
  cTemplateDialog* m_credits = nullptr;
  // Exists only while the message is shown.
  std::unique_ptr<cDialog> m_fullscreenDialog;
};
