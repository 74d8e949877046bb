/*
 * Draws one row of a score table: avatar and frame first, then the widgets in m_widgets, the list
 * that is drawn and moved together. The constructor builds the parts from the layout, but the
 * place, prize and award join the list through setPlace and setAward. A part outside the list
 * still belongs to the row, so list membership also decides who deletes it.
 */
#include "Menus/selection/cFriend.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxWebSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiText.h"

namespace {

bool hasChild(Engine::iXML* layout, const char* name) {
  Engine::iXML* child = nullptr;
  return layout && layout->getChild(name, child);
}

// Scales a text's font and places the text, for the player's own row.
void placePlayerText(guiText* text, float scale, const Engine::cVector2& position) {
  if (gfxFont* font = text->getFont()) font->setMultiplier(scale);
  text->setPosition(position);
}

}  // namespace

// The user record is moved into m_user, so the body has to read m_user and not the emptied
// parameter.
cFriend::cFriend(std::int32_t id, Engine::iXML* layout, socialUserRecord user, int score,
                 bool isPlayer)
    : guiObject(id), m_score(score), m_user(std::move(user)), m_isPlayer(isPlayer) {
  // A row in a dialog of its own is drawn at its element's depth.
  if (layout) Engine::parseFloatW(m_depth, layout->getAttribute("deep"));
  m_avatar = new gfxWebSprite(layout, "avatar");
  m_avatarFrame = new gfxSprite(layout, "avatar_frame");
  if (hasChild(layout, "prize_place")) {
    m_prizeImage = new guiImage(0, layout, "prize_place");
    m_prizeSprite = m_prizeImage->getSprite();
    // Keeps the first cell's rectangle as loaded, so that setPlace can work out each cell from it
    // instead of shifting one that was shifted before.
    if (m_prizeSprite) m_prizeSprite->getTextureRect(&m_prizeRect);
  }
  m_nameText = new guiText(0, layout, "user_name");
  m_scoreText = new guiText(0, layout, "score");
  m_placeText = new guiText(0, layout, "place");
  // Texts without their element have no font and must not be set.
  if (m_nameText->getFont()) m_nameText->setText(Engine::utf8StringToWide(m_user.name));
  if (m_scoreText->getFont()) m_scoreText->setText(std::to_wstring(m_score));
  if (hasChild(layout, "award")) m_awardText = new guiText(0, layout, "award");
  if (m_isPlayer && layout) {
    float textScale = 1.0f;
    Engine::parseFloatW(textScale, layout->getAttribute("scale_player"));
    Engine::cVector2 namePosition(0.0f, 0.0f), scorePosition(0.0f, 0.0f);
    Engine::parseVector2W(namePosition, layout->getAttribute("player_name_position"));
    Engine::parseVector2W(scorePosition, layout->getAttribute("player_score_position"));
    placePlayerText(m_nameText, textScale, namePosition);
    placePlayerText(m_scoreText, textScale, scorePosition);
    Engine::parseFloatW(m_avatarScale, layout->getAttribute("scale_avatar"));
    // The frame takes the avatar's scale so that it still fits around the picture.
    m_frameScale = m_avatarScale;
  }
  // The place, prize and award are left out here, so they stay undrawn until their setters add
  // them.
  m_widgets = {m_nameText, m_scoreText};
  if (!m_user.avatar.empty()) m_avatar->setUrl(m_user.avatar);
}

// Each widget must be deleted exactly once: the loop frees those in the list, and the lines before
// it free those outside. With place 2 shown as a prize picture, m_prizeImage goes in the loop and
// m_placeText by its own test. m_prizeSprite was obtained from the image and is not deleted here.
cFriend::~cFriend() {
  delete m_avatar;
  delete m_avatarFrame;
  if (!m_awardShown) delete m_awardText;
  if (!isDrawn(m_placeText)) delete m_placeText;
  if (m_prizeImage && !isDrawn(m_prizeImage)) delete m_prizeImage;
  for (guiObject* widget : m_widgets) delete widget;
}

bool cFriend::isDrawn(const guiObject* widget) const {
  return std::find(m_widgets.begin(), m_widgets.end(), widget) != m_widgets.end();
}

void cFriend::draw() {
  // Avatar and frame share this point, the sum of the avatar's layout position, the origin and the
  // row's position.
  const Engine::cVector2 p = *m_avatar->getPosition() + m_origin + m_position;
  m_avatar->drawTransformed(p, 0.0f, m_avatarScale, m_avatarScale);
  m_avatarFrame->drawTransformed(p, 0.0f, m_frameScale, m_frameScale);
  for (guiObject* widget : m_widgets) widget->draw();
}

void cFriend::setOrigin(const Engine::cVector2& origin) {
  // The widgets hold the sum of origin and position, so a new origin has to be passed on through
  // setPosition.
  m_origin = origin;
  setPosition(m_position);
}

// Moves the widgets that are in the list at the time of the call; their own layout positions count
// from the origin given here.
void cFriend::setPosition(const Engine::cVector2& position) {
  m_position = position;
  for (guiObject* widget : m_widgets) widget->setOrigin(position + m_origin);
}

void cFriend::setPlace(int place) {
  if (place == m_place) return;
  m_place = place;
  // Starts from the plain number; a place from 1 to 3 with a prize sprite swaps the two roles.
  guiObject* shown = m_placeText;
  guiObject* hidden = m_prizeImage;
  if (place >= 1 && place <= 3 && m_prizeSprite) {
    cRect cell = m_prizeRect;  // x, y, width, height
    // The prize cells lie side by side, and right holds the width. With left 10 and width 40,
    // place 3 gives 10 + 2 * 40 = 90.
    cell.left += float(place - 1) * cell.right;
    m_prizeSprite->setTextureRect(cell);
    std::swap(shown, hidden);
  } else if (m_placeText->getFont()) {
    m_placeText->setText(std::to_wstring(place));
  }
  // The hidden widget leaves the list but is not deleted, so a later place can bring it back. It
  // is null when the layout has no prize element.
  if (hidden) {
    auto it = std::find(m_widgets.begin(), m_widgets.end(), hidden);
    if (it != m_widgets.end()) m_widgets.erase(it);
  }
  if (!isDrawn(shown)) m_widgets.push_back(shown);
}

void cFriend::setScore(const int& score) {
  m_score = score;
  if (m_scoreText->getFont()) m_scoreText->setText(std::to_wstring(score));
}

void cFriend::setAward(int stars) {
  // The award is added once; later calls return here, which keeps the widget from entering the
  // list, and being deleted, twice.
  if (!m_awardText || m_awardShown) return;
  if (m_awardText->getFont()) m_awardText->setText(std::to_wstring(stars));
  m_widgets.push_back(m_awardText);
  m_awardShown = true;
}
