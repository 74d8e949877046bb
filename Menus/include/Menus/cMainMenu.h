// cMainMenu: the game's first screen. It shows the background, two layers of
// particles, the logos and the buttons of "mainmenu/mainmenu.xml", plays the
// menu music, names the current profile on the profiles button, and owns the
// dialogs its buttons open (credits, more games, profiles, achievements, the
// resume question) plus the create-profile dialog it forces while the game
// has no profile: the player cannot reach anything else before one exists.
//
// At most one of its dialogs takes the input in a frame, in a fixed order
// (resume question, gift message, more games, profiles, create-profile,
// achievements); the buttons only when none is open.
//
// Each entry asks the message server for a gift message (GiftMessages.h);
// leaving the menu drops a request still in flight. On the first draws of a
// run without a stored level, the menu measures its own drawing rate once and
// stores the performance level in the settings.
//
// The application makes the one menu (cSingleton) during its staged creation
// and drives it: beginLoading, loadStep until true, then onButton and draw
// each frame, unloadResources when it leaves the mode. What only the
// application can do (the exit question, the battle save, the ads state)
// comes through Hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cSingleton.h"

class cAchievements;
class cBackground;
class cCreateProfile;
class cCredits;
class cDialog;
class cMoregames;
class cProfiles;
class cStarsDialog;
class gfxFont;
class gfxLayerCache;
class gfxSprite;
class guiImage;
class guiManager;

namespace Engine {
class iHttpTransport;
struct HttpRequest;
}  // namespace Engine

class cMainMenu : public Engine::cSingleton<cMainMenu> {
 public:
  static constexpr const char* kLayout = "mainmenu/mainmenu.xml";
  static constexpr const char* kResumeLayout = "game/resume_saved_game_confirmation.xml";
  static constexpr const char* kGiftLayout = "common/gift_msg.xml";

  enum ButtonId : int {
    kCreditsButton = 1,
    kOptionsButton = 2,
    kPlayButton = 3,
    kSubscribeButton = 4,
    kProfilesButton = 5,
    kAchievementsButton = 6,
    kExitButton = 7,
    kMoreGamesButton = 10,
  };
  // Screen codes of onButton.
  enum Code : int { kStay = 0, kOptions = 1, kPlay = 2 };

  struct Hooks {
    void (*showExitConfirmation)() = nullptr;
    void (*updateAdsState)() = nullptr;
    bool (*hasBattleSave)() = nullptr;
    bool (*deleteBattleSave)() = nullptr;
  };

  // Reads the stored performance level (the probe stays off when there is one).
  cMainMenu();
  ~cMainMenu();

  // Starts decoding the menu's music on the sound helpers, so that starting
  // it does not hold up the menu's first frame; the constructor calls it too.
  static void decodeMusicAhead();
  cMainMenu(const cMainMenu&) = delete;
  cMainMenu& operator=(const cMainMenu&) = delete;

  void setHooks(const Hooks& hooks) { m_hooks = hooks; }

  // Entering the menu: reports "show_mainmenu".
  void beginLoading();
  // Called once the screen's resources are loaded: sends the gift request
  // (once per entry) and builds the screen. Always true.
  bool loadStep();
  // Leaving the menu: deletes what loadStep built, the more-games page, the
  // achievements list and the gift request in flight.
  void unloadResources();
  // One frame: a code of Code.
  int onButton(float elapsed);
  void draw();
  // Pauses the credits while the application is paused.
  void setPaused(bool paused);

  // The profiles button shows the current profile's name ("" without one).
  void updateProfileButton();
  // The current profile's data is missing or damaged: a profile named
  // m_defaultProfileName is made in its place and loaded.
  void repairProfileIfMissing();
  void showResumeDialog();

  // What tests and the application look at.
  guiManager* getButtons() const { return m_buttons.get(); }
  cCredits* getCredits() const { return m_credits.get(); }
  cMoregames* getMoreGames() const { return m_moreGames.get(); }
  cProfiles* getProfilesDialog() const { return m_profilesDialog.get(); }
  cCreateProfile* getCreateProfileDialog() const { return m_createProfileDialog.get(); }
  cAchievements* getAchievementsDialog() const { return m_achievementsDialog.get(); }
  cDialog* getResumeDialog() const { return m_resumeDialog.get(); }
  cStarsDialog* getGiftDialog() const { return m_giftDialog.get(); }
  Engine::iHttpTransport* getTransport() const { return m_transport.get(); }
  const std::string& getPendingGifts() const { return m_pendingGifts; }
  const std::wstring& getDefaultProfileName() const { return m_defaultProfileName; }
  std::int32_t getProbeFrame() const { return m_probeFrame; }
  std::int64_t getProbeStart() const { return m_probeStart; }
  std::int64_t getProbeStop() const { return m_probeStop; }
  // One of the screens the menu owns covers it (the particles stop showing).
  bool isCovered() const;

  // The gift request's completion (runs inside the transport's poll).
  static void onGiftMessagesReply(Engine::HttpRequest* request, std::vector<char>* reply,
                                  void* menu);

 private:
  // The backdrop, through its picture cache.
  void drawBackground();
  void sendGiftRequest();
  void showGiftMessage(std::vector<char>& reply);
  void closeGiftMessage();
  void buildScreen();
  int onMenuButton(int id);
  // Exactly one of the open dialogs takes the frame; false when none is open.
  bool updateDialogs(float elapsed, int& code);
  void probe();
  static void onResumeContinue(void* menu);
  static void onResumeNewGame(void* menu);

  Hooks m_hooks;
  std::unique_ptr<cBackground> m_backParticles;
  std::unique_ptr<cBackground> m_topParticles;
  std::unique_ptr<guiImage> m_background;
  // The backdrop kept as a picture between frames (device slots 2 and 3; the
  // battle's map takes 0 and 1).
  std::unique_ptr<gfxLayerCache> m_backgroundCache;
  std::unique_ptr<guiManager> m_buttons;
  std::unique_ptr<gfxSprite> m_logo;
  std::unique_ptr<gfxSprite> m_logoText;
  std::unique_ptr<gfxFont> m_logoText2;
  // A template dialog: the dialogs manager draws and updates it while open.
  std::unique_ptr<cCredits> m_credits;
  std::unique_ptr<cMoregames> m_moreGames;
  std::unique_ptr<cProfiles> m_profilesDialog;
  std::unique_ptr<cCreateProfile> m_createProfileDialog;
  // The profiles dialog is open for the choice that follows a lost profile
  // (no profile loaded until the player chooses or makes one).
  bool m_lostProfileChoice = false;
  std::unique_ptr<cAchievements> m_achievementsDialog;
  std::wstring m_defaultProfileName = L"Player";
  // Counts the draws of the run; negative once the probe is off.
  std::int32_t m_probeFrame = 0;
  std::int64_t m_probeStart = 0;
  std::int64_t m_probeStop = 0;
  std::unique_ptr<cDialog> m_resumeDialog;
  std::unique_ptr<Engine::iHttpTransport> m_transport;
  std::unique_ptr<cStarsDialog> m_giftDialog;
  std::string m_pendingGifts;
  bool m_creditsPaused = false;
};
