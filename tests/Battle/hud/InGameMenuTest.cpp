// The battle's pause menu over the bundled layout: its texts, each button's
// handler and whether the menu stays, the back key, the analytics end of the
// mission, the exit question, and how it looks on the real OpenGL backend.
#include <gtest/gtest.h>

#include <cstdarg>

#include "Battle/hud/cInGameMenu.h"
#include "Gui/widgets/guiText.h"
#include "HudFixture.h"
#include "Widgets/BackKey.h"
#include "services/cReportSystem.h"
#include "services/iReportDelegate.h"

namespace {

// Every timed-event end as "event name=value ...".
class MenuReportLog : public Engine::iReportDelegate {
 public:
  bool isActive() override { return true; }
  void onNotifyA() override {}
  void onNotifyB() override {}
  void onSimpleEvent(const char*) override {}
  void onEventWithParamsAlt(const char*, va_list*) override {}
  void onEvent(const char*, va_list*) override {}
  void onTimedEventBegin(const char*) override {}
  void onTimedEventBeginWithParams(const char*, va_list*) override {}
  void onTimedEventEnd(const char* event) override { ends.push_back(event); }
  // The arguments alternate name, value, name, value, and a null in a name's place ends them. Each
  // value must be read right after its name or the rest of the list shifts. "play_mission" with
  // world_mission_id, 3_4, reason, quit becomes "play_mission world_mission_id=3_4 reason=quit".
  void onTimedEventEndWithParams(const char* event, va_list* pairs) override {
    std::string line = event;
    while (const char* name = va_arg(*pairs, const char*))
      line += std::string(" ") + name + "=" + va_arg(*pairs, const char*);
    ends.push_back(line);
  }
  std::vector<std::string> ends;
};

struct MenuCalls {
  std::vector<std::string> calls;
};
// The data pointer has to be a MenuCalls, because the cast is unchecked; setAll passes &m_calls
// with each handler.
void onMenuButton(const char* name, void* data) {
  static_cast<MenuCalls*>(data)->calls.push_back(name);
}

class InGameMenuTest : public hudtest::HudFixture {
 protected:
  void start(bool pixels = false) {
    copyHudData({"game/in_game_menu.xml"});
    // The second world's number (3) differs from both its index (1) and its place in the list (2),
    // so a report that mixes these up fails the comparison.
    writeData("game/worlds.xml",
              "<c><worlds><world world_number=\"1\" path=\"game/w1.xml\"/>"
              "<world world_number=\"3\" path=\"game/w1.xml\"/></worlds></c>");
    if (!startBattle(pixels)) GTEST_SKIP() << "no OpenGL context here";
    m_reports = std::make_unique<Engine::cReportSystem>();
    m_reports->addDelegate("menu_test", &m_log);
    // Index 1 selects world number 3, while the mission goes into the report as stored, which
    // gives "3_4".
    m_state->m_currentWorld = 1;
    m_state->m_currentMission = 4;
  }
  void TearDown() override {
    // m_reports is null when start() skipped before making it. The delegate is a plain pointer to
    // m_log, so it is taken out while both objects still exist.
    if (m_reports) m_reports->removeDelegate("menu_test");
    m_reports.reset();
    // The back request is not held by the fixture, so it is cleared here to keep it from reaching
    // the next test.
    setBackRequested(false);
    HudFixture::TearDown();
  }
  // Exit gets no handler here; the test that needs one sets its own.
  void setAll(cInGameMenu& menu) {
    menu.setRestartHandler([](void* d) { onMenuButton("restart", d); }, &m_calls);
    menu.setQuitHandler([](void* d) { onMenuButton("quit", d); }, &m_calls);
    menu.setShopHandler([](void* d) { onMenuButton("shop", d); }, &m_calls);
    menu.setOptionsHandler([](void* d) { onMenuButton("options", d); }, &m_calls);
  }
  // A click on the middle of a widget; the update's answer.
  bool click(cInGameMenu& menu, std::int32_t id) {
    guiObject* button = menu.findGuiObject(id);
    EXPECT_NE(button, nullptr) << id;
    if (!button) return false;
    // The offset is fixed, not read from the widget, so it has to stay inside the buttons if the
    // layout changes their size.
    const Engine::cVector2 p = button->getPosition() + button->getOrigin() + Engine::cVector2(80, 24);
    m_pointer->press(static_cast<int>(p.x), static_cast<int>(p.y));
    // Press and release each get their own frame and update, so the menu sees them as two separate
    // steps.
    beginFrame();
    bool pressed = menu.update(0.016f);
    m_pointer->release();
    beginFrame();
    // The update stands first because || would skip it if the press had already returned true, and
    // the menu would then miss the release.
    pressed = menu.update(0.016f) || pressed;
    return pressed;
  }

  std::unique_ptr<Engine::cReportSystem> m_reports;
  MenuReportLog m_log;
  MenuCalls m_calls;
};

TEST_F(InGameMenuTest, ShowsTheWorldTitleAndTheMissionFromOne) {
  start();
  cInGameMenu menu;
  ASSERT_TRUE(menu.isLoaded());
  menu.setMissionInfo(L"Border Fields", 0);
  EXPECT_EQ(static_cast<guiText*>(menu.findGuiObject(cInGameMenu::kWorldName))->getText(),
            L"Border Fields");
  EXPECT_EQ(static_cast<guiText*>(menu.findGuiObject(cInGameMenu::kMissionNumber))->getText(), L"1");
  EXPECT_EQ(menu.findGuiObject(106), nullptr);
  EXPECT_NE(menu.findGuiObject(cInGameMenu::kExit), nullptr);
}

TEST_F(InGameMenuTest, EachButtonReachesItsHandlerAndRestartAndQuitEndTheMission) {
  start();
  struct Row {
    std::int32_t id;
    const char* call;
    bool staysShown;
    // Null means that the button must not end the mission's timed event.
    const char* report;
  };
  const Row rows[] = {
      {cInGameMenu::kRestart, "restart", false, "play_mission world_mission_id=3_4 reason=restart"},
      {cInGameMenu::kMissions, "quit", false, "play_mission world_mission_id=3_4 reason=quit"},
      {cInGameMenu::kShop, "shop", true, nullptr},
      {cInGameMenu::kOptions, "options", true, nullptr},
  };
  for (const Row& row : rows) {
    // A new menu for each row, since restart and quit leave theirs hidden. The two logs belong to
    // the fixture and are emptied after show(), so only the click is counted.
    cInGameMenu menu;
    setAll(menu);
    menu.show(true);
    m_calls.calls.clear();
    m_log.ends.clear();
    EXPECT_TRUE(click(menu, row.id)) << row.call;
    EXPECT_EQ(m_calls.calls, std::vector<std::string>{row.call});
    EXPECT_EQ(menu.isShown(), row.staysShown) << row.call;
    EXPECT_EQ(m_log.ends, row.report ? std::vector<std::string>{row.report}
                                     : std::vector<std::string>{})
        << row.call;
  }
}

TEST_F(InGameMenuTest, RestartWithoutAHandlerHidesAndReportsNothing) {
  start();
  cInGameMenu menu;
  menu.show(true);
  EXPECT_TRUE(click(menu, cInGameMenu::kRestart));
  EXPECT_FALSE(menu.isShown());
  // With no handler set the menu still closes, but the mission is not reported as ended.
  EXPECT_TRUE(m_log.ends.empty());
}

TEST_F(InGameMenuTest, BackKeyResumesAndExitAsksFirst) {
  start();
  cInGameMenu menu;
  setAll(menu);
  menu.show(true);
  setBackRequested(true);
  beginFrame();
  EXPECT_TRUE(menu.update(0.016f));
  EXPECT_EQ(menu.getPressedId(), cDialog::kRightButtonId);
  EXPECT_FALSE(menu.isShown());
  // All four handlers are set, so an empty list proves that the back key ran none of them.
  EXPECT_TRUE(m_calls.calls.empty());
  int asked = 0;
  menu.setExitHandler([](void* count) { ++*static_cast<int*>(count); }, &asked);
  // The back key hid the menu, and a hidden menu ignores clicks.
  menu.show(true);
  EXPECT_TRUE(click(menu, cInGameMenu::kExit));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(menu.isShown());
  // Hidden, it takes no input.
  EXPECT_FALSE(click(menu, cInGameMenu::kRestart));
}

TEST_F(InGameMenuTest, BundledMenuIsCentredOverTheDimmedBattle) {
  start(true);
  cInGameMenu menu;
  menu.setMissionInfo(L"Border Fields", 2);
  menu.show(true);
  beginDraw();
  menu.draw();
  const test::BackBuffer frame = endDrawPixels("hud_in_game_menu");
  // The dim darkens the field outside the panel; the panel's steel frame
  // starts at (272, 208).
  const std::uint32_t outside = frame.at(100, 100);
  // 0x4D is 77, the green that beginDraw clears to (0.3 x 255 = 76.5, rounded up), so an undimmed
  // field would fail.
  EXPECT_LT((outside >> 8) & 0xFF, 0x4D);
  EXPECT_FALSE(test::nearColor(frame.at(280, 400), outside, 10));
  // A centred panel starting at (272, 208) ends at (752, 560) on a 1024 x 768 screen, so (300,
  // 700) lies below it and (400, 400) inside.
  EXPECT_FALSE(test::nearColor(frame.at(300, 700), frame.at(400, 400), 10));
}

}  // namespace
