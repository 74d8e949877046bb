/*
 * Puts a panel of upgrade, repair, sell and respawn buttons beside the chosen tower and draws its
 * range circle. setTower() picks the buttons that suit the tower's state and keeps the possible
 * upgrades as bits in m_upgradeLayout. update() returns the id of the pressed button and leaves
 * acting on it to the caller. handleButtons() turns the bits into visible buttons, refreshes the
 * prices and also places and draws the panel. The place starts from the tower's screen position,
 * is held inside the margins by panelOrigin() and then moved off the other controls by
 * clearOfControls().
 */
#include "Battle/hud/cTowerInfo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Battle/cGame.h"
#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/towers/cTowerBase.h"
#include "Battle/towers/cTowersManager.h"
#include "Engine/DXColor.h"
#include "Engine/ValueParsing.h"
#include "Engine/cRect.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Progress/cPerks.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cSupplyButtonWithCounter.h"
#include "Widgets/cToolTip.h"
#include "Widgets/cToolTipBack.h"
#include "Widgets/cUpgradeButton.h"

namespace {

// Layout children of the buttons: variant 0 and 1 of upgrade positions 1..5.
const char* const kUpgradeNodes[cTowerInfo::kVariants][cTowerInfo::kPositions] = {
    {"btnupgrade_l", "btnupgrade_c", "btnupgrade_c", "btnupgrade_c", "btnupgrade_r"},
    {"btnupgrade_l_st", "btnupgrade_c_st", "btnupgrade_up", "btnupgrade_c_st", "btnupgrade_r_st"}};

bool qualifies(const cNode* child) { return child && child->getMaxSublevel() > 0; }

bool inManagement() {
  const cGameState* state = cGameState::getInstance();
  return state && state->m_heroManagement;
}

template <class Button>
Button* tagged(Button* button, const char* element) {
  button->m_layoutFile = cTowerInfo::kLayoutPath;
  button->m_layoutElement = element;
  return button;
}

}  // namespace

cTowerInfo::cTowerInfo(cWorld* world, cPanZoom* camera) : m_world(world), m_camera(camera) {
  // The margins in order are left, right, top and bottom, as panelOrigin() reads them; zeros hold
  // when the layout cannot be opened.
  m_borderDelta.fill(0.0f);
  const XmlHandle layout = adoptXml(openLayout(kLayoutPath));
  if (!layout) return;
  m_borderDelta.parse(layout->getAttribute("border_delta"));
  Engine::iXML* range = nullptr;
  if (layout->getChild("range", range) && range) {
    m_rangeSprite = std::make_unique<gfxSprite>(range);
    Engine::parseFloatW(m_diameter, range->getAttribute("diameter"));
    DXColor good(1.0f, 1.0f, 1.0f, 1.0f);
    Engine::parseColorW(good, range->getAttribute("color_good"));
    // Starts as the good colour already parsed, so these steps keep their order.
    DXColor wrong = good;
    Engine::parseColorW(wrong, range->getAttribute("color_wrong"));
    m_colorGood = good.toD3DColor();
    m_colorWrong = wrong.toD3DColor();
  }
  m_gui = std::make_unique<guiManager>();
  Engine::iXML* gui = nullptr;
  if (layout->getChild("gui", gui) && gui) {
    for (int variant = 0; variant < kVariants; ++variant)
      for (int p = 0; p < kPositions; ++p) {
        const char* name = kUpgradeNodes[variant][p];
        // Both variants of a position share the id p + 1, so update() reports the position, 1 to
        // 5, whichever variant was pressed. The array is indexed by position first, the name table
        // by variant first.
        m_upgradeButtons[p][variant] = tagged(new cUpgradeButton(p + 1, gui, name), name);
        m_gui->addObject(m_upgradeButtons[p][variant]);
      }
    m_repairButton = tagged(new cPriceButton(kRepair, gui, "btnrepair"), "btnrepair");
    m_gui->addObject(m_repairButton);
    m_sellButton = tagged(new cPriceButton(kSell, gui, "btnsell"), "btnsell");
    m_gui->addObject(m_sellButton);
    m_respawnButton = tagged(new cSupplyButtonWithCounter(kRespawn, gui, "btnresp"), "btnresp");
    m_gui->addObject(m_respawnButton);
    m_levelUpMaxButton = tagged(new cSupplyButtonWithCounter(kLevelUpMax, gui, "btn_level_up_max"),
                                "btn_level_up_max");
    m_gui->addObject(m_levelUpMaxButton);
  }
  Engine::iXML* note = nullptr;
  if (layout->getChild("none_left", note) && note) loadNoneLeft(note);
}

void cTowerInfo::loadNoneLeft(Engine::iXML* node) {
  m_noneLeft = std::make_unique<cToolTipBack>(0, node);
  m_noneLeftText = node->getAttribute("text");
  Engine::parseFloatW(m_noneLeftWidth, node->getAttribute("width"));
  Engine::parseFloatW(m_noneLeftSeconds, node->getAttribute("seconds"));
}

void cTowerInfo::showNoneLeft() {
  if (!m_noneLeft || !m_respawnButton || !m_respawnButton->m_visible) return;
  // A further call restarts the time; a layout value of zero or less gives 3 seconds.
  m_noneLeftTimer = m_noneLeftSeconds > 0.0f ? m_noneLeftSeconds : 3.0f;
}

bool cTowerInfo::isNoneLeftShown() const { return m_noneLeft && m_noneLeftTimer > 0.0f; }

// Uses m_noneLeft and m_respawnButton untested; handleButtons() has checked both before the call.
void cTowerInfo::placeNoneLeft() {
  // Beside the button and its tag, over none of the panel's other buttons,
  // placed every frame since the panel follows the camera.
  ToolTipTarget around;
  around.target = ToolTipTarget::screenRectOf(m_respawnButton);
  for (guiObject* button : m_gui->getObjects())
    if (button != m_respawnButton) around.keep(button);
  m_noneLeft->placeAround(around.target, around.keepClear, m_noneLeftWidth);
  // The text goes to the variant the placement chose.
  m_noneLeft->setText(m_noneLeftText);
}

// Defaulted here, where the includes make the types complete, because unique_ptr needs the full
// type to delete what it holds.
cTowerInfo::~cTowerInfo() = default;

cUpgradeButton* cTowerInfo::getUpgradeButton(int position, int variant) const {
  // Positions count from 1 and variants from 0: position 3, variant 1 is m_upgradeButtons[2][1],
  // built from btnupgrade_up.
  if (position < 1 || position > kPositions || variant < 0 || variant >= kVariants) return nullptr;
  return m_upgradeButtons[position - 1][variant];
}

void cTowerInfo::hideUpgradeButtons() {
  for (auto& position : m_upgradeButtons)
    for (cUpgradeButton* button : position)
      if (button) button->m_visible = false;
}

// Only sets bits, so the caller clears m_upgradeLayout first; if it stays 0 there is no upgrade to
// offer.
void cTowerInfo::chooseLayout() {
  cNode* node = m_tower->getNode();
  if (!node) return;
  // While the node has sublevels left the only step is the next one; branches come up after the
  // last.
  if (static_cast<int>(m_tower->getLevel()) < node->getLastSublevel()) {
    if (node->getMaxSublevel() > 0) m_upgradeLayout = kNextStep;
    return;
  }
  // A branch of zero or more is already fixed for this depth and leaves a single step; a negative
  // one leaves the choice open.
  const int fixed = m_tower->getHeroProperties().getBranch(static_cast<unsigned>(node->getDepth()));
  if (fixed >= 0) {
    if (qualifies(node->getChild(static_cast<unsigned>(fixed)))) m_upgradeLayout = kNextStep;
    return;
  }
  const bool first = qualifies(node->getChild(0));
  const bool second = qualifies(node->getChild(1));
  // Two open branches take the outer positions 1 and 5. A lone one sits next to the centre, branch
  // 0 at position 2 and branch 1 at position 4.
  if (first && second)
    m_upgradeLayout = kBothLeft | kBothRight;
  else if (first)
    m_upgradeLayout = kOnlyBranch0;
  else if (second)
    m_upgradeLayout = kOnlyBranch1;
}

void cTowerInfo::setTower(cTowerBase* tower) {
  // The balloon spoke of the tower it was about.
  if (tower != m_tower) m_noneLeftTimer = 0.0f;
  m_tower = tower;
  m_upgradeLayout = 0;
  // The buttons keep their visibility here, but update() and handleButtons() return early without
  // a tower.
  if (!tower) return;
  // The click that chose the tower goes nowhere else.
  markPointerButtonHandled(0);
  hideUpgradeButtons();
  const auto show = [](guiObject* button, bool visible) {
    if (button) button->m_visible = visible;
  };
  // A destroyed tower offers respawn alone, and m_upgradeLayout stays 0.
  if (tower->getHealthPercent() <= 0) {
    show(m_repairButton, false);
    show(m_sellButton, false);
    show(m_levelUpMaxButton, false);
    show(m_respawnButton, true);
    return;
  }
  show(m_levelUpMaxButton, false);
  chooseLayout();
  show(m_repairButton, true);
  show(m_sellButton, true);
  show(m_respawnButton, false);
}

int cTowerInfo::update(float dt, bool* over) {
  if (over) *over = false;
  if (!m_tower || !m_gui) return 0;
  if (m_noneLeftTimer > 0.0f) m_noneLeftTimer = std::max(0.0f, m_noneLeftTimer - dt);
  const int pressed = m_gui->update(dt, over);
  // The tower has fallen while its panel was open. A visible sell button shows that the panel
  // still has the set for a living tower; setTower() hides it, so this switch happens once. The
  // press read above is still returned.
  if (m_tower->getHealthPercent() <= 0 && m_sellButton && m_sellButton->m_visible)
    setTower(m_tower);
  if (pressed != 0) markPointerButtonHandled(0);
  return pressed;
}

void cTowerInfo::setupUpgradeButton(int branch, int position, int variant) {
  cUpgradeButton* button = m_tower ? getUpgradeButton(position, variant) : nullptr;
  if (!button) return;
  cNode* node = m_tower->getNode();
  // A negative branch means the next sublevel of the tower's own node, not a child.
  cNode* target = branch < 0 || !node ? node : node->getChild(static_cast<unsigned>(branch));
  if (variant == 0 && target)
    if (const cPerks* perks = cPerks::getInstance())
      button->setIcon(
          perks->getGameIcon(target->getIconName().c_str(), m_tower->getHeroProperties().m_world));
  const int price = m_tower->getUpgradePrice(branch);
  button->setPriceHidden(false);
  button->setPrice(price);
  if (const cGameState* state = cGameState::getInstance())
    button->m_enabled = state->m_money >= price;
}

void cTowerInfo::handleButtons() {
  if (!m_tower || !m_gui || inManagement()) return;
  const bool ready = m_tower->isReadyToUpgrade();
  const int variant = ready ? 0 : 1;
  if (m_tower->getHealthPercent() > 0) {
    if (!m_tower->canUpgrade()) {
      hideUpgradeButtons();
    } else {
      for (auto& position : m_upgradeButtons)
        if (position[1 - variant]) position[1 - variant]->m_visible = false;
      if (ready || m_tower->isLevelUpToMaxPending()) {
        const cNode* node = m_tower->getNode();
        // Mirrors the two cases in which chooseLayout() sets kNextStep: -1 while sublevels are
        // left in the node, otherwise the branch fixed for its depth.
        const int centreBranch =
            node && static_cast<int>(m_tower->getLevel()) < node->getLastSublevel()
                ? -1
                : m_tower->getHeroProperties().getBranch(
                      static_cast<unsigned>(node ? node->getDepth() : 0));
        // Ties each layout bit to its button: branch 0 uses positions 1 and 2, branch 1 uses 4 and
        // 5, and the single next step stands at 3.
        const struct {
          unsigned bit;
          int position, variant, branch;
        } steps[] = {{kBothLeft, 1, 0, 0},
                     {kOnlyBranch0, 2, variant, 0},
                     {kNextStep, 3, variant, centreBranch},
                     {kBothRight, 5, 0, 1},
                     {kOnlyBranch1, 4, variant, 1}};
        for (const auto& step : steps) {
          if (!(m_upgradeLayout & step.bit)) continue;
          if (cUpgradeButton* button = getUpgradeButton(step.position, step.variant))
            button->m_visible = true;
          setupUpgradeButton(step.branch, step.position, step.variant);
        }
      }
    }
  }
  const cGameState* state = cGameState::getInstance();
  const int repairCost = m_tower->getRepairCost();
  if (m_repairButton) {
    m_repairButton->setPrice(repairCost);
    // Any money at all enables repair, while an upgrade needs its full price: with 5 in hand and a
    // cost of 40, repair is enabled. A cost of 0 disables it.
    m_repairButton->m_enabled = state && state->m_money > 0 && repairCost > 0;
  }
  if (m_sellButton) m_sellButton->setPrice(m_tower->getSellPrice());
  if (m_respawnButton) {
    m_respawnButton->updateCounter(kResurrectionsKey);
    m_respawnButton->setSpent(!cTowersManager::resurrectionAvailable());
  }
  if (m_levelUpMaxButton) m_levelUpMaxButton->updateCounter(kLevelUpToMaxKey);
  // A copy, since worldToScreen() changes its argument in place and the tower must not move.
  Engine::cVector2 at = m_tower->getPosition();
  if (m_camera) m_camera->worldToScreen(at);
  m_gui->setOriginAll(panelOrigin(at));
  m_gui->draw();
  if (isNoneLeftShown() && m_respawnButton && m_respawnButton->m_visible) {
    placeNoneLeft();
    m_noneLeft->draw();
  }
}

// Holds the panel's origin inside the margins. On a screen 800 wide with 60 on both sides, x 10
// becomes 60 and 790 becomes 740; at a width of 100 the left bound gives 60, then the right one
// pulls it to 40.
Engine::cVector2 cTowerInfo::panelOrigin(Engine::cVector2 at) const {
  const float width = static_cast<float>(gfxRenderer::screenWidth());
  const float height = static_cast<float>(gfxRenderer::screenHeight());
  // Each bound in turn: where the margins cross, the far one wins.
  at.x = std::min(std::max(at.x, m_borderDelta[0]), width - m_borderDelta[1]);
  at.y = std::min(std::max(at.y, m_borderDelta[2]), height - m_borderDelta[3]);
  return clearOfControls(at);
}

Engine::cVector2 cTowerInfo::clearOfControls(const Engine::cVector2& at) const {
  cGame* battle = getGame();
  if (!battle || !m_gui) return at;
  // Every button the panel may show, shown now or not: the panel keeps its
  // place when an upgrade comes up, and a lesson that keeps the panel's
  // buttons in view finds them where they open.
  std::vector<cRect> panel;
  for (guiObject* button : m_gui->getObjects()) {
    // Measured as if the panel stood at this point, so the shift found later can simply be added
    // to it.
    const cRect r = ToolTipTarget::screenRectAt(button, at);
    if (r.getWidth() > 0.0f && r.getHeight() > 0.0f) panel.push_back(r);
  }
  // The battle's buttons (not drawn in the hero phase), the counters and the
  // towers bar with the hero deck where it stands once shown: where a tower
  // let go is taken back too.
  std::vector<cRect> controls = battle->controlRects();
  if (panel.empty() || controls.empty()) return at;
  // The search is skipped while the point, the panel's rectangles and the controls are all
  // unchanged; a change in one of them starts it again.
  if (m_placement.valid && !m_placement.at.differs(at) && m_placement.panel == panel &&
      m_placement.controls == controls)
    return m_placement.origin;
  // The controls are passed by value and widened inside the search. The cache below must keep them
  // as they came from the battle, or the comparison above would not match on the next call.
  const Engine::cVector2 origin = at + nearestClearShift(panel, controls);
  m_placement = {true, at, std::move(panel), std::move(controls), origin};
  return m_placement.origin;
}

Engine::cVector2 cTowerInfo::nearestClearShift(const std::vector<cRect>& panel,
                                               std::vector<cRect> controls) {
  const float width = static_cast<float>(gfxRenderer::screenWidth());
  const float height = static_cast<float>(gfxRenderer::screenHeight());
  // A few pixels between a price tag and an arrow or a card.
  constexpr float kGap = 4.0f;
  for (cRect& c : controls) {
    c.left -= kGap;
    c.top -= kGap;
    c.right += kGap;
    c.bottom += kGap;
  }
  // Tells whether the whole panel, moved by this shift, is on the screen, with half a pixel of
  // tolerance, and off each control. The comparisons are strict, so rectangles that only touch are
  // clear: a control ending at 100 is widened to 104, and a button whose left edge lands on 104
  // passes.
  const auto fits = [&](float dx, float dy) {
    for (const cRect& r : panel) {
      const float l = r.left + dx, t = r.top + dy, rr = r.right + dx, b = r.bottom + dy;
      if (l < -0.5f || t < -0.5f || rr > width + 0.5f || b > height + 0.5f) return false;
      for (const cRect& c : controls)
        if (l < c.right && rr > c.left && t < c.bottom && b > c.top) return false;
    }
    return true;
  };
  // The shifts that bring a button's edge to an edge of a control or of the
  // screen: the nearest place clear of them all is among these.
  std::vector<float> xs{0.0f}, ys{0.0f};
  // For a button from 90 to 130 and a widened control from 60 to 104, the candidates are 60 - 130
  // = -70, which puts it to the left, and 104 - 90 = 14, to the right.
  for (const cRect& r : panel) {
    xs.insert(xs.end(), {-r.left, width - r.right});
    ys.insert(ys.end(), {-r.top, height - r.bottom});
    for (const cRect& c : controls) {
      xs.insert(xs.end(), {c.left - r.right, c.right - r.left});
      ys.insert(ys.end(), {c.top - r.bottom, c.bottom - r.top});
    }
  }
  const auto nearestFirst = [](std::vector<float>& v) {
    std::sort(v.begin(), v.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    // Drops only equal neighbours. Values such as 5 and -5 tie in the sort, so a repeat may
    // survive between them and costs no more than a second test.
    v.erase(std::unique(v.begin(), v.end()), v.end());
  };
  nearestFirst(xs);
  nearestFirst(ys);
  // Straight up or down, or sideways, the nearest first: the panel stays in
  // line with its tower where it can.
  std::size_t i = 0, j = 0;
  while (i < xs.size() || j < ys.size()) {
    // Merges the two sorted lists by distance, and a tie goes to the vertical move. Both begin
    // with 0, so staying in place is tried first.
    const bool sideways = j >= ys.size() || (i < xs.size() && std::fabs(xs[i]) < std::fabs(ys[j]));
    if (sideways ? fits(xs[i], 0.0f) : fits(0.0f, ys[j]))
      return sideways ? Engine::cVector2(xs[i], 0.0f) : Engine::cVector2(0.0f, ys[j]);
    sideways ? ++i : ++j;
  }
  // Else both ways at once, the nearest first; with no room anywhere the
  // panel stays at its tower.
  std::vector<Engine::cVector2> both;
  // Pairs with a zero are left out, having been tried above as straight moves.
  for (float x : xs)
    for (float y : ys)
      if (x != 0.0f && y != 0.0f) both.emplace_back(x, y);
  std::sort(both.begin(), both.end(), [](const Engine::cVector2& a, const Engine::cVector2& b) {
    return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y;
  });
  for (const Engine::cVector2& d : both)
    if (fits(d.x, d.y)) return d;
  return Engine::cVector2(0.0f, 0.0f);
}

std::uint32_t cTowerInfo::rangeColor() const {
  if (!m_tower || inManagement()) return m_colorGood;
  const Engine::cVector2& at = m_tower->getPosition();
  // Without a world the room is 0, so a tower with any platform size above that gets the wrong
  // colour.
  const std::uint32_t room = m_world ? m_world->isBuildable(at) : 0u;
  if (m_tower->getPlatformSize() > room) return m_colorWrong;
  if (cTowersManager* towers = cTowersManager::getInstance())
    if (!towers->isPlaceFree(at, m_tower)) return m_colorWrong;
  return m_colorGood;
}

void cTowerInfo::updateRangeCircle() {
  // Written as a negated test so that a diameter of zero, a negative one or a NaN all stop before
  // the division below.
  if (!m_tower || !m_rangeSprite || !(m_diameter > 0.0f)) return;
  const cNode* node = m_tower->getNode();
  const float radius = node ? node->getAttackRadius(m_tower->getLevel()) : 0.0f;
  // The sprite is scaled from its own diameter to twice the radius: radius 150 with a diameter of
  // 200 gives 1.5. A tower without a node gets scale 0.
  const float scale = radius * 2.0f / m_diameter;
  m_rangeSprite->setColor(rangeColor());
  m_rangeSprite->drawTransformed(m_tower->getPosition(), 0.0f, scale, scale);
}

void cTowerInfo::setRepairGlow(bool on) {
  if (m_repairButton) m_repairButton->setGlowEnabled(on);
}

// Reaches variant 0 alone, the buttons used when the tower is ready to upgrade; those of variant 1
// are left as they are.
void cTowerInfo::setUpgradeGlow(bool on) {
  for (auto& position : m_upgradeButtons)
    if (position[0]) position[0]->setGlowEnabled(on);
}
