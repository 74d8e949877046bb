// The options screen's frame: an open sub-dialog (the restart question, or
// the fullscreen message) takes all the input; otherwise every 0.2 s the
// sliders' volumes are applied and the check box follows the display mode,
// then the dialog's click is acted on.
//
// The back key never confirms the restart: the question is answered by its
// buttons only, whatever buttons its layout gives it.
#include "cOptions.h"

#include <cmath>
#include <string>

#include "App/ModeMachine.h"
#include "App/ProgressHelpers.h"
#include "BattleSave.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/iGraphics.h"
#include "Engine/iReportSystem.h"
#include "Engine/iSettings.h"
#include "Engine/iSoundManager.h"
#include "Engine/iXML.h"
#include "GameStateLink.h"
#include "Gui/dialogs/cTemplateDialog.h"
#include "Gui/scroll/guiSlider.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiCheckBox.h"
#include "Gui/widgets/guiText.h"
#include "Progress/cGameState.h"
#include "Widgets/BackKey.h"
#include "Widgets/GameVersion.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cDialog.h"

namespace {

// A slider is applied once it moved further than this from the volume last
// applied, in percent.
constexpr float kSliderStep = 1.0f;
constexpr float kPercent = 100.0f;

void report(const char* event) {
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportSimpleEvent(event);
}

// Into the player's profile. A first run has none until the first save makes
// it: it is made now, so the volume is kept.
void storeVolume(const char* key, float volume) {
  cGameState* game = cGameState::getInstance();
  if (!game) return;
  game->ensureProfile();
  game->setFloatValue(key, volume);
}

bool readFullscreenSetting() {
  bool fullscreen = false;
  if (Engine::iSettings* settings = Engine::iSettings::getInstance())
    settings->getBool("graphics", "fullscreen", &fullscreen);
  return fullscreen;
}

bool hasChild(Engine::iXML* root, const char* name) {
  Engine::iXML* child = nullptr;
  return root && root->getChild(name, child) && child;
}

// The widget, named after its element of the options layout.
template <typename Widget>
Widget* tagged(Widget* widget, const char* element) {
  widget->m_layoutFile = cOptions::kLayout;
  widget->m_layoutElement = element;
  return widget;
}

guiSlider* makeVolumeSlider(int id, Engine::iXML* root, const char* element, float percent) {
  auto* slider = tagged(new guiSlider(id, root, element), element);
  slider->setRange(0.0f, kPercent);
  slider->setSliderValue(percent);
  return slider;
}

}  // namespace

cOptions::cOptions() { loadPrecacheGroup("options"); }

cOptions::~cOptions() = default;

void cOptions::beginLoading() {
  setShowProgress(false);
  collectPrecacheList();
}

bool cOptions::loadStep() {
  const bool done = cResourceLoader::loadStep();
  if (done) buildScreen();
  return done;
}

void cOptions::buildScreen() {
  m_dialog = std::make_unique<cDialog>(kLayout);
  if (!m_dialog->isLoaded()) {
    // Nothing to show: the screen closes at its first update.
    Engine::debugPrint("(EE) cOptions: '%s' could not be loaded", kLayout);
    return;
  }
  const XmlHandle root = adoptXml(openLayout(kLayout));
  addWidgets(root.get());

  m_confirmDialog = std::make_unique<cDialog>(kConfirmationLayout);
  m_confirmDialog->setLeftButtonHandler(onRestartConfirmed, this);
  if (!m_confirmDialog->isLoaded())
    Engine::debugPrint("(WW) cOptions: '%s' could not be loaded; no restart offered",
                       kConfirmationLayout);
  m_fullscreenDialog.reset();
  m_refreshTimer = 0.0f;
  show(true);
}

void cOptions::addWidgets(Engine::iXML* root) {
  takeVolumesFromSound();
  m_musicSlider = makeVolumeSlider(kMusicSliderId, root, "slidermusic", m_musicPercent);
  m_dialog->addGuiObject(m_musicSlider);
  m_soundSlider = makeVolumeSlider(kSoundSliderId, root, "slidersound", m_soundPercent);
  m_dialog->addGuiObject(m_soundSlider);

  m_fullscreenBox = nullptr;
  if (hasChild(root, "btnfullscreen")) {
    m_fullscreenBox =
        tagged(new guiCheckBox(kFullscreenId, root, "btnfullscreen"), "btnfullscreen");
    m_fullscreenBox->setState(readFullscreenSetting() ? 1 : 0);
    m_dialog->addGuiObject(m_fullscreenBox);
  }
  if (hasChild(root, "btnuserid")) {
    auto* button = tagged(new guiButtonEx(kUserIdId, root, "btnuserid"), "btnuserid");
    if (guiText* caption = button->getCaption(0))
      caption->setText(Engine::utf8StringToWide(Engine::getPlatformName()));
    m_dialog->addGuiObject(button);
  }
  if (hasChild(root, "gameversion")) {
    auto* version = tagged(new guiText(kVersionId, root, "gameversion"), "gameversion");
    std::string text;
    getGameVersion(text);
    version->setText(Engine::utf8StringToWide(text));
    m_dialog->addGuiObject(version);
  }
  if (hasChild(root, "btnrestart"))
    m_dialog->addGuiObject(tagged(new guiButtonEx(kRestartId, root, "btnrestart"), "btnrestart"));

  m_credits = nullptr;
  if (cModeScreen* menu = App::getModeScreen(App::kMainMenu)) m_credits = menu->getCreditsDialog();
  if (hasChild(root, "btncredits")) {
    auto* credits = tagged(new guiButtonEx(kCreditsId, root, "btncredits"), "btncredits");
    // Greyed out while there are no credits to show.
    credits->m_enabled = m_credits != nullptr;
    m_dialog->addGuiObject(credits);
  }
}

void cOptions::takeVolumesFromSound() {
  Engine::iSoundManager* sound = Engine::iSoundManager::getInstance();
  if (!sound) return;
  m_musicPercent = sound->getMusicVolume() * kPercent;
  m_soundPercent = sound->getSoundVolume() * kPercent;
}

void cOptions::show(bool shown) {
  if (!m_dialog) return;
  m_dialog->show(shown);
  if (shown) report("show_options");
}

bool cOptions::isShown() const { return m_dialog && m_dialog->isShown(); }

bool cOptions::isConfirmationShown() const { return m_confirmDialog && m_confirmDialog->isShown(); }

void cOptions::unloadResources() {
  cResourceLoader::unloadResources();
  if (m_dialog) m_dialog->show(false);
  m_musicSlider = nullptr;
  m_soundSlider = nullptr;
  m_fullscreenBox = nullptr;
  m_dialog.reset();
  m_confirmDialog.reset();
  m_fullscreenDialog.reset();
  m_volumesUnsaved = false;
  App::saveGameState();
}

int cOptions::update(float dt) {
  if (!m_dialog || !m_dialog->isLoaded()) return kClosed;

  if (isConfirmationShown()) {
    if (takeBackRequest()) {
      m_confirmDialog->show(false);
      return kNothing;
    }
    if (!m_confirmDialog->update(dt)) return kNothing;
    m_confirmDialog->show(false);
    // The left button ran the restart: the screen closes over the new game.
    return m_confirmDialog->getPressedId() == cDialog::kLeftButtonId ? kClosed : kNothing;
  }
  if (m_fullscreenDialog) {
    if (m_fullscreenDialog->update(dt)) m_fullscreenDialog.reset();
    return kNothing;
  }

  m_refreshTimer -= dt;
  if (m_refreshTimer <= 0.0f) {
    m_refreshTimer = kRefreshSeconds;
    refresh();
  }
  saveVolumesWhenLetGo();
  if (!m_dialog->update(dt)) return kNothing;
  if (m_dialog->getPressedId() == cDialog::kLeftButtonId) {
    App::resetAdsState();
    return kClosed;
  }
  onButton(m_dialog->getPressedId());
  return kNothing;
}

void cOptions::refresh() {
  applyMusic();
  applySound();
  refreshFullscreenBox();
}

void cOptions::applyMusic() {
  if (!m_musicSlider) return;
  const float value = m_musicSlider->getSliderValue();
  if (std::fabs(value - m_musicPercent) <= kSliderStep) return;
  m_musicPercent = value;
  const float volume = value / kPercent;
  storeVolume("Music", volume);
  m_volumesUnsaved = true;
  if (Engine::iSoundManager* sound = Engine::iSoundManager::getInstance())
    sound->setMusicVolume(volume);
}

void cOptions::applySound() {
  if (!m_soundSlider) return;
  const float value = m_soundSlider->getSliderValue();
  if (std::fabs(value - m_soundPercent) <= kSliderStep) return;
  m_soundPercent = value;
  const float volume = value / kPercent;
  storeVolume("Sound", volume);
  m_volumesUnsaved = true;
  if (Engine::iSoundManager* sound = Engine::iSoundManager::getInstance())
    sound->setSoundVolume(volume);
}

// A volume is written with the profile once its slider is let go: not at
// every step of a drag, yet before the screen is left, so a game killed
// meanwhile keeps it (the last step of a drag is applied at the next refresh
// and saved then).
void cOptions::saveVolumesWhenLetGo() {
  if (!m_volumesUnsaved) return;
  const auto held = [](const guiSlider* slider) { return slider && slider->isPressed(); };
  if (held(m_musicSlider) || held(m_soundSlider)) return;
  m_volumesUnsaved = false;
  App::saveGameState();
}

void cOptions::refreshFullscreenBox() {
  // A mode change made elsewhere (the window's maximise box) shows here too.
  if (m_fullscreenBox) m_fullscreenBox->setState(readFullscreenSetting() ? 1 : 0);
}

void cOptions::onButton(int id) {
  switch (id) {
    case kRestartId:
      // Without its layout the question could never be answered: no restart.
      if (m_confirmDialog && m_confirmDialog->isLoaded()) m_confirmDialog->show(true);
      break;
    case kFullscreenId:
      onFullscreenClicked();
      break;
    case kCreditsId:
      if (m_credits) m_credits->open();
      break;
    case kUserIdId:
      Engine::copyTextToClipboard(Engine::getPlatformName().c_str());
      break;
    default:
      break;
  }
}

void cOptions::onFullscreenClicked() {
  Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
  if (!graphics) return;
  if (graphics->windowFitsDesktop()) {
    if (m_fullscreenBox) {
      const bool fullscreen = m_fullscreenBox->isChecked();
      if (Engine::iSettings* settings = Engine::iSettings::getInstance()) {
        settings->setBool("graphics", "fullscreen", &fullscreen);
        // Written now: a game killed before it ends starts as the player left it.
        Engine::saveSettingsNow();
      }
    }
    // The device takes the mode from the setting at its next frame.
    graphics->setFlag(true);
    return;
  }
  // A window would not fit: the game stays fullscreen, and says why.
  if (m_fullscreenBox) m_fullscreenBox->setState(1);
  auto message = std::make_unique<cDialog>(kFullscreenLayout);
  if (!message->isLoaded()) {
    Engine::debugPrint("(WW) cOptions: '%s' could not be loaded", kFullscreenLayout);
    return;
  }
  message->show(true);
  m_fullscreenDialog = std::move(message);
}

void cOptions::onRestartConfirmed(void* data) {
  auto* options = static_cast<cOptions*>(data);
  report("tap_restart_game");
  App::deleteBattleSave();
  if (cGameState* game = cGameState::getInstance()) {
    game->recreateProfile();
    // Loading hands the new profile's volumes to the sound manager.
    game->loadGame();
  }
  options->takeVolumesFromSound();
  if (options->m_musicSlider) options->m_musicSlider->setSliderValue(options->m_musicPercent);
  if (options->m_soundSlider) options->m_soundSlider->setSliderValue(options->m_soundPercent);
}

void cOptions::draw() {
  if (!m_dialog) return;
  m_dialog->draw();
  if (!m_dialog->isLoaded() || !m_dialog->isShown()) return;
  if (m_confirmDialog) m_confirmDialog->draw();
  if (m_fullscreenDialog) m_fullscreenDialog->draw();
}
