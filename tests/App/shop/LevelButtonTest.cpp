// One level button with a layout of the test's own over the game's real
// upgrade trees and perks: description slots, where the rank stars go, the
// star and unlock effects, and presses reported like clicks.
#include "Engine/cXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cTowersHierarchy.h"
#include "ShopFixture.h"

namespace shop_test {
namespace {

// Builds single level buttons straight from small XML strings, without opening the shop, on the
// root node of a real tower tree. SetUp starts the game and loads the trees before it takes that
// node, and make() then wires a button to it. Button and node share state: the button writes its
// id and the reached sub-level into the node, so the tests check the node as well as the button.
class LevelButton : public ShopFixture {
 protected:
  void SetUp() override {
    startGame();
    loadTowersHierarchy();
    cTowersHierarchy* trees = getTowersHierarchy(1);
    ASSERT_NE(trees, nullptr);
    m_node = trees->getRootNode(0);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use m_node without
    // checking it again.
    ASSERT_NE(m_node, nullptr);
  }
  std::unique_ptr<cTowerLevelButton> make(const std::string& levelAttributes) {
    const std::string text =
        R"(<towers><machine_gun )" + levelAttributes +
        R"(><button><out texture="ui/button_square_olive_normal.png" rect="0,0,56,56" position="100,200"/></button>)"
        R"(<grayed texture="ui/button_square_olive_disabled.png" rect="0,0,56,56" position="100,200"/>)"
        R"(</machine_gun></towers>)";
    // The fixture owns both documents, so they outlive the button a test holds locally; the next
    // make() replaces them.
    m_layout = std::make_unique<Engine::cXML>(text.c_str(), text.size());
    const std::string page = R"(<page rank_delta="10,60"><particles stars="shop_star" icons="shop_unlock"/></page>)";
    m_page = std::make_unique<Engine::cXML>(page.c_str(), page.size());
    auto button = std::make_unique<cTowerLevelButton>(7, m_node, m_layout.get(), "machine_gun", false);
    button->loadPageSettings(m_page.get());
    return button;
  }

  cNode* m_node = nullptr;
  std::unique_ptr<Engine::cXML> m_layout;
  std::unique_ptr<Engine::cXML> m_page;
};

TEST_F(LevelButton, DescriptionsFillTheSlotsInOrder) {
  struct Row {
    const char* attributes;
    std::vector<std::wstring> byReached;  // for reached -1, 0, 1, 2, 3, 4
  };
  // Given descriptions close up into consecutive slots, with the final one right after the last
  // numbered one. Reached -1 and 0 both read the first slot. In the second row "z" therefore shows
  // at reached 1 and nothing after it, while a full set of four still shows "d" at 4.
  const Row rows[] = {
      {R"(description="a" description_1="b" description_2="c" description_final="d")",
       {L"a", L"a", L"b", L"c", L"d", L"d"}},
      {R"(description="a" description_final="z")", {L"a", L"a", L"z", L"", L"", L""}},
      {R"(description_1="b")", {L"b", L"b", L"", L"", L"", L""}},
      {"", {L"", L"", L"", L"", L"", L""}},
  };
  for (const Row& row : rows) {
    auto button = make(row.attributes);
    for (int reached = -1; reached <= 4; ++reached)
      EXPECT_EQ(button->getDescription(reached), row.byReached[std::size_t(reached + 1)])
          << row.attributes << " reached " << reached;
  }
  EXPECT_EQ(m_node->getShopButtonId(), 7) << "the button writes its id into the node";
}

TEST_F(LevelButton, StarsSitOneIconWidthApartAndABuyPlaysItsEffectWhereTheNewStarIs) {
  auto button = make(R"(title="Machine gun")");
  ASSERT_NE(button->getRankIcon(), nullptr);
  cRect rect;
  button->getRankIcon()->getTextureRect(&rect);
  const float width = float(rect.right);
  ASSERT_GT(width, 0.0f);
  // Base: origin (0, 0) + rank delta (10, 60) + the picture at (100, 200).
  Engine::cVector2 star;
  // Star 1 sits on the base x of 110 and its neighbours one width to either side: x = 110 + (index
  // - 1) * width.
  button->getStarPosition(0, &star);
  EXPECT_FLOAT_EQ(star.x, 110.0f - width);
  EXPECT_FLOAT_EQ(star.y, 260.0f);
  button->getStarPosition(1, &star);
  EXPECT_FLOAT_EQ(star.x, 110.0f);
  button->getStarPosition(2, &star);
  EXPECT_FLOAT_EQ(star.x, 110.0f + width);

  cExplodingManager* particles = getExplodingManager();
  // The particle manager is shared by the whole game, so it is emptied before each count of
  // emitters.
  particles->removeAllEffects();
  button->setReached(2, false);
  EXPECT_TRUE(particles->getEmitters().empty()) << "no effect without animation";
  button->setReached(3, true);
  EXPECT_EQ(m_node->getMaxSublevel(), 3);
  ASSERT_EQ(particles->getEmitters().size(), 1u);

  // Unlocking: the icons effect at the picture, then reached 0.
  particles->removeAllEffects();
  // Reached -1 is the locked state; unlock() raises it to 0, open with nothing bought yet.
  button->setReached(-1, false);
  button->unlock();
  EXPECT_EQ(m_node->getMaxSublevel(), 0);
  EXPECT_EQ(particles->getEmitters().size(), 1u);
}

TEST_F(LevelButton, FadesUnlessFirstAndReportsPressesAsClicks) {
  auto button = make("");
  button->onHide();
  EXPECT_EQ(button->getFadeState(), cTowerLevelButton::kFadingOut);
  button->update(0.1f);
  // A fade takes 0.2 seconds: 0.1 takes alpha from 1 to 0.5, and the next 0.1 ends it at 0 and
  // returns the state to idle.
  EXPECT_NEAR(button->getAlpha(), 0.5f, 1e-4f);
  button->update(0.1f);
  EXPECT_FLOAT_EQ(button->getAlpha(), 0.0f);
  EXPECT_EQ(button->getFadeState(), cTowerLevelButton::kIdle);
  // With instant set, onShow() reaches full alpha without an update in between.
  button->setInstant(true);
  button->onShow();
  EXPECT_FLOAT_EQ(button->getAlpha(), 1.0f);
  EXPECT_TRUE(button->setPressed(true));
  EXPECT_TRUE(button->setPressed(false));

  const std::string text = R"(<towers><machine_gun/></towers>)";
  Engine::cXML layout(text.c_str(), text.size());
  cTowerLevelButton first(3, m_node, &layout, "machine_gun", true);
  first.onHide();
  // Five times the length of a normal fade, so any fading would have finished by now.
  first.update(1.0f);
  EXPECT_FLOAT_EQ(first.getAlpha(), 1.0f) << "the tree's first button never fades";
  // Being shown is tracked apart from alpha: the button counts as hidden although it is still
  // fully opaque.
  EXPECT_FALSE(first.isShown());
}

}  // namespace
}  // namespace shop_test
