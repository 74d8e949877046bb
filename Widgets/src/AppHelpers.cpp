/*
 * Gathers small services for the application: a back-request flag, the background music's path,
 * the backups switch, the game version, XML layout opening, translated texts, the compensation
 * notice and the payments group. Their state lives in this unit's globals, and resetAppHelpers
 * returns it to its starting values. An engine manager that is absent leads to a null, an empty
 * text, a default or no action.
 */
#include "Widgets/AppHelpers.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Engine/iSettings.h"
#include "Engine/iSoundManager.h"
#include "Engine/iStringManager.h"
#include "Widgets/cDialog.h"

namespace {

constexpr const char* kGameVersion = "1.0";
// The payments group given to a player whose settings have none.
constexpr const char* kDefaultPaymentsGroup = "B";

bool g_backRequested = false;
std::string g_currentMusicPath;
bool g_backupsEnabled = true;
std::string g_paymentsGroup;
// The compensation notice last shown; the main menu answers it.
cDialog* g_sorryDialog = nullptr;

}  // namespace

void setBackRequested(bool requested) { g_backRequested = requested; }

bool isBackRequested() { return g_backRequested; }

// Reading clears the flag, so one request is answered once; isBackRequested leaves it set.
bool takeBackRequest() {
  const bool requested = g_backRequested;
  g_backRequested = false;
  return requested;
}

XmlHandle adoptXml(Engine::iXML* document) {
  XmlHandle handle;
  if (document) handle.adopt(document->asXml());
  return handle;
}

// fileExists is asked first, so an absent layout gives null without a getXML call; the || chain
// tests the pointers before they are used.
Engine::iXML* openLayout(const char* path) {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!path || !files || !resources || !files->fileExists(path)) return nullptr;
  return resources->getXML(path);
}

// Null stops the music and forgets the path, so the same path given later plays again. A path
// equal to the current one returns early and lets the track run on instead of restarting it.
void setBackgroundMusic(const char* path) {
  Engine::iSoundManager* sound = Engine::iSoundManager::getInstance();
  if (!path) {
    g_currentMusicPath.clear();
    if (sound) sound->stopMusic();
    return;
  }
  if (g_currentMusicPath == path) return;
  g_currentMusicPath = path;
  if (!g_currentMusicPath.empty() && sound) sound->playMusic(g_currentMusicPath);
}

void getGameVersion(std::string& out) { out = kGameVersion; }

std::string getWorldPath(Engine::iXML* worldNode) {
  if (!worldNode) return std::string();
  return std::string(worldNode->getAttributeUtf8("path"));
}

void setBackupsEnabled(bool enabled) { g_backupsEnabled = enabled; }

bool areBackupsEnabled() { return g_backupsEnabled; }

bool isSorryDialogEnabled() { return false; }

void showSorryDialog() {
  cDialog* dialog = new cDialog("common/sorrydlg.xml");
  if (dialog != g_sorryDialog) {
    delete g_sorryDialog;
    g_sorryDialog = dialog;
  }
  g_sorryDialog->show(true);
}

cDialog* getSorryDialog() { return g_sorryDialog; }

bool shouldAwardHonorableDefender() { return false; }

void showSupplyMessage(const std::string&) {}

// Looks in the cached value, then in the settings, then falls back to "B" and writes that to the
// settings too. The reference is to the cache itself, which resetAppHelpers empties.
const std::string& getPaymentsGroup() {
  if (!g_paymentsGroup.empty()) return g_paymentsGroup;
  Engine::iSettings* settings = Engine::iSettings::getInstance();
  if (settings && settings->getString("payments", "group", &g_paymentsGroup) &&
      !g_paymentsGroup.empty())
    return g_paymentsGroup;
  g_paymentsGroup = kDefaultPaymentsGroup;
  if (settings) settings->setString("payments", "group", g_paymentsGroup);
  return g_paymentsGroup;
}

std::wstring loadLocalizedText(const std::string& elementName, const std::string& file) {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const XmlHandle document = adoptXml(resources ? resources->getXML(file) : nullptr);
  Engine::iXML* element = nullptr;
  std::wstring text;
  const bool found = document && document->getChild(elementName, element) && element;
  if (found) {
    text = element->getAttribute("string");
    if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
      text = strings->translate(text);
  }
  if (!found)
    Engine::debugPrint("(WW) can't find text message %s / %s ", elementName.c_str(), file.c_str());
  return text;
}

// Deletes the notice, so pointers from getSorryDialog end here. The playing track and the group
// stored in the settings are left as they are.
void resetAppHelpers() {
  g_backRequested = false;
  g_currentMusicPath.clear();
  g_backupsEnabled = true;
  g_paymentsGroup.clear();
  delete g_sorryDialog;
  g_sorryDialog = nullptr;
}
