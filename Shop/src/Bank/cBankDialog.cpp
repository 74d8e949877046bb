/*
 * Runs the bank dialog, which shows one of three pages at a time beside star and coin counters.
 * The constructor reads the layout, and createObject supplies the page widgets the base class does
 * not build. Opening the dialog and clicking a tab both go through showPage, which also reports
 * the page, marks its tab and sets the tutorial stage. update refreshes the counters and the badge
 * for new free offers before it handles clicks.
 */
#include "Shop/Bank/cBankDialog.h"

#include "Engine/cXML.h"
#include "Engine/iReportSystem.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Gui/panels/cGuiScissors.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/LayoutTags.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Shop/Bank/BankPages.h"
#include "Shop/Bank/cBuyPage.h"
#include "Shop/Bank/cConvertionPage.h"
#include "Shop/Bank/cFreePage.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cAnimatedText.h"

namespace {

// Parallel to kTabs: index i pairs a page with its tab, so both lists must keep the same order and
// length.
constexpr const char* kPages[] = {kBuyPageName, kConversionPageName, kFreePageName};
constexpr const char* kTabs[] = {"buy", "conversion", "free"};

void closeBank(guiObject*) {
  if (cBankDialog* bank = cBankDialog::getInstance()) bank->close();
}

// The cards of the buy and trade pages come from the bank's layout; the free
// page's items are named after their own layouts.
void tagPage(guiUnion* page, const std::string& name) {
  tagUnionChildren(*page, cBankDialog::kLayout, name);
  if (name == kFreePageName) return;
  for (const auto& [id, child] : page->getChildNames())
    if (auto* pack = dynamic_cast<guiUnion*>(page->getChildManager()->getObject(id)))
      tagUnionChildren(*pack, cBankDialog::kLayout, name + "/" + child);
}

}  // namespace

cBankDialog::cBankDialog() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const XmlHandle document = adoptXml(resources ? resources->getXML(kLayout) : nullptr);
  load(document.get());
  tagUnionChildren(*this, kLayout);
  for (const char* name : kPages)
    if (auto* page = dynamic_cast<guiUnion*>(getChild(name))) tagPage(page, name);
  // These two tabs can be neither seen nor used, yet showPage still accepts their pages by name.
  for (const char* name : {"buy", "free"}) {
    if (guiObject* tab = getChild(name)) {
      tab->m_visible = false;
      tab->m_enabled = false;
      tab->setPressed(false);
    }
  }
  cGameState* state = cGameState::getInstance();
  if (auto* stars = dynamic_cast<cAnimatedText*>(getChild("info_stars")))
    stars->setValue(state ? state->getStars() : 0, true);
  if (auto* coins = dynamic_cast<cAnimatedText*>(getChild("info_coins")))
    coins->setValue(state ? state->getCoins() : 0, true);
  Engine::iXML* notice = nullptr;
  if (document) document->getChild("noenable", notice);
  m_noenableDialog = std::make_unique<cNoenableDialog>(notice);
  if (m_noenableDialog) tagUnionChildren(*m_noenableDialog, kLayout, "noenable");
}

// The pending switch holds one of the counters, a child widget, so it is cancelled before the base
// destructor runs.
cBankDialog::~cBankDialog() {
  m_pendingSwitch.cancel();
  m_noenableDialog.reset();
}

void cBankDialog::onLoaded() { addChildActionListener("close", "release", closeBank, 0); }

// The base class gets the first try; a child id is taken only for types it declines. An unknown
// type gives null.
guiObject* cBankDialog::createObject(Engine::iXML* node, const std::string& typeName) {
  if (guiObject* object = cTemplateDialog::createObject(node, typeName)) return object;
  const std::int32_t id = getNextChildId();
  if (typeName == kBuyPageName) return new cBuyPage(id, node);
  if (typeName == kConversionPageName) return new cConvertionPage(id, node);
  if (typeName == kFreePageName) return new cFreePage(id, node);
  if (typeName == "animated_text") return new cAnimatedText(id, node);
  if (typeName == "scissors") return new cGuiScissors(id, node);
  return nullptr;
}

cFreePage* cBankDialog::getFreePage() const {
  return dynamic_cast<cFreePage*>(getChild(kFreePageName));
}

// The base open has to come first and set m_visible: showPage calls open while the dialog is
// hidden, so the two would otherwise call each other without end.
void cBankDialog::open() {
  cTemplateDialog::open();
  showPage(kBuyPageName);
}

// On a hidden dialog, asking for the free page first opens it on the buy page, so two events are
// reported: buy, then free. A name matching no page leaves every page hidden and every tab at
// state 0.
void cBankDialog::showPage(const std::string& page) {
  if (!m_visible) open();
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportEvent("show_bank", "tab", page.c_str(), nullptr);
  for (const char* name : kPages)
    if (auto* child = dynamic_cast<guiUnion*>(getChild(name))) child->show(false);
  if (auto* shown = dynamic_cast<guiUnion*>(getChild(page))) shown->show(true);
  for (int i = 0; i < 3; ++i)
    if (auto* tab = dynamic_cast<guiButton*>(getChild(kTabs[i])))
      tab->setState(page == kPages[i] ? 1 : 0);
  updateTutorial(page);
}

// The free page sets stage 2 and hides the glow; the other pages set stage 1 and show it, even
// when coming back from the free page. From stage 3 on the stage is left alone and the glow stays
// hidden.
void cBankDialog::updateTutorial(const std::string& page) {
  bool hint = false;
  if (cTutorialManager* tutorials = getTutorialManager()) {
    if (!tutorials->isTutorialShown(kBankTutorial)) tutorials->startTutorial(kBankTutorial);
    cTutorial* step = tutorials->findTutorial(kBankTutorial);
    if (step && step->getStage() < 3) {
      const bool free = page == kFreePageName;
      step->setStage(free ? 2 : 1);
      hint = !free;
    }
  }
  if (guiObject* glow = getChild("tutorial_glow_effect")) glow->m_visible = hint;
}

// The buy page goes with the coins counter, any other page with the stars counter. With showNow
// the page is also shown at once, ahead of the delayed switch.
void cBankDialog::showPageWithHighlight(const std::string& page, bool showNow) {
  if (showNow) showPage(page);
  auto* counter =
      dynamic_cast<cAnimatedText*>(getChild(page == kBuyPageName ? "info_coins" : "info_stars"));
  m_pendingSwitch.start(kHighlightDelay, page, counter);
}

void cBankDialog::showNoenableDialog() {
  if (m_noenableDialog) m_noenableDialog->open();
}

std::int32_t cBankDialog::update(float elapsed) {
  m_pendingSwitch.tick(elapsed);
  cFreePage* free = getFreePage();
  // Offers are counted only while the free page is hidden: 3 new ones show the badge with "3", and
  // opening that page brings the count to 0 and hides it.
  const int unseen = free && !free->isVisible() ? free->countNewOffers() : 0;
  if (guiObject* number = getChild("number")) {
    if (auto* text = dynamic_cast<guiText*>(number)) text->setText(std::to_wstring(unseen));
    number->m_visible = unseen > 0;
  }
  if (guiObject* back = getChild("number_back")) back->m_visible = unseen > 0;
  cGameState* state = cGameState::getInstance();
  if (auto* stars = dynamic_cast<cAnimatedText*>(getChild("info_stars")))
    stars->setValue(state ? state->getStars() : 0, true);
  if (auto* coins = dynamic_cast<cAnimatedText*>(getChild("info_coins")))
    coins->setValue(state ? state->getCoins() : 0, true);
  const std::int32_t clicked = cTemplateDialog::update(elapsed);
  if (clicked == 0) return 0;
  for (int i = 0; i < 3; ++i)
    if (clicked == getChildId(kTabs[i])) showPage(kPages[i]);
  // Any click in the dialog drops the delayed switch, so it cannot later replace the page the
  // player chose. The caller gets the dialog's own id, not the child's.
  m_pendingSwitch.cancel();
  return m_id;
}
