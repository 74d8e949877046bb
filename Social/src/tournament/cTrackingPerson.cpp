/*
 * Shows the tournament participant the player is trying to pass during play, with avatar, the
 * player's own score and a progress bar. startTracking() copies the score table and picks the
 * target; setPlayerScore() then moves the target up the table as the score grows and redraws the
 * bar. startTracking() must come first, since scores are ignored while the table is empty. The
 * table is expected to run from the best score down, so a smaller index means a stronger rival.
 */
#include "Social/tournament/cTrackingPerson.h"

#include <string>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxWebSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Social/tournament/cTournamentEventManager.h"

namespace {

// Places a drawable by the panel's offset plus its own layout position.
void place(gfxObject* drawable, const Engine::cVector2& offset) {
  // Adds to the position the drawable already has, so it must run just once for each drawable.
  drawable->setPosition(offset + *drawable->getPosition());
}

}  // namespace

cTrackingPerson::cTrackingPerson(Engine::iXML* parent, const char* childName) {
  Engine::iXML* node = nullptr;
  // Without the element no drawable is created, and the other methods check for that before they
  // use one.
  if (!parent || !parent->getChild(childName, node)) return;
  int anchor = 0;
  Engine::parseIntW(anchor, node->getAttribute("anchor"));
  Engine::parseVector2W(m_position, node->getAttribute("position"));
  m_avatar = new gfxWebSprite(node, "avatar_person");
  m_avatarFrame = new gfxSprite(node, "avatar_frame");
  m_scoreText = new gfxFont(node, "player_score");
  m_progressBackground = new gfxSprite(node, "progress_bar_background");
  m_progressOverlay = new gfxSprite(node, "progress_bar_overlay");
  for (gfxObject* drawable : {static_cast<gfxObject*>(m_avatar),
                              static_cast<gfxObject*>(m_avatarFrame),
                              static_cast<gfxObject*>(m_scoreText),
                              static_cast<gfxObject*>(m_progressBackground)}) {
    place(drawable, m_position);
    drawable->setAnchor(anchor);
  }
  place(m_progressOverlay, m_position);
  // The full rectangle is kept because the bar is later shortened from it. Measuring the current
  // overlay instead would shrink an already shortened bar.
  m_progressOverlay->getTextureRect(&m_fullOverlayRect);
  m_progressOverlay->setAnchor(anchor);
}

cTrackingPerson::~cTrackingPerson() {
  delete m_scoreText;
  delete m_progressBackground;
  delete m_progressOverlay;
  delete m_avatar;
  delete m_avatarFrame;
}

void cTrackingPerson::draw() {
  if (!isBuilt()) return;
  // Drawn from back to front: the overlay covers its background, and the frame comes last so that
  // it lies over the avatar.
  m_progressBackground->draw();
  m_progressOverlay->draw();
  m_avatar->drawAt(*m_avatar->getPosition());
  m_scoreText->draw();
  m_avatarFrame->draw();
}

void cTrackingPerson::setAvatarUrl(const std::string& url) {
  if (m_avatar) m_avatar->setUrl(url);
}

// The index must lie within the table; callers check this, as there is no test here.
void cTrackingPerson::chase(int index) {
  const cTournamentEventManager* manager = cTournamentEventManager::getInstance();
  setAvatarUrl(manager ? manager->getAvatarUrl(m_scoreTable[index].id) : std::string());
  m_targetScore = m_scoreTable[index].score;
}

void cTrackingPerson::startTracking() {
  m_scoreTable.clear();
  m_playerId.clear();
  m_targetIndex = 0;
  if (const cTournamentEventManager* manager = cTournamentEventManager::getInstance())
    manager->getScoreTable(m_scoreTable, m_targetIndex, m_playerId);
  // The participant just above the player; the first chases its own entry.
  if (m_targetIndex != 0) --m_targetIndex;
  if (!m_scoreTable.empty()) {
    chase(m_targetIndex);
  } else {
    setAvatarUrl(std::string());
    m_targetScore = 0;
  }
  m_playerScore = 0;
  if (!isBuilt()) return;
  cRect empty = m_fullOverlayRect;
  empty.right = 0.0f;  // x, y, width, height: no width
  m_progressOverlay->setTextureRect(empty);
  m_scoreText->setText(L"0");
}

void cTrackingPerson::setPlayerScore(int score) {
  if (score == m_playerScore || m_scoreTable.empty() || !isBuilt()) return;
  // -1 means that everybody has been passed. With scores 900, 700 and 500 and the target at 500, a
  // score of 750 moves the target to 900. An equal score does not pass: 900 keeps that target with
  // a full bar. 950 leads to -1 and the player's own avatar. The index is tested first in the
  // loop, so the table is never read at -1.
  if (m_targetIndex != -1 && score > m_targetScore) {
    while (m_targetIndex >= 0 && score > m_scoreTable[m_targetIndex].score) --m_targetIndex;
    if (m_targetIndex >= 0) {
      chase(m_targetIndex);
    } else {
      const cTournamentEventManager* manager = cTournamentEventManager::getInstance();
      setAvatarUrl(manager ? manager->getAvatarUrl(m_playerId) : std::string());
    }
  }
  m_playerScore = score;
  m_scoreText->setText(std::to_wstring(score).c_str());
  showBar();
}

void cTrackingPerson::showBar() {
  // 300 points against a target of 400 fill 0.75 of the bar, so a full width of 80 becomes 60. A
  // target of 0 counts as reached, which also avoids dividing by zero. Once everybody is passed
  // the old target score remains, and the limit of 1 keeps the bar full.
  float filled = m_targetScore != 0 ? float(m_playerScore) / float(m_targetScore) : 1.0f;
  if (filled > 1.0f || m_targetScore == 0) filled = 1.0f;
  if (filled < 0.0f) filled = 0.0f;
  cRect bar = m_fullOverlayRect;
  bar.right = m_fullOverlayRect.right * filled;
  m_progressOverlay->setTextureRect(bar);
}
