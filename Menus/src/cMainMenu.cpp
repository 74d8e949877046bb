// The main menu. Frame order: the gift request is polled first (its reply may
// open the gift message in that same frame); then, while the game has no
// profile, the create-profile dialog is forced; then exactly one of the open
// dialogs takes the frame, or the buttons when none is open.
//
// The performance probe counts the menu's draws from the start of the run and
// reads the engine's clock at draws 15 and 17: two frames' time gives the
// drawing rate, and with it the level stored in the settings, once per run.
#include "Menus/cMainMenu.h"

#include <bit>
#include <exception>

#include "Engine/PlatformHelpers.h"
#include "Engine/ProfileQueries.h"
#include "Engine/SoundFiles.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cProfile.h"
#include "Engine/cXML.h"
#include "Engine/iReportSystem.h"
#include "Engine/iResourceManager.h"
#include "Engine/iSettings.h"
#include "Engine/iStringManager.h"
#include "Engine/net/iHttpTransport.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/render/gfxLayerCache.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/GiftMessages.h"
#include "Menus/MenuEvents.h"
#include "Menus/PerformanceLevel.h"
#include "Menus/cAchievements.h"
#include "Menus/cCreateProfile.h"
#include "Menus/cCredits.h"
#include "Menus/cMoregames.h"
#include "Menus/cProfiles.h"
#include "Progress/cGameState.h"
#include "Widgets/BackKey.h"
#include "Widgets/BackgroundMusic.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cBackground.h"
#include "Widgets/cStarsDialog.h"

namespace {

// The probe's two clock readings: at these draws of the run.
constexpr std::int32_t kProbeFirstDraw = 15;
constexpr std::int32_t kProbeLastDraw = 17;
// After a measurement the counter rests here and climbs, never to 0 again.
constexpr std::int32_t kProbeDone = -10;
// The clock the probe reads: 100 ns units.
constexpr double kCounterFrequency = 1.0e7;

const char* const kSettingsGroup = "device";
const char* const kSettingsName = "performance";

// Currencies of addCurrency.
constexpr int kStars = 1;
constexpr int kCoins = 2;

void report(const char* event) {
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportSimpleEvent(event);
}

guiObject* tagged(guiObject* widget, const char* element) {
  widget->m_layoutFile = cMainMenu::kLayout;
  widget->m_layoutElement = element;
  return widget;
}

}  // namespace

cMainMenu::cMainMenu() {
  int stored = -1;
  if (Engine::iSettings* settings = Engine::iSettings::getInstance())
    settings->getInt(kSettingsGroup, kSettingsName, &stored);
  if (stored >= 0) {
    m_probeFrame = -1;
    setPerformanceLevel(stored);
  }
  // The menu's music decodes while the rest of the game is made.
  decodeMusicAhead();
}

void cMainMenu::decodeMusicAhead() {
  std::string music;
  if (const XmlHandle root = adoptXml(openLayout(kLayout))) {
    Engine::iXML* node = nullptr;
    if (root->getChild("music", node) && node)
      Engine::parseStringW(music, node->getAttribute("path"));
  }
  if (!music.empty()) Engine::prefetchSoundData({music});
}

cMainMenu::~cMainMenu() {
  // The dialogs go before the widgets they may point into.
  m_giftDialog.reset();
  m_resumeDialog.reset();
  m_transport.reset();
  m_achievementsDialog.reset();
  m_createProfileDialog.reset();
  m_profilesDialog.reset();
  m_moreGames.reset();
  m_credits.reset();
}

void cMainMenu::beginLoading() { report("show_mainmenu"); }

bool cMainMenu::loadStep() {
  if (!m_transport) sendGiftRequest();
  buildScreen();
  m_credits = std::make_unique<cCredits>();
  m_credits->setPaused(m_creditsPaused);
  return true;
}

void cMainMenu::buildScreen() {
  m_backParticles = std::make_unique<cBackground>();
  m_topParticles = std::make_unique<cBackground>();
  m_buttons = std::make_unique<guiManager>();
  const XmlHandle root = adoptXml(openLayout(kLayout));
  if (!root) {
    Engine::debugPrint("(WW) cMainMenu: %s is missing; the menu has no buttons", kLayout);
    return;
  }
  const Engine::cVector2 origin(0.0f, 0.0f);
  m_backParticles->load(root.get(), &origin, false);
  Engine::iXML* node = nullptr;
  if (root->getChild("music", node)) {
    std::string music;
    Engine::parseStringW(music, node->getAttribute("path"));
    setBackgroundMusic(music.c_str());
  }
  node = nullptr;
  if (root->getChild("defaultprofilename", node)) {
    m_defaultProfileName = node->getAttribute("string");
    if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
      m_defaultProfileName = strings->translate(m_defaultProfileName);
  }
  node = nullptr;
  if (root->getChild("particlesontop", node)) m_topParticles->load(node, &origin, false);
  m_logo = std::make_unique<gfxSprite>(root.get(), "logo");
  m_logoText = std::make_unique<gfxSprite>(root.get(), "logo_text");
  m_logoText2.reset();
  node = nullptr;
  if (root->getChild("logo_text2", node)) m_logoText2 = std::make_unique<gfxFont>(node);
  m_background = std::make_unique<guiImage>(0, root.get(), "background");
  m_backgroundCache.reset();  // a picture of the backdrop built before

  node = nullptr;
  if (root->getChild("btnmoregames", node))
    m_buttons->addObject(tagged(new guiButtonEx(kMoreGamesButton, node), "btnmoregames"));
  node = nullptr;
  if (root->getChild("btncredits", node))
    m_buttons->addObject(tagged(new guiButtonEx(kCreditsButton, node), "btncredits"));
  m_buttons->addObject(
      tagged(new guiButtonEx(kOptionsButton, root.get(), "btnoptions"), "btnoptions"));
  m_buttons->addObject(tagged(new guiButtonEx(kPlayButton, root.get(), "btnplay"), "btnplay"));
  m_buttons->addObject(
      tagged(new guiButtonEx(kProfilesButton, root.get(), "btnprofiles"), "btnprofiles"));
  m_buttons->addObject(tagged(new guiButtonEx(kExitButton, root.get(), "btnexit"), "btnexit"));
  m_buttons->addObject(tagged(new guiButtonEx(kAchievementsButton, root.get(), "btnachievements"),
                              "btnachievements"));
  m_buttons->addObject(
      tagged(new guiButtonEx(kSubscribeButton, root.get(), "btnsubscribe"), "btnsubscribe"));
}

void cMainMenu::unloadResources() {
  m_credits.reset();
  m_buttons.reset();
  m_logo.reset();
  m_logoText.reset();
  m_logoText2.reset();
  m_backParticles.reset();
  m_topParticles.reset();
  m_backgroundCache.reset();
  m_background.reset();
  m_moreGames.reset();
  m_achievementsDialog.reset();
  // A request still in flight is dropped unanswered.
  m_transport.reset();
}

void cMainMenu::setPaused(bool paused) {
  m_creditsPaused = paused;
  if (m_credits) m_credits->setPaused(paused);
}

// Gift messages --------------------------------------------------------------

void cMainMenu::sendGiftRequest() {
  m_transport.reset(Engine::createHttpTransport());
  if (!m_transport) return;
  const std::string address = gift::serverAddress();
  // Without a configured server the transport stays, idle: one per entry.
  if (address.empty()) return;
  const std::string device = Engine::getPlatformName();
  const std::string application = Engine::getApplicationId();
  const std::string language = Engine::getUserLanguage();
  if (!m_transport->sendRequest(address.c_str(), 0, &cMainMenu::onGiftMessagesReply, this,
                                "device_id", device.c_str(), "app_id", application.c_str(),
                                "locale", language.c_str(), static_cast<const char*>(nullptr)))
    Engine::debugPrint("(WW) cMainMenu: the gift request could not be sent");
}

void cMainMenu::onGiftMessagesReply(Engine::HttpRequest*, std::vector<char>* reply, void* menu) {
  if (!reply || !menu) return;
  static_cast<cMainMenu*>(menu)->showGiftMessage(*reply);
}

void cMainMenu::showGiftMessage(std::vector<char>& reply) {
  cGameState* state = cGameState::getInstance();
  // Without a profile there is nobody to credit (saving would make a profile
  // the player never named): the next entry into the menu asks again.
  if (!state || !Engine::cProfile::getInstance()) return;
  gift::Message message;
  if (!gift::readReply(reply, message)) return;
  // A message still open is replaced without its notifications.
  m_giftDialog = std::make_unique<cStarsDialog>(kGiftLayout, 0, 0);
  if (guiText* text = m_giftDialog->getText()) text->setText(message.text);
  m_giftDialog->show(true);
  m_pendingGifts = message.gifts;
  for (const gift::Gift& item : gift::parseGiftList(m_pendingGifts))
    addCurrency(item.first == 'M' ? kCoins : kStars, item.second);
  state->saveGame();
}

void cMainMenu::closeGiftMessage() {
  m_giftDialog.reset();
  for (const gift::Gift& item : gift::parseGiftList(m_pendingGifts))
    queueGiftNotification(item.first == 'M' ? gift::kCoinsNotification : gift::kStarsNotification,
                          item.second);
  m_pendingGifts.clear();
}

// Frames -----------------------------------------------------------------------

int cMainMenu::onButton(float elapsed) {
  if (m_transport) m_transport->poll();
  if (!Engine::cProfile::getInstance() && !m_createProfileDialog && !m_lostProfileChoice) {
    m_profilesDialog.reset();
    // The current player's profile is lost while other listed players have
    // theirs: the player chooses one of them (or makes a new profile) in the
    // profiles dialog. Else a new profile is made.
    if (!Engine::listedProfilesWithFiles().empty()) {
      m_profilesDialog = std::make_unique<cProfiles>();
      m_profilesDialog->show(true);
      m_lostProfileChoice = true;
    } else {
      m_createProfileDialog = std::make_unique<cCreateProfile>(false);
      m_createProfileDialog->show(true);
    }
    // The last profile is gone: its name leaves the profile button too.
    updateProfileButton();
  }
  int code = kStay;
  if (updateDialogs(elapsed, code)) return code;
  if (!m_buttons) return kStay;
  return onMenuButton(m_buttons->update(elapsed, nullptr));
}

bool cMainMenu::updateDialogs(float elapsed, int& code) {
  code = kStay;
  if (m_resumeDialog) {
    // The back key keeps the save and stays: only a button decides.
    if (takeBackRequest()) {
      m_resumeDialog.reset();
      return true;
    }
    if (m_resumeDialog->update(elapsed)) {
      m_resumeDialog.reset();
      code = kPlay;
    }
    return true;
  }
  if (m_giftDialog) {
    if (m_giftDialog->update(elapsed)) closeGiftMessage();
    return true;
  }
  if (m_moreGames && m_moreGames->m_isActive) {
    if (m_moreGames->update(elapsed)) m_moreGames->m_isActive = false;
    return true;
  }
  if (m_profilesDialog) {
    if (m_profilesDialog->update(elapsed)) {
      m_profilesDialog.reset();
      m_lostProfileChoice = false;
      repairProfileIfMissing();
    }
    return true;
  }
  if (m_createProfileDialog) {
    if (m_createProfileDialog->update(elapsed)) m_createProfileDialog.reset();
    return true;
  }
  if (m_achievementsDialog) {
    if (m_achievementsDialog->update(elapsed)) m_achievementsDialog.reset();
    return true;
  }
  return false;
}

int cMainMenu::onMenuButton(int id) {
  switch (id) {
    case kCreditsButton:
      if (m_credits) m_credits->open();
      return kStay;
    case kOptionsButton:
      if (m_hooks.updateAdsState) m_hooks.updateAdsState();
      return kOptions;
    case kPlayButton:
      if (m_hooks.hasBattleSave && m_hooks.hasBattleSave()) {
        showResumeDialog();
        return kStay;
      }
      return kPlay;
    case kProfilesButton:
      m_profilesDialog = std::make_unique<cProfiles>();
      m_profilesDialog->show(true);
      return kStay;
    case kAchievementsButton:
      m_achievementsDialog = std::make_unique<cAchievements>();
      m_achievementsDialog->show(true);
      return kStay;
    case kExitButton:
      if (m_hooks.showExitConfirmation) m_hooks.showExitConfirmation();
      return kStay;
    case kMoreGamesButton:
      if (!m_moreGames) m_moreGames = std::make_unique<cMoregames>();
      m_moreGames->m_isActive = true;
      return kStay;
    default:
      return kStay;
  }
}

void cMainMenu::showResumeDialog() {
  m_resumeDialog = std::make_unique<cDialog>(kResumeLayout);
  m_resumeDialog->setLeftButtonHandler(&cMainMenu::onResumeContinue, this);
  m_resumeDialog->setRightButtonHandler(&cMainMenu::onResumeNewGame, this);
  m_resumeDialog->show(true);
}

void cMainMenu::onResumeContinue(void* menu) {
  // The save stays: "play" resumes the battle.
  static_cast<cMainMenu*>(menu)->m_resumeDialog->show(false);
}

void cMainMenu::onResumeNewGame(void* data) {
  auto* menu = static_cast<cMainMenu*>(data);
  if (menu->m_hooks.deleteBattleSave) menu->m_hooks.deleteBattleSave();
  menu->m_resumeDialog->show(false);
}

// Profiles ---------------------------------------------------------------------

void cMainMenu::repairProfileIfMissing() {
  cGameState* state = cGameState::getInstance();
  if (!state || !state->isProfileMissingOrDamaged()) return;
  delete Engine::cProfile::getInstance();
  auto* profile = new Engine::cProfile(m_defaultProfileName);  // becomes the current profile
  // The list on disk names it before its progress is made (see cCreateProfile).
  try {
    profile->saveProfileList();
  } catch (const std::exception& error) {
    Engine::debugPrint("(EE) cMainMenu: the profile list could not be saved: %s", error.what());
  }
  state->recreateProfile();
  state->loadGame();
  updateProfileButton();
}

void cMainMenu::updateProfileButton() {
  if (!m_buttons) return;
  auto* button = dynamic_cast<guiButton*>(m_buttons->getObject(kProfilesButton));
  if (!button) return;
  Engine::cProfile* profile = Engine::cProfile::getInstance();
  button->setCaptionText(profile ? Engine::utf8StringToWide(profile->getName()) : std::wstring(),
                         0);
}

// Drawing ----------------------------------------------------------------------

bool cMainMenu::isCovered() const {
  return (m_credits && m_credits->isVisible()) || (m_moreGames && m_moreGames->m_isActive) ||
         m_profilesDialog || m_createProfileDialog || m_achievementsDialog;
}

void cMainMenu::probe() {
  if (m_probeFrame < 0) return;
  if (m_probeFrame == kProbeFirstDraw) m_probeStart = Engine::getSystemTime100ns();
  if (m_probeFrame >= kProbeLastDraw) {
    m_probeStop = Engine::getSystemTime100ns();
    const double seconds = double(m_probeStop - m_probeStart) / kCounterFrequency;
    // A clock that did not move measures nothing: the device counts as fast.
    const float rate =
        seconds > 0.0 ? float(double(m_probeFrame - kProbeFirstDraw) / seconds) : 0.0f;
    const int level = seconds > 0.0 ? performanceLevelForRate(rate) : PERFOMANCE_MAX;
    Engine::debugPrint("(II) Perfomance:%.2f", rate);
    setPerformanceLevel(level);
    if (Engine::iSettings* settings = Engine::iSettings::getInstance()) {
      settings->setInt(kSettingsGroup, kSettingsName, &level);
      // A full disk must not stop the menu: the level stays in memory and is
      // written again with the next save.
      Engine::saveSettingsNow();
    }
    m_probeFrame = kProbeDone;
  }
  ++m_probeFrame;
}

// The backdrop is the same picture every frame while its sprite stays put:
// a software rasteriser copies it back far cheaper than it draws it. The
// cache goes with the backdrop it was made for (buildScreen, unloadResources).
void cMainMenu::drawBackground() {
  if (!m_background) return;
  gfxSprite* sprite = m_background->getSprite();
  if (!sprite) return;
  if (!m_backgroundCache) m_backgroundCache = std::make_unique<gfxLayerCache>(2);
  const Engine::cVector2 at = *sprite->getPosition() + m_background->getOrigin();
  m_backgroundCache->draw(
      {std::bit_cast<std::uint32_t>(at.x), std::bit_cast<std::uint32_t>(at.y), *sprite->getColor()},
      [this] { m_background->draw(); });
}

void cMainMenu::draw() {
  probe();
  const bool covered = isCovered();
  drawBackground();
  if (m_backParticles && !covered) m_backParticles->draw();
  if (m_buttons) m_buttons->draw();
  if (m_logo) m_logo->draw();
  if (m_logoText) m_logoText->draw();
  if (m_logoText2) m_logoText2->draw();
  if (m_topParticles && !covered) m_topParticles->draw();
  if (m_resumeDialog) m_resumeDialog->draw();
  if (m_moreGames) m_moreGames->draw();
  if (m_profilesDialog) m_profilesDialog->draw();
  if (m_createProfileDialog) m_createProfileDialog->draw();
  if (m_achievementsDialog) m_achievementsDialog->draw();
  if (m_giftDialog) m_giftDialog->draw();
}
