// The microblog share button: never reported as clicked and never ticked by
// a click, its message read as UTF-8 (translated text included), whether the
// player may still post, and the analytics report of a post.
#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cProfile.h"
#include "GameWidgetFixture.h"
#include "Widgets/cTwitterButton.h"
#include "config/cStringManager.h"
#include "services/cReportSystem.h"

namespace {

using slidertest::child;

// File-level because onRelease is passed as a plain function and can't carry a fixture pointer;
// SetUp empties it so each test compares only its own events.
std::vector<std::string> g_events;
void onRelease(guiObject*) { g_events.push_back("release"); }

// Records simple events only. A post reported through another channel would leave the list empty
// and fail the comparison in ReportPostSendsPostTwitter.
class Reports : public Engine::iReportDelegate {
 public:
  bool isActive() override { return true; }
  void onNotifyA() override {}
  void onNotifyB() override {}
  void onSimpleEvent(const char* e) override { g_events.push_back(std::string("simple:") + e); }
  void onEventWithParamsAlt(const char*, va_list*) override {}
  void onEvent(const char*, va_list*) override {}
  void onTimedEventBegin(const char*) override {}
  void onTimedEventBeginWithParams(const char*, va_list*) override {}
  void onTimedEventEnd(const char*) override {}
  void onTimedEventEndWithParams(const char*, va_list*) override {}
};

class TwitterButtonTest : public slidertest::GameWidgetFixture {
 protected:
  void SetUp() override {
    // The literal is split after \xA9 because a hex escape takes in every hex digit that follows:
    // the f and e of "fendez" would become part of it.
    writeData("sys/strings.xml",
              "<Strings><String><text>share.body</text>"
              "<translation>D\xC3\xA9"
              "fendez la ligne \xE2\x80\x94 100 %</translation>"
              "</String></Strings>");
    startGame(pf::Backend::Headless);
    m_strings = std::make_unique<Engine::cStringManager>();
    m_doc = layout("share.xml");
    // Profile values are static and outlast a test, so a leftover "is_twitted" would change what
    // canPost answers.
    Engine::cProfile::clearAllValues();
    g_events.clear();
  }
  void TearDown() override {
    // Emptied here because the manager, being a member, would otherwise keep its objects until
    // after the string manager and the base fixture's services are gone.
    m_manager.clear();
    Engine::cProfile::clearAllValues();
    m_strings.reset();
    slidertest::GameWidgetFixture::TearDown();
  }
  std::unique_ptr<Engine::cStringManager> m_strings;
  std::unique_ptr<Engine::cXML> m_doc;
  guiManager m_manager;
};

TEST_F(TwitterButtonTest, FullClickIsNeverReportedAndNeverTicks) {
  auto* button = new cTwitterButton(3, child(*m_doc, "post"));
  button->addActionListener(kActionRelease, onRelease, 0);
  m_manager.addObject(button);
  ASSERT_EQ(button->getState(), 0);
  // Checking the state inside each round matters: a button that toggled would read 1 after the
  // first click but be back at 0 after the second. A frame result of 0 means the button's id, 3,
  // was not returned.
  for (int round = 0; round < 2; ++round) {
    m_pointer->press(110, 110);
    EXPECT_EQ(frame(m_manager), 0);
    m_pointer->release();
    EXPECT_EQ(frame(m_manager), 0);
    EXPECT_EQ(button->getState(), 0);
    EXPECT_FALSE(button->isChecked());
  }
  // The owner heard both releases and sets the ticked look itself.
  EXPECT_EQ(g_events, (std::vector<std::string>{"release", "release"}));
  button->setState(1);
  EXPECT_TRUE(button->isChecked());
}

TEST_F(TwitterButtonTest, MessageLinkAndTranslatedTextAreUtf8) {
  cTwitterButton button(3, child(*m_doc, "post"));
  EXPECT_EQ(button.getMessageLink(),
            "https://example.org/bastion?lang=fr&q=d\xC3\xA9"
            "fense");
  EXPECT_EQ(button.getMessageText(),
            "D\xC3\xA9"
            "fendez la ligne \xE2\x80\x94 100 %");

  // Built from the parent: the same message; without "message" both stay empty.
  cTwitterButton fromParent(4, m_doc.get(), "post");
  EXPECT_EQ(fromParent.getMessageText(), button.getMessageText());
  cTwitterButton silent(5, m_doc.get(), "silent");
  EXPECT_TRUE(silent.getMessageLink().empty());
  EXPECT_TRUE(silent.getMessageText().empty());
  // The visual shows that the "silent" child was found, so the empty strings come from its lacking
  // a message and not from a missing node.
  EXPECT_NE(silent.getOutVisual(), nullptr);
}

TEST_F(TwitterButtonTest, CanPostWhileIsTwittedIsZeroOrAbsent) {
  EXPECT_TRUE(cTwitterButton::canPost());
  struct Row {
    int value;
    bool canPost;
  };
  // The -1 row tells a test for zero apart from a test for "not positive".
  for (const Row& row : {Row{0, true}, Row{1, false}, Row{-1, false}}) {
    SCOPED_TRACE(row.value);
    Engine::cProfile::setValue<int>("is_twitted", row.value);
    EXPECT_EQ(cTwitterButton::canPost(), row.canPost);
  }
}

TEST_F(TwitterButtonTest, ReportPostSendsPostTwitter) {
  // Has to come before the report system is made. The final comparison expects exactly one event,
  // so it also proves that this call recorded none.
  cTwitterButton::reportPost();  // no report system: nothing happens
  Engine::cReportSystem reports;
  Reports delegate;
  reports.addDelegate("test", &delegate);
  cTwitterButton::reportPost();
  // The delegate is declared after the report system and so is destroyed first; removing it keeps
  // the system from holding a dangling pointer.
  reports.removeDelegate("test");
  EXPECT_EQ(g_events, std::vector<std::string>{"simple:post_twitter"});
}

}  // namespace
