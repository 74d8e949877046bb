/*
 * Builds the end-of-battle dialog from its XML layout and acts on its buttons. The constructor
 * creates the widgets, setResult() puts in score and stars, and fillFriendsList() fills the list
 * with the event manager's leaderboard. update() turns the pressed button into a resume call, a
 * share or a close, and its return value tells the owner whether the dialog is done. Without a
 * layout nothing is built, and the widget pointers are what the later methods check.
 */
#include "Social/tournament/cTournamentOver.h"

#include <memory>
#include <utility>
#include <vector>

#include "Engine/ValueParsing.h"
#include "Engine/iStringManager.h"
#include "Engine/iXML.h"
#include "Gui/scroll/guiList.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/cFriend.h"
#include "Social/SocialPages.h"
#include "Social/WideToUtf8.h"
#include "Social/tournament/cTournamentEventManager.h"
#include "TournamentHelpers.h"
#include "Widgets/XmlDocument.h"

namespace {

// If set, it makes the rows of the friends list in place of cFriend.
cTournamentOver::RowMaker g_rowMaker;

// The translated "body" of the element's "message" child; empty without one.
std::wstring shareMessage(Engine::iXML* button) {
  Engine::iXML* message = nullptr;
  if (!button->getChild("message", message)) return std::wstring();
  const std::wstring& body = message->getAttribute("body");
  if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
    return strings->translate(body);
  return body;
}

}  // namespace

void cTournamentOver::setRowMaker(RowMaker maker) { g_rowMaker = std::move(maker); }

cTournamentOver::cTournamentOver() {
  m_layoutFile = kLayoutFile;
  m_layout = adoptXml(openLayout(kLayoutFile));
  if (m_layout) build();
}

cTournamentOver::~cTournamentOver() = default;

// Tags the widget with its element name, adds it to the dialog and hands it back, so build() can
// create and keep it in one expression. The casts there hold because each widget was created with
// that very type.
guiObject* cTournamentOver::addNamed(guiObject* widget, const char* element) {
  addGuiObject(tag(widget, element));
  return widget;
}

// The list and the share buttons are created only if the layout has their element, while the texts
// and the resume button are created in any case. A missing list therefore shows later as a null
// m_list.
void cTournamentOver::build() {
  Engine::iXML* layout = m_layout.get();
  load(layout);
  Engine::iXML* node = nullptr;
  if (m_layout->getChild("list", node))
    m_list = static_cast<guiList*>(addNamed(new guiList(kListId, node), "list"));
  // The settings must be read before the widgets below, which show the price, lives and strikes.
  // Without this element the members keep their earlier values.
  if (m_layout->getChild("resume_survival_settings", node)) {
    Engine::parseIntW(m_price, node->getAttribute("price"));
    Engine::parseIntW(m_lifes, node->getAttribute("lifes"));
    Engine::parseIntW(m_securityStrikes, node->getAttribute("security_strike"));
  }
  if (m_layout->getChild("btnfacebook", node)) {
    addNamed(new guiButtonEx(kSocialShareId, layout, "btnfacebook"), "btnfacebook");
    m_socialMessage = shareMessage(node);
  }
  if (m_layout->getChild("btntwitter", node)) {
    addNamed(new guiButtonEx(kMicroblogShareId, layout, "btntwitter"), "btntwitter");
    m_microblogMessage = shareMessage(node);
  }
  m_scoreText = static_cast<guiText*>(addNamed(new guiText(kScoreId, layout, "score"), "score"));
  m_starsText = static_cast<guiText*>(addNamed(new guiText(kStarsId, layout, "stars"), "stars"));
  auto* life = static_cast<guiText*>(addNamed(new guiText(kLifeId, layout, "life"), "life"));
  auto* strikes = static_cast<guiText*>(
      addNamed(new guiText(kSecurityStrikeId, layout, "security_strike"), "security_strike"));
  auto* resume = static_cast<guiButtonEx*>(
      addNamed(new guiButtonEx(kResumeId, layout, "btnresume"), "btnresume"));
  // A text without its element has no font: it is left alone.
  if (m_layout->getChild("life", node)) life->setText(std::to_wstring(m_lifes));
  if (m_layout->getChild("security_strike", node))
    strikes->setText(std::to_wstring(m_securityStrikes));
  resume->setCaptionText(std::to_wstring(m_price), 0);
}

// The numbers are kept even if no text can show them, because the share messages use the score.
// The text pointer is tested before the layout: it is set only by build(), which needs a layout.
void cTournamentOver::setResult(const Result& result) {
  m_score = result.score;
  m_stars = result.stars;
  Engine::iXML* node = nullptr;
  if (m_scoreText && m_layout->getChild("score", node))
    m_scoreText->setText(std::to_wstring(m_score));
  if (m_starsText && m_layout->getChild("stars", node))
    m_starsText->setText(std::to_wstring(m_stars));
}

// The data pointer is handed back to the handler unchanged, so it must stay valid until the button
// is pressed. Without a handler, resume simply ends the dialog.
void cTournamentOver::setResumeHandler(ButtonHandler handler, void* data) {
  m_resumeHandler = handler;
  m_resumeHandlerData = data;
}

void cTournamentOver::show(bool shown) { m_isShown = shown; }

std::string cTournamentOver::socialShareText() const {
  std::string out;
  return wideToUtf8(fillPlaceholders(m_socialMessage, {{L"%d", std::to_wstring(m_score)}}), &out);
}

std::string cTournamentOver::microblogShareText() const {
  std::string out;
  return wideToUtf8(fillPlaceholders(m_microblogMessage, {{L"%d", std::to_wstring(m_score)}}),
                    &out);
}

bool cTournamentOver::update(float dt) {
  // This local copy keeps the flag readable even if the dialog is deleted inside
  // cDialog::update(). No member may be touched after that call until the flag has been checked.
  const std::shared_ptr<bool> alive = m_alive;
  if (!cDialog::update(dt)) return false;
  if (!*alive) return true;  // a button handler deleted the dialog
  switch (m_pressedId) {
    case kResumeId:
      // The handler is called last and no member is used after it, so it may delete the dialog.
      // Hiding the dialog is left to the handler, unlike in the default case.
      if (m_resumeHandler) m_resumeHandler(m_resumeHandlerData);
      return true;
    // Sharing returns false, so the dialog stays open and the player can still share elsewhere or
    // resume.
    case kSocialShareId:
      shareOnSocialNetwork(socialShareText().c_str(), nullptr);
      return false;
    case kMicroblogShareId:
      shareOnMicroblog(microblogShareText().c_str(), nullptr);
      return false;
    default:
      show(false);
      return true;
  }
}

// Can be called again at any time: the old rows are cleared first, so none appear twice. Without a
// manager the list stays empty.
void cTournamentOver::fillFriendsList() {
  if (!m_list) return;
  Engine::iXML* rowTemplate = nullptr;
  m_layout->getChild("friend", rowTemplate);
  m_list->clearItems();
  cTournamentEventManager* manager = cTournamentEventManager::getInstance();
  if (!manager) return;
  std::vector<tournamentFriendEntry> board;
  std::string playerId;
  manager->getLeaderboard(board, playerId);
  for (const tournamentFriendEntry& entry : board) {
    // The number comes from the rows already in the list, so an entry that yields no row leaves no
    // gap. The place on the leaderboard is passed separately.
    const int number = m_list->getItemCount() + 1;
    const bool isPlayer = entry.user.id == playerId;
    guiObject* row = nullptr;
    // A row maker is called even if the layout has no "friend" template and must cope with null;
    // the built-in row needs the template.
    if (g_rowMaker) {
      row = g_rowMaker(number, rowTemplate, entry.user, entry.score, isPlayer, entry.place);
    } else if (rowTemplate) {
      auto* friendRow = new cFriend(number, rowTemplate, entry.user, entry.score, isPlayer);
      friendRow->setPlace(entry.place);
      row = friendRow;
    }
    if (row) m_list->addItem(row);
  }
}
