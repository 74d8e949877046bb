// Floating texts: their text, drift and fade, removal in the middle of the
// list, and layouts whose fade would never end them.
#include <vector>

#include "Widgets/cFloatingText.h"
#include "WidgetsFixture.h"

namespace {

// Floating texts are checked as pure data: make() builds one from inline XML, the tests add texts,
// step update() with chosen times, and compare what getItems() still holds. Position and alpha
// follow only from the times passed in, so the results don't depend on the real clock.
class FloatingTextTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override { startGameWidgets(false); }
  // The attributes land on the root element, beside a fixed font child. The document dies when
  // this returns, so the constructor has to read everything it needs from it.
  std::unique_ptr<cFloatingText> make(const std::string& attributes) {
    auto doc = xml("<floating " + attributes +
                   R"(><font font="fonts/small.font" texture="fonts/small.png"/></floating>)");
    return std::make_unique<cFloatingText>(doc.get());
  }
  static std::vector<std::wstring> texts(const cFloatingText& f) {
    std::vector<std::wstring> out;
    for (const auto& item : f.getItems()) out.push_back(item.text);
    return out;
  }
};

TEST_F(FloatingTextTest, ATextRisesFadesAndGoesWithoutMovingInItsLastStep) {
  auto reward = make(R"(speed="30" speed_alpha="2" string_before="+")");
  reward->add(25, Engine::cVector2(100, 200));
  reward->add(-5, Engine::cVector2(0, 0));
  // The prefix goes in front of the number whatever its sign, hence "+-5".
  ASSERT_EQ(texts(*reward), (std::vector<std::wstring>{L"+25", L"+-5"}));
  reward->update(0.0f);
  EXPECT_EQ(reward->getItems().front().alpha, 1.0f);
  reward->update(0.25f);
  // This reference points into the item list, so it is read before the next update removes the
  // item. In 0.25 s the text rises 30 * 0.25 = 7.5, from 200 to 192.5, and alpha falls 2 * 0.25 to
  // 0.5.
  const auto& first = reward->getItems().front();
  EXPECT_EQ(first.position, Engine::cVector2(100, 192.5f));
  EXPECT_FLOAT_EQ(first.alpha, 0.5f);
  reward->update(0.25f);
  EXPECT_TRUE(reward->getItems().empty());
  reward->draw();

  auto bare = make("");
  EXPECT_EQ(bare->getSpeed(), 1.0f);
  EXPECT_EQ(bare->getSpeedAlpha(), 1.0f);
  bare->add(7, Engine::cVector2(0, 0));
  // The single byte E9 has to come out as the one character U+00E9.
  bare->add("ab\xE9", Engine::cVector2(0, 0));
  EXPECT_EQ(texts(*bare), (std::vector<std::wstring>{L"7", L"ab\u00E9"}));
}

TEST_F(FloatingTextTest, TextsLeaveInTheStepThatFadesThemAndTheOthersKeepTheirOrder) {
  auto f = make(R"(speed_alpha="1")");
  f->add(1, Engine::cVector2(0, 0));
  f->update(0.5f);
  f->add(2, Engine::cVector2(0, 0));
  f->update(0.25f);
  f->add(3, Engine::cVector2(0, 0));
  f->update(0.25f);  // 1 goes (alpha 0)
  f->add(4, Engine::cVector2(0, 0));
  ASSERT_EQ(texts(*f), (std::vector<std::wstring>{L"2", L"3", L"4"}));
  // 2 is at 0.5, 3 at 0.75, 4 at 1.0: 0.6 s ends 2 only, 0.2 s more ends 3.
  f->update(0.6f);
  EXPECT_EQ(texts(*f), (std::vector<std::wstring>{L"3", L"4"}));
  f->update(0.2f);
  EXPECT_EQ(texts(*f), (std::vector<std::wstring>{L"4"}));
  // 4 was added at full alpha and has lost 0.6 and then 0.2. Those steps have no exact binary
  // form, hence the tolerance.
  EXPECT_NEAR(f->getItems().front().alpha, 0.2f, 1e-5f);
  f->draw();
}

TEST_F(FloatingTextTest, AFadeOfZeroOrLessTakesTheDefaultSoTextsStillGo) {
  for (const char* fade : {"0", "-2"}) {
    auto f = make(std::string("speed_alpha=\"") + fade + "\"");
    EXPECT_EQ(f->getSpeedAlpha(), 1.0f) << fade;
    // All hundred reach alpha 0 in the same step, so the removal has to cope with every item going
    // in one pass.
    for (int i = 0; i < 100; ++i) f->add(i, Engine::cVector2(0, 0));
    f->update(1.0f);
    EXPECT_TRUE(f->getItems().empty()) << fade;
  }
  EXPECT_NE(m_log.find("(WW) cFloatingText"), std::string::npos);
}

}  // namespace
