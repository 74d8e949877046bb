// Buttons, extended buttons and check boxes read from layout XML, driven
// through a widget manager by the real input service (recording device).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiCheckBox.h"
#include "Gui/widgets/guiText.h"
#include "WidgetFixture.h"

namespace {

using widgettest::WidgetFixture;
using Log = std::vector<std::string>;

Log g_log;
guiManager* g_manager = nullptr;

void onPress(guiObject* w) { g_log.push_back("press:" + std::to_string(w->m_id)); }
void onRelease(guiObject* w) {
  const auto data = w->getData(kActionRelease, onRelease);
  g_log.push_back("release:" + std::to_string(w->m_id) + "/" + std::to_string(data));
}
void onUnhover(guiObject* w) { g_log.push_back("unhover"); }
void onReleaseChecked(guiObject* w) {
  g_log.push_back(static_cast<guiCheckBox*>(w)->isChecked() ? "was:checked" : "was:unchecked");
}
void deleteSelf(guiObject* w) {
  g_log.push_back("deleting");
  g_manager->deleteObject(w->m_id);
}
void removeOther(guiObject* w) {
  // Registered under two function addresses; whichever runs first removes the other.
  g_log.push_back("remover");
  w->removeActionListener(kActionRelease, onRelease);
}

// The button's out sprite covers (100, 100) .. (116, 116).
const char* kSprite = "texture=\"gui/button_out.png\" rect=\"0,0,16,16\" position=\"100,100\"";

std::string buttonXml(const std::string& inner, const std::string& buttonAttrs = "") {
  return std::string("<b deep=\"1\"><button ") + buttonAttrs + "><out " + kSprite + "/>" + inner +
         "</button></b>";
}

class ButtonTest : public WidgetFixture {
 protected:
  void SetUp() override {
    startWidgets(pf::Backend::Headless);
    g_log.clear();
    g_manager = &m_manager;
  }
  void TearDown() override {
    m_manager.clear();
    g_manager = nullptr;
    WidgetFixture::TearDown();
  }
  // Adds a button from the layout and registers the recording listeners.
  template <typename T = guiButton>
  T* add(const std::string& text, std::int32_t id = 5) {
    m_docs.push_back(xml(text));
    auto* b = new T(id, m_docs.back().get());
    b->addActionListener(kActionPress, onPress, 0);
    b->addActionListener(kActionRelease, onRelease, 42);
    m_manager.addObject(b);
    return b;
  }
  // The log without the every-frame "unhover" lines.
  static Log clicks() {
    Log out;
    for (const auto& s : g_log)
      if (s != "unhover") out.push_back(s);
    g_log.clear();
    return out;
  }

  guiManager m_manager;
  std::vector<std::unique_ptr<Engine::cXML>> m_docs;
};

TEST_F(ButtonTest, PressAndReleaseOnTheButtonIsAClick) {
  guiButton* b = add(buttonXml(""));
  m_pointer->press(105, 105);
  EXPECT_EQ(frame(m_manager), 0);
  EXPECT_EQ(clicks(), Log{"press:5"});
  EXPECT_EQ(b->getCurrentVisual(), b->getPressedVisual());
  m_pointer->release();
  EXPECT_EQ(frame(m_manager), 5);
  EXPECT_EQ(clicks(), Log{"release:5/42"});
  EXPECT_EQ(b->getCurrentVisual(), b->getOutVisual());
}

TEST_F(ButtonTest, DraggedOffPressStaysPendingUntilAPressIsDraggedBackOn) {
  add(buttonXml(""))->addActionListener(kActionUnhover, onUnhover, 0);
  // Without an earlier press of the button, a press dragged onto it is no click.
  m_pointer->press(300, 300);
  frame(m_manager);
  m_pointer->moveTo(105, 105);
  frame(m_manager);
  m_pointer->release();
  EXPECT_EQ(frame(m_manager), 0);
  EXPECT_EQ(clicks(), Log{});

  // Press, drag off, release off: "press" only, "unhover" while off.
  m_pointer->press(105, 105);
  frame(m_manager);
  m_pointer->moveTo(200, 200);
  g_log.clear();
  frame(m_manager);
  EXPECT_EQ(g_log, Log{"unhover"});
  m_pointer->release();
  EXPECT_EQ(frame(m_manager), 0);
  EXPECT_EQ(clicks(), Log{});

  // Now a press elsewhere dragged onto the button and released there clicks.
  m_pointer->press(300, 300);
  frame(m_manager);
  m_pointer->moveTo(105, 105);
  frame(m_manager);
  m_pointer->release();
  EXPECT_EQ(frame(m_manager), 5);
  EXPECT_EQ(clicks(), Log{"release:5/42"});
}

TEST_F(ButtonTest, UnhoverFiresEveryFrameWhileTheButtonIsUp) {
  guiButton* b = add(buttonXml(""));
  b->addActionListener(kActionUnhover, onUnhover, 0);
  for (int i = 0; i < 3; ++i) frame(m_manager);
  EXPECT_EQ(g_log, (Log{"unhover", "unhover", "unhover"}));
  // Hovered at the last press position: hovered in the walk, un-hovered at the end.
  m_pointer->press(105, 105);
  frame(m_manager);
  m_pointer->release();
  frame(m_manager);
  g_log.clear();
  frame(m_manager);
  EXPECT_EQ(g_log, Log{"unhover"});
}

TEST_F(ButtonTest, DisabledButtonBlocksWhatLiesBelowAndShowsItsDisabledLook) {
  guiButton* below = add(buttonXml(""), 1);
  guiButton* b = add("<b deep=\"2\"><button><out " + std::string(kSprite) +
                         "/><disabled texture=\"gui/lamp.png\" rect=\"0,0,16,16\" "
                         "position=\"100,100\"/></button></b>",
                     2);
  m_manager.setEnabled(2, false);
  m_pointer->press(105, 105);
  frame(m_manager);
  m_pointer->release();
  EXPECT_EQ(frame(m_manager), 0);
  EXPECT_EQ(clicks(), Log{});
  EXPECT_EQ(b->getCurrentVisual(), b->getDisabledVisual());
  EXPECT_FALSE(below->isPressed());
}

TEST_F(ButtonTest, PressedOffsetDependsOnTheConstructor) {
  // node constructor: pressed sprite at the out position; named child: 2 lower.
  auto node = xml(buttonXml(""));
  guiButton byNode(1, node.get());
  EXPECT_EQ(byNode.getPressedVisual()->getPosition()->y, 100.0f);
  auto parent = xml("<p>" + buttonXml("") + "</p>");
  guiButton byChild(1, parent.get(), "b");
  EXPECT_EQ(byChild.getPressedVisual()->getPosition()->y, 102.0f);
  auto offset = xml(buttonXml("", "pressed_offset=\"3,4\""));
  guiButton explicitOffset(1, offset.get());
  EXPECT_EQ(*explicitOffset.getPressedVisual()->getPosition(), Engine::cVector2(103, 104));
  // Every sprite takes the anchor of the selected out visual.
  auto anchored =
      xml("<b><button><out texture=\"gui/button_out.png\" rect=\"0,0,16,16\" anchor=\"2\"/>"
          "<disabled texture=\"gui/lamp.png\" rect=\"0,0,16,16\" anchor=\"5\"/></button></b>");
  guiButton unified(1, anchored.get());
  EXPECT_EQ(*unified.getDisabledVisual()->getAnchor(), 2);
  EXPECT_EQ(*unified.getPressedVisual()->getAnchor(), 2);
  unified.setPosition(Engine::cVector2(10, 20));
  EXPECT_EQ(*unified.getPressedVisual()->getPosition(), Engine::cVector2(10, 20));
  // A missing child: no visuals, never hit.
  guiButton missing(1, parent.get(), "nothing");
  EXPECT_EQ(missing.getCurrentVisual(), nullptr);
  EXPECT_FALSE(missing.hitTest(Engine::cVector2(105, 105)));
  EXPECT_NE(m_log.find("(WW:guiButton::guiButton) xml == nullptr"), std::string::npos);
}

TEST_F(ButtonTest, StateSetsFirstOfAnIdWinsAndMissingVisualsCarryOver) {
  const std::string groups =
      "<disabled texture=\"gui/lamp.png\" rect=\"0,0,16,16\"/>"
      "<group group_id=\"1\"><out texture=\"gui/panel.png\" rect=\"0,0,16,16\"/></group>"
      "<group group_id=\"1\"><out texture=\"gui/lamp.png\" rect=\"0,0,16,16\"/></group>"
      "<group><out texture=\"gui/lamp.png\" rect=\"0,0,8,8\"/></group>";
  auto doc = xml(buttonXml(groups));
  guiButton b(1, doc.get());
  ASSERT_EQ(b.getGroups().size(), 2u);
  gfxSprite* disabled0 = b.getDisabledVisual();
  ASSERT_NE(disabled0, nullptr);
  b.setState(1);
  EXPECT_EQ(b.getOutVisual(), b.getGroups().at(1).out.get());
  cRect rect;
  b.getOutVisual()->getTextureRect(&rect);
  EXPECT_EQ(rect.right, 16.0f);                 // the first group 1 (panel), not the second
  EXPECT_EQ(b.getDisabledVisual(), disabled0);  // group 1 has none: kept
  // A group id nobody loaded: the plain button takes the id and warns.
  b.setState(7);
  EXPECT_EQ(b.getState(), 7);
  EXPECT_NE(m_log.find("(WW:guiButton::setState) it == m_groups.end()"), std::string::npos);
}

TEST_F(ButtonTest, ListenersAreKeptPerFunctionAndTypeAndMayChangeDuringTheWalk) {
  auto doc = xml(buttonXml(""));
  guiButton b(1, doc.get());
  b.addActionListener(kActionRelease, onRelease, 1);
  b.addActionListener(kActionRelease, onRelease, 2);
  b.addActionListener("hover", onRelease, 3);
  b.addActionListener(kActionPress, nullptr, 4);
  EXPECT_EQ(b.getData(kActionRelease, onRelease), 1u);
  EXPECT_EQ(b.getData(kActionPress, onRelease), 0u);
  EXPECT_EQ(b.getData("hover", onRelease), 0u);
  EXPECT_EQ(b.getData(kActionRelease, onPress), 0u);

  // A listener that removes the other one: whichever of the two comes second
  // in function order no longer runs.
  b.addActionListener(kActionRelease, removeOther, 0);
  b.setHovered(true);
  b.setPressed(true);
  EXPECT_TRUE(b.setPressed(false));
  const bool removerFirst = std::less<guiActionListener>()(removeOther, onRelease);
  EXPECT_EQ(g_log, removerFirst ? Log{"remover"} : (Log{"release:1/1", "remover"}));
  b.setCaptionText(L"x", 0);  // no captions: nothing happens
}

TEST_F(ButtonTest, AReleaseListenerMayDeleteItsButton) {
  guiButton* b = add(buttonXml(""));
  b->addActionListener(kActionRelease, deleteSelf, 0);
  m_pointer->press(105, 105);
  frame(m_manager);
  m_pointer->release();
  EXPECT_EQ(frame(m_manager), 5);
  EXPECT_EQ(m_manager.getObject(5), nullptr);
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "deleting"), g_log.end());

  // Also outside any manager walk: the button stops touching itself.
  auto doc = xml(buttonXml(""));
  auto* loose = new guiButton(9, doc.get());
  loose->addActionListener(
      kActionRelease, [](guiObject* w) { delete w; }, 0);
  loose->setHovered(true);
  loose->setPressed(true);
  EXPECT_TRUE(loose->setPressed(false));
}

TEST_F(ButtonTest, CheckBoxFlipsAfterItsListenersRan) {
  const std::string box =
      "<b><button state=\"0\"><out " + std::string(kSprite) +
      "/><group group_id=\"1\"><out texture=\"gui/lamp.png\" rect=\"0,0,16,16\" "
      "position=\"100,100\"/></group></button></b>";
  auto* check = add<guiCheckBox>(box);
  check->addActionListener(kActionRelease, onReleaseChecked, 0);
  EXPECT_FALSE(check->isChecked());
  for (const char* expected : {"was:unchecked", "was:checked"}) {
    g_log.clear();
    m_pointer->press(105, 105);
    frame(m_manager);
    m_pointer->release();
    EXPECT_EQ(frame(m_manager), 5);
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), expected), g_log.end()) << expected;
  }
  EXPECT_FALSE(check->isChecked());

  // Released off the box: no toggle.
  m_pointer->press(105, 105);
  frame(m_manager);
  m_pointer->moveTo(300, 300);
  frame(m_manager);
  m_pointer->release();
  frame(m_manager);
  EXPECT_FALSE(check->isChecked());

  // Loaded checked; without any state set it stays at -1, which reads as checked.
  auto on = xml("<b><button state=\"1\"><group group_id=\"1\"/></button></b>");
  EXPECT_TRUE(guiCheckBox(1, on.get()).isChecked());
  auto empty = xml("<b/>");
  guiCheckBox none(1, empty.get());
  EXPECT_EQ(none.getState(), -1);
  EXPECT_TRUE(none.isChecked());
}

TEST_F(ButtonTest, ExtendedButtonDrawsExtrasOverItsVisual) {
  const std::string ex =
      "<b><button pressed_offset=\"0,5\"><out " + std::string(kSprite) +
      "><x1 texture=\"gui/lamp.png\" rect=\"0,0,4,4\" position=\"2,3\"/>"
      "<x2 texture=\"gui/lamp.png\" rect=\"0,0,4,4\" position=\"8,1\"/></out></button></b>";
  auto doc = xml(ex);
  guiButtonEx b(1, doc.get());
  ASSERT_EQ(b.getCurrentExtras().size(), 2u);
  b.setHovered(true);
  b.setPressed(true);
  // No "pressed" section: the out extras shifted by the pressed offset.
  ASSERT_EQ(b.getCurrentExtras().size(), 2u);
  EXPECT_EQ(*b.getCurrentExtras()[0]->getPosition(), Engine::cVector2(2, 8));
  b.setPressed(false);

  // Draw: the visual and both extras, each at the visual's anchored
  // position plus its own, in one batch of three quads.
  m_renderer->beginFrame();
  recorder()->clearCalls();
  b.draw();
  m_renderer->flush();
  // Quads in the order they reached the device (the textures differ, so the
  // visual and the extras come in separate batches).
  std::vector<Engine::cVector2> corners;
  for (const auto& call : recorder()->calls()) {
    if (call.kind != pf::gfx::CallKind::DrawIndexedPrimitiveUP) continue;
    for (std::size_t q = 0; q < call.b / 2; ++q) {
      float xy[2];
      std::memcpy(xy, call.vertices.data() + q * 4 * 24, sizeof xy);
      corners.emplace_back(xy[0], xy[1]);
    }
  }
  EXPECT_EQ(corners, (std::vector<Engine::cVector2>{{100, 100}, {102, 103}, {108, 101}}));
  m_renderer->endFrame();

  // Unknown group: ignored silently. clear: nothing drawn until loaded again.
  b.setState(4);
  EXPECT_EQ(b.getState(), 0);
  b.clear();
  EXPECT_EQ(b.getCurrentVisual(), nullptr);
  EXPECT_TRUE(b.getCurrentExtras().empty());
}

TEST_F(ButtonTest, EmptyPressedSectionGivesNoExtrasWhilePressed) {
  const std::string ex = "<b><button><out " + std::string(kSprite) +
                         "><x1 texture=\"gui/lamp.png\" rect=\"0,0,4,4\"/></out><pressed " +
                         kSprite + "/></button></b>";
  auto doc = xml(ex);
  guiButtonEx b(1, doc.get());
  EXPECT_EQ(b.getCurrentExtras().size(), 1u);
  b.setHovered(true);
  b.setPressed(true);
  EXPECT_TRUE(b.getCurrentExtras().empty());
}

TEST_F(ButtonTest, CaptionsAndGlow) {
  const std::string withCaptions =
      "<b><button><out " + std::string(kSprite) +
      "/></button><caption localized=\"0\" string_before=\"[\" string_after=\"]\">"
      "<second localized=\"0\"/></caption><sounds click=\"gui/click.wav\"/></b>";
  auto captioned = xml(withCaptions);
  guiButton b(1, captioned.get());
  ASSERT_EQ(b.getCaptionCount(), 2u);
  EXPECT_NE(b.getClickSound(), nullptr);
  b.setCaptionText(L"ok", 0);
  EXPECT_EQ(b.getCaption(0)->getText(), L"[ok]");
  b.setCaptionText(L"none", 2);  // past the end: nothing
  EXPECT_FALSE(b.getGlow()->isEnabled());
  b.setGlow(true);
  b.update(0.5f);
  EXPECT_FLOAT_EQ(b.getGlow()->getPhase(), 1.5f);
}

}  // namespace

namespace {

// A button carrying a particle effect of the particle manager.
class ParticleButtonTest : public WidgetFixture {
 protected:
  void SetUp() override {
    resetParticleHooks();
    writeData("fx/spark.xml",
              "<particles><emitter name=\"p\"><layer burst=\"1\" rate=\"0\" life=\"0.5\" "
              "speed=\"0\"/></emitter></particles>");
    writeData("particles/particles.xml",
              "<root><particles><e name=\"spark\" filename=\"fx/spark.xml\"/></particles></root>");
    startWidgets(pf::Backend::Headless);
  }
  void TearDown() override {
    m_effects.reset();
    resetParticleHooks();
    WidgetFixture::TearDown();
  }
  std::unique_ptr<cExplodingManager> m_effects;
};

TEST_F(ParticleButtonTest, ButtonTakesAnExternalEmitterOnlyWhenTheManagerExists) {
  const std::string text = "<b><button><out " + std::string(kSprite) +
                           "/></button><particle name=\"spark\" delta=\"4,5\"/></b>";
  auto doc = xml(text);
  guiButton without(1, doc.get());
  EXPECT_EQ(without.getEmitter(), nullptr);
  without.draw();

  m_effects = std::make_unique<cExplodingManager>();
  auto* with = new guiButton(2, doc.get());
  ASSERT_NE(with->getEmitter(), nullptr);
  EXPECT_TRUE(with->getEmitter()->isExternal());
  m_renderer->beginFrame();
  with->draw();
  m_renderer->endFrame();
  with->clear();  // restarts the emitter, keeps it
  EXPECT_NE(with->getEmitter(), nullptr);
  delete with;  // the button owns its emitter; the manager forgets it
  m_effects->update(0.1f);
}

}  // namespace
