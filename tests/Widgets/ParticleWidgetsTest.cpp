// The burn effect and the particle background over the real particle manager
// on the recording device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Gfx/particles/ParticleFixture.h"
#include "Engine/cXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gui/union/cParticleEffect.h"
#include "Widgets/cBackground.h"
#include "Widgets/cBurn.h"

namespace {

class ParticleWidgetsTest : public particletest::ParticleFixture {
 protected:
  void SetUp() override {
    startRenderer(1024, 768, "WidgetsParticleTest");
    const char* effect =
        "<particles><emitter name=\"e\"><layer burst=\"1\" rate=\"0\" life=\"0.5\"/>"
        "</emitter></particles>";
    write("fx/smoke.xml", effect);
    write("fx/fire.xml", effect);
    write("fx/fog.xml", effect);
    write("particles/particles.xml",
          "<root><particles><e name=\"smoke\" filename=\"fx/smoke.xml\"/>"
          "<e name=\"fire\" filename=\"fx/fire.xml\"/>"
          "<e name=\"fog\" filename=\"fx/fog.xml\"/></particles></root>");
    startManager();
  }
  static std::unique_ptr<Engine::cXML> xml(const std::string& text) {
    return std::make_unique<Engine::cXML>(text.data(), text.size());
  }
  static std::vector<std::string> keys(const cBackground& b) {
    std::vector<std::string> out;
    for (const auto& [key, effect] : b.getEffects()) out.push_back(key);
    return out;
  }
};

TEST_F(ParticleWidgetsTest, BurnRunsTheBandBelowItsThresholdAndKeepsItsEmitterWithinIt) {
  // Given out of order: sorted to 0.25 (fire), 0.5 (smoke).
  auto doc =
      xml(R"(<burn><b threshold="0.5" effect="smoke"/><a threshold="0.25" effect="fire"/></burn>)");
  cBurn burn(doc.get());
  ASSERT_EQ(burn.getBands().size(), 2u);
  EXPECT_EQ(burn.getBands()[0].effect, "fire");
  burn.setPosition(Engine::cVector2(40, 50));  // remembered before any effect

  struct Step {
    float level;
    std::int32_t band;
    const char* effect;  // null: none
  };
  const Step steps[] = {{1.0f, -1, nullptr}, {0.5f, -1, nullptr}, {0.49f, 1, "smoke"},
                        {0.25f, 1, "smoke"}, {0.1f, 0, "fire"},   {0.6f, -1, nullptr}};
  for (const Step& s : steps) {
    burn.setLevel(s.level);
    EXPECT_EQ(burn.getCurrentBand(), s.band) << s.level;
    EXPECT_EQ(burn.isActive(), s.effect != nullptr) << s.level;
    if (!s.effect) {
      EXPECT_EQ(burn.getEmitter(), nullptr) << s.level;
      continue;
    }
    ASSERT_NE(burn.getEmitter(), nullptr) << s.level;
    EXPECT_EQ(burn.getEmitter()->getName(), s.effect);
    auto at = burn.getEmitter()->getPosition();
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->x, 40.0f);
  }

  // Within one band the same emitter runs on; a band change replaces it.
  burn.setLevel(0.4f);
  cEmitter* smoke = burn.getEmitter();
  burn.setLevel(0.3f);
  EXPECT_EQ(burn.getEmitter(), smoke);
  EXPECT_EQ(m_manager->getExternalEmitters().size(), 1u);
  burn.setLevel(0.2f);
  EXPECT_NE(burn.getEmitter(), nullptr);
  EXPECT_EQ(burn.getEmitter()->getName(), "fire");
  EXPECT_EQ(m_manager->getExternalEmitters().size(), 1u);
  burn.setPosition(Engine::cVector2(7, 8));
  EXPECT_EQ(burn.getEmitter()->getPosition()->y, 8.0f);
  burn.draw();
}

TEST_F(ParticleWidgetsTest, BurnWithoutBandsOrWithUnknownEffectsShowsNothing) {
  cBurn none(nullptr);
  none.setLevel(0.0f);
  EXPECT_FALSE(none.isActive());
  none.draw();

  // A missing threshold is 0: the band never applies to levels of 0 or more.
  auto doc = xml(R"(<burn><a effect="fire"/><b threshold="0.5" effect="no_such"/></burn>)");
  cBurn burn(doc.get());
  burn.setLevel(0.0f);
  EXPECT_EQ(burn.getCurrentBand(), 1);
  EXPECT_TRUE(burn.isActive());
  EXPECT_EQ(burn.getEmitter(), nullptr);
  burn.draw();
}

TEST_F(ParticleWidgetsTest, BackgroundKeysItsEffectsAndDrawsThemInKeyOrder) {
  auto doc = xml(R"(<screen><particles>
      <p id="b" name="smoke"/><q id="a" name="fire"/>
      <r name="no_such"/>
      <s name="fog"/><t name="fog"/>
    </particles></screen>)");
  const Engine::cVector2 offset(10, 20);
  cBackground background;
  background.load(doc.get(), &offset, true);
  // The unknown effect counts for nothing; the second fog is held under 3og
  // (three effects held when it came).
  EXPECT_EQ(keys(background), (std::vector<std::string>{"3og", "a", "b", "fog"}));
  ASSERT_NE(background.getEmitter("a"), nullptr);
  EXPECT_EQ(background.getEmitter("a")->getName(), "fire");
  EXPECT_EQ(background.getEmitter("none"), nullptr);
  background.draw();
  background.update(1.0f);
  background.restart();

  // Loading again keeps only the second set.
  auto second = xml(R"(<screen><particles><p name="smoke"/></particles></screen>)");
  background.load(second.get(), nullptr, true);
  EXPECT_EQ(keys(background), (std::vector<std::string>{"smoke"}));
  EXPECT_EQ(m_manager->getExternalEmitters().size(), 1u);
  auto empty = xml("<screen/>");
  background.load(empty.get(), nullptr, true);
  EXPECT_TRUE(keys(background).empty());
  background.restart();
}

TEST_F(ParticleWidgetsTest, AMadeKeyThatIsAlreadyHeldLeavesNoEffectWithoutAnOwner) {
  // "1og" is held by an explicit id when the second fog wants it.
  auto doc = xml(R"(<screen><particles>
      <a id="1og" name="fire"/><b name="fog"/><c name="fog"/><d id="fog" name="smoke"/>
    </particles></screen>)");
  {
    cBackground background;
    background.load(doc.get(), nullptr, true);
    EXPECT_EQ(background.getEffects().size(), 4u);
    EXPECT_EQ(m_manager->getExternalEmitters().size(), 4u);
    for (const auto& [key, effect] : background.getEffects())
      EXPECT_NE(effect->getEmitter(), nullptr) << key;
  }
  // All were owned: deleting the background released every emitter.
  EXPECT_TRUE(m_manager->getExternalEmitters().empty());
}

}  // namespace
