// How a spin runs: startSpin takes one chest and gives every active arrow a
// start speed in [min, max); each update moves the arrows by their speed and
// slows them by their deceleration; the first update in which no arrow moved
// ends the spin, and each arrow, in order, wins the prize of the sector it
// points at (a second arrow on the same sector finds it empty). settle runs
// the same steps at a fixed rate to the end, for a view closed mid-spin.
#include "Shop/Roulette/cRoulette.h"

#include <algorithm>
#include <cmath>

#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/Supplies.h"
#include "Progress/cGameState.h"
#include "Shop/Roulette/cPrize.h"
#include "Widgets/XmlDocument.h"

namespace {

// Arrow settings an arrow element leaves out.
constexpr unsigned kDefaultMinSpeed = 360;
constexpr unsigned kDefaultMaxSpeed = 720;
// Degrees per second lost in a second: an arrow that starts at 540 runs for 3 seconds and turns
// about 810 degrees.
constexpr float kDefaultSlowCoof = 180.0f;
// The chest supplies ("newby_chest" .. "elite_chest").
constexpr int kFirstChestSupply = 6;
constexpr int kLastChestSupply = 9;
// The step settle runs the arrows with.
constexpr float kSettleStep = 1.0f / 60.0f;
constexpr float kPi = 3.14f;
// Where the spin button is described, for tools that find widgets by layout.
constexpr const char* kLayoutFile = "shop_extended/roulette/roulette.xml";

}  // namespace

cRoulette::cRoulette() {
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    m_xml.adopt(resources->getXML(kChestsFile));
}

cRoulette::~cRoulette() {
  // Prizes hang on the sectors, so they go first. m_activeArrows borrows its pointers from
  // m_arrows and needs no freeing.
  clearPrizes();
  for (cRouletteSector* sector : m_sectors) delete sector;
  for (cRouletteArrow* arrow : m_arrows) {
    delete arrow->m_sprite;
    delete arrow;
  }
  delete m_gui;
  delete m_image;
}

void cRoulette::load(Engine::iXML* node) {
  // Loads once: a second run would append more sectors and arrows and lose the first m_gui.
  if (!node || m_node) return;
  m_node = node;
  Engine::parseFloatW(m_distanceToSectors, node->getAttribute("distance_to_sectors"));
  Engine::parseUIntW(m_sectorsCount, node->getAttribute("sectors_count"));
  if (m_sectorsCount == 0) {
    Engine::debugPrint("(WW) cRoulette: \"sectors_count\" 0 counts as 1");
    // The count is a divisor here and in sectorAt, so it must not stay 0.
    m_sectorsCount = 1;
  }
  const float width = 360.0f / float(m_sectorsCount);
  for (unsigned i = 0; i < m_sectorsCount; ++i) {
    auto* sector = new cRouletteSector();
    sector->m_index = i;
    // The middle of the sector: with 8 sectors the width is 45, so sector 0 sits at 22.5 and
    // sector 7 at 337.5.
    sector->m_angle = width * float(i) + width * 0.5f;
    sector->m_position = Engine::cVector2(m_distanceToSectors, 0.0f);
    sector->m_position.rotate(-sector->m_angle);
    m_sectors.push_back(sector);
  }
  m_gui = new guiManager();
  auto* spin = new guiButtonEx(kSpinButtonId, node, "btnrunroulette");
  spin->m_layoutFile = kLayoutFile;
  spin->m_layoutElement = "btnrunroulette";
  m_gui->addObject(spin);

  Engine::iXML* arrows = nullptr;
  Engine::iXML* image = nullptr;
  // Sectors and the spin button are ready by now; without these two elements the wheel has no
  // arrows, and selectChest cuts its count to 0.
  if (!node->getChild("arrows", arrows) || !node->getChild("image", image)) return;
  m_image = new gfxSprite(image);
  const int wheelHalf = m_image->getDisplayedWidth() / 2;
  for (int i = 0; i < arrows->getChildCount(); ++i) {
    Engine::iXML* element = nullptr;
    Engine::iXML* picture = nullptr;
    if (!arrows->getChildAt(i, element, nullptr) || !element ||
        !element->getChild("image", picture))
      continue;
    auto* arrow = new cRouletteArrow();
    arrow->m_sprite = new gfxSprite(picture);
    Engine::cPoint hotspot = *arrow->m_sprite->getHotspot();
    // Moves the hotspot by half the wheel's width, so the arrow swings round the wheel and not
    // about itself. With a wheel 400 wide, an x of 10 becomes -190.
    hotspot.x -= wheelHalf;
    hotspot.y += arrow->m_sprite->getDisplayedHeight() / 2;
    arrow->m_sprite->setHotspot(hotspot);
    // Defaults go in first; attributes that are present replace them below.
    arrow->m_minSpeed = kDefaultMinSpeed;
    arrow->m_maxSpeed = kDefaultMaxSpeed;
    arrow->m_slowCoof = kDefaultSlowCoof;
    Engine::parseUIntW(arrow->m_minSpeed, element->getAttribute("min_arrow_speed"));
    Engine::parseUIntW(arrow->m_maxSpeed, element->getAttribute("max_arrow_speed"));
    Engine::parseFloatW(arrow->m_slowCoof, element->getAttribute("slow_coof"));
    Engine::parseBoolW(arrow->m_clockwise, element->getAttribute("clockwise"));
    // An arrow that never slows down would never let the spin end.
    if (!(arrow->m_slowCoof > 0.0f)) {
      // The test is written as "not above 0" so that it catches a NaN as well.
      Engine::debugPrint("(WW) cRoulette: an arrow's \"slow_coof\" must be above 0");
      arrow->m_slowCoof = kDefaultSlowCoof;
    }
    m_arrows.push_back(arrow);
  }
}

void cRoulette::clearPrizes() {
  for (cRouletteSector* sector : m_sectors) {
    delete sector->m_prize;
    // Null marks the sector as free for selectChest and as empty for draw and finishSpin.
    sector->m_prize = nullptr;
  }
}

// Throws a running spin away without paying it. A caller that owes the player the prizes must call
// settle first.
void cRoulette::reset() {
  m_spinning = false;
  clearPrizes();
  m_activeArrows.clear();
}

// Sets the wheel up for a chest: the first arrows of the layout, as many as the chest asks for,
// get a random angle, and the chest's prizes are spread over random free sectors. An unknown chest
// leaves the wheel empty.
void cRoulette::selectChest(const std::string& chestName) {
  reset();
  Engine::iXML* chests = nullptr;
  Engine::iXML* chest = nullptr;
  if (!m_xml || !m_xml->getChild("chests", chests) || !chests->getChild(chestName, chest)) return;
  m_chestName = chestName;
  unsigned count = 1;
  Engine::parseUIntW(count, chest->getAttribute("arrows"));
  if (count > m_arrows.size()) {
    Engine::debugPrint("(WW) cRoulette: chest %s asks for %u arrows; the wheel has %u",
                       chestName.c_str(), count, unsigned(m_arrows.size()));
    count = unsigned(m_arrows.size());
  }
  for (unsigned i = 0; i < count; ++i) {
    cRouletteArrow* arrow = m_arrows[i];
    arrow->m_angle = float(Engine::randomInt(0, 360, 0));
    arrow->m_speed = 0.0f;
    m_activeArrows.push_back(arrow);
  }
  for (int i = 0; i < chest->getChildCount(); ++i) {
    Engine::iXML* element = nullptr;
    if (!chest->getChildAt(i, element, nullptr) || !element) continue;
    cPrize* prize = createPrize(element);
    // Rebuilt for each prize, so a sector is not filled twice: with 8 sectors and 3 taken, the
    // pick is among 5.
    std::vector<cRouletteSector*> empty;
    for (cRouletteSector* sector : m_sectors)
      if (!sector->m_prize) empty.push_back(sector);
    if (empty.empty()) {
      // More prizes than sectors: the rest stay off the wheel.
      delete prize;
      continue;
    }
    // Relies on randomInt leaving out its upper bound; otherwise pick could lie one past the end.
    const int pick = Engine::randomInt(0, int(empty.size()), 0);
    // createPrize may have given null, in which case the sector just stays free.
    empty[std::size_t(pick)]->m_prize = prize;
  }
}

// The caller owns the result. Null comes back for an unknown name and for a prize whose picture is
// absent, since a prize is not put on the wheel without one.
cPrize* cRoulette::createPrize(Engine::iXML* node) {
  if (!node) return nullptr;
  std::string name;
  Engine::parseStringW(name, node->getAttribute("name"));
  cPrize* prize = nullptr;
  const char* spriteKey = nullptr;
  if (name == "stars") {
    unsigned stars = 0;
    Engine::parseUIntW(stars, node->getAttribute("star_count"));
    prize = new cPrizeStars(stars);
    spriteKey = "stars";
  } else if (name == "rashodka") {
    prize = new cPrizeRepair();
    spriteKey = "repair";
  } else {
    return nullptr;
  }
  Engine::iXML* sprites = nullptr;
  Engine::iXML* picture = nullptr;
  if (!m_xml || !m_xml->getChild("sprites", sprites) || !sprites->getChild(spriteKey, picture)) {
    delete prize;
    return nullptr;
  }
  prize->setSprite(new gfxSprite(picture));
  return prize;
}

bool cRoulette::startSpin() {
  const int supply = getSupplyTypeByName(m_chestName);
  // Only a chest that is really there pays for a spin.
  if (supply < kFirstChestSupply || supply > kLastChestSupply || getSupplyCount(supply) < 1)
    return false;
  // Checked before the chest is taken, so a spin that cannot be saved costs nothing.
  cGameState* state = cGameState::getInstance();
  if (!state) return false;
  addSupplyCount(supply, -1);
  // The chest is saved as spent before the arrows move; from here on the spin has to end in
  // finishSpin for the player to get its prizes.
  state->saveGame();
  m_spinning = true;
  for (cRouletteArrow* arrow : m_activeArrows) {
    // Sorted, because a layout with the two speeds swapped would make the unsigned difference
    // below wrap round.
    const unsigned low = std::min(arrow->m_minSpeed, arrow->m_maxSpeed);
    const unsigned high = std::max(arrow->m_minSpeed, arrow->m_maxSpeed);
    // With 360 and 720 this draws 0 to 359 and adds 360, giving 360 to 719.
    arrow->m_speed = float(unsigned(Engine::randomInt(0, int(high - low), 0)) + low);
  }
  return true;
}

// Returns whether an arrow was still moving at the start of the step; false is the signal to pay
// out.
bool cRoulette::stepArrows(float elapsed) {
  bool moved = false;
  for (cRouletteArrow* arrow : m_activeArrows) {
    if (!(arrow->m_speed > 0.0f)) continue;
    arrow->m_angle += (arrow->m_clockwise ? 1.0f : -1.0f) * arrow->m_speed * elapsed;
    // At speed 360, slowing by 180, a step of 1/60 turns the arrow 6 degrees and leaves 357. The
    // last step may take the speed below 0, which the test above treats as stopped.
    arrow->m_speed -= arrow->m_slowCoof * elapsed;
    moved = true;
  }
  return moved;
}

unsigned cRoulette::sectorAt(float angle) const {
  float a = std::fmod(angle, 360.0f);
  // fmod keeps the sign: -30 stays -30 and becomes 330 here, which with 8 sectors is 330 / 45 =
  // 7.33, sector 7.
  if (a < 0.0f) a += 360.0f;
  const unsigned index = unsigned(a / (360.0f / float(m_sectorsCount)));
  // A tiny negative angle plus 360 can round to exactly 360 and give an index one too high; that
  // point is the start of sector 0.
  return index >= m_sectorsCount ? 0 : index;
}

void cRoulette::finishSpin() {
  m_spinning = false;
  for (cRouletteArrow* arrow : m_activeArrows) {
    const unsigned index = sectorAt(arrow->m_angle);
    if (index >= m_sectors.size()) continue;
    cRouletteSector* sector = m_sectors[index];
    cPrize* prize = sector->m_prize;
    // The sector was free from the start, or an earlier arrow has just won its prize.
    if (!prize) continue;
    sector->m_prize = nullptr;  // off the wheel before it pays: once only
    prize->award();
    delete prize;
  }
}

void cRoulette::update(float elapsed) {
  // The gui is updated first in the condition, so the button keeps running during a spin while its
  // clicks are ignored. A spin started here takes its first step in the same update.
  if (m_gui && m_gui->update(elapsed, nullptr) == kSpinButtonId && !m_spinning) startSpin();
  if (!m_spinning) return;
  if (stepArrows(elapsed)) return;
  finishSpin();
}

void cRoulette::settle() {
  if (!m_spinning) return;
  // Ends because load keeps slow_coof above 0: at 180 a step takes off 3, so a start at 719 needs
  // about 240 steps.
  while (stepArrows(kSettleStep)) {
  }
  finishSpin();
}

// The order is the stacking: prizes lowest, then the arrows, the wheel picture, and the button on
// top.
void cRoulette::draw() {
  for (cRouletteSector* sector : m_sectors)
    if (sector->m_prize)
      sector->m_prize->draw(sector->m_position.x, sector->m_position.y,
                            (sector->m_angle + 90.0f) * kPi / 180.0f);
  for (cRouletteArrow* arrow : m_activeArrows)
    arrow->m_sprite->drawTransformed(*arrow->m_sprite->getPosition(),
                                     arrow->m_angle * kPi / 180.0f, 1.0f, 1.0f);
  if (m_image) m_image->draw();
  if (m_gui) m_gui->draw();
}
