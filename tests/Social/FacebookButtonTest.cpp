// The social button over a real layout: its message kept as UTF-8 (the
// body translated), every press and release reported as a click, the
// current button tracked across loads and deletions, and the two game-state
// questions about liking and posting.
#include "../Widgets/GameWidgetFixture.h"
#include "Engine/cProfile.h"
#include "Progress/cGameState.h"
#include "Social/cFacebookButton.h"
#include "config/cStringManager.h"

namespace {

using slidertest::child;

int g_socialButtonReleases = 0;
void onSocialButtonRelease(guiObject*) { ++g_socialButtonReleases; }

class FacebookButtonTest : public slidertest::GameWidgetFixture {
 protected:
  void SetUp() override {
    writeData("sys/strings.xml",
              "<Strings><String><text>social.body</text>"
              "<translation>Rejoins-moi \xE2\x80\x94 d\xC3\xA9"
              "fends la ligne</translation></String></Strings>");
    startGame(pf::Backend::Headless);
    m_strings = std::make_unique<Engine::cStringManager>();
    m_doc = xml(test::readFile(test::sourceDir() + "/tests/fixtures/social/button.xml"));
    Engine::cProfile::clearAllValues();
    g_socialButtonReleases = 0;
  }
  void TearDown() override {
    m_manager.clear();
    Engine::cProfile::clearAllValues();
    m_strings.reset();
    slidertest::GameWidgetFixture::TearDown();
  }
  std::unique_ptr<Engine::cStringManager> m_strings;
  std::unique_ptr<Engine::cXML> m_doc;
  guiManager m_manager;
};

TEST_F(FacebookButtonTest, MessageIsKeptAsUtf8WithTheBodyTranslated) {
  struct Row {
    const char* element;
    std::string url;
    std::string body;
  };
  const Row rows[] = {
      {"share",
       "https://example.org/quill?lang=fr&q=d\xC3\xA9"
       "fense",
       "Rejoins-moi \xE2\x80\x94 d\xC3\xA9"
       "fends la ligne"},
      {"untranslated", "", "Plain words"},
      {"silent", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.element);
    cFacebookButton fromNode(3, child(*m_doc, row.element));
    EXPECT_EQ(fromNode.getUrl(), row.url);
    EXPECT_EQ(fromNode.getBody(), row.body);
    EXPECT_NE(fromNode.getOutVisual(), nullptr) << "a working button either way";
    cFacebookButton fromParent(4, m_doc.get(), row.element);
    EXPECT_EQ(fromParent.getBody(), row.body);
  }
  // A parent without that child: an empty button that is not loaded, so not
  // current either.
  cFacebookButton missing(5, m_doc.get(), "absent");
  EXPECT_TRUE(missing.getUrl().empty());
  EXPECT_EQ(cFacebookButton::getCurrent(), nullptr);
}

TEST_F(FacebookButtonTest, EveryPressAndReleaseCountsAsAClick) {
  auto* button = new cFacebookButton(7, child(*m_doc, "share"));
  button->addActionListener(kActionRelease, onSocialButtonRelease, 0);
  m_manager.addObject(button);
  // A press alone is no click for a plain button; this one reports it.
  EXPECT_TRUE(button->setPressed(true));
  EXPECT_TRUE(button->setPressed(false));
  m_pointer->press(110, 110);
  EXPECT_EQ(frame(m_manager), 7);
  m_pointer->release();
  EXPECT_EQ(frame(m_manager), 7);
  EXPECT_GE(g_socialButtonReleases, 1);
}

TEST_F(FacebookButtonTest, LastLoadedIsCurrentUntilAnySocialButtonGoes) {
  EXPECT_EQ(cFacebookButton::getCurrent(), nullptr);
  auto first = std::make_unique<cFacebookButton>(1, child(*m_doc, "share"));
  EXPECT_EQ(cFacebookButton::getCurrent(), first.get());
  auto second = std::make_unique<cFacebookButton>(2, child(*m_doc, "silent"));
  EXPECT_EQ(cFacebookButton::getCurrent(), second.get());
  first.reset();
  EXPECT_EQ(cFacebookButton::getCurrent(), nullptr) << "whichever button goes clears it";
  // Loading a node without a message keeps the message read before.
  auto third = std::make_unique<cFacebookButton>(3, child(*m_doc, "share"));
  third->load(child(*m_doc, "silent"));
  EXPECT_EQ(cFacebookButton::getCurrent(), third.get());
  EXPECT_EQ(third->getBody().substr(0, 11), "Rejoins-moi");
}

TEST_F(FacebookButtonTest, LikedAndPostedComeFromTheGameState) {
  // No game state yet: nothing recorded.
  EXPECT_TRUE(cFacebookButton::isNotFacebooked());
  EXPECT_TRUE(cFacebookButton::isNotFacebookPosted());
  cGameState state;
  struct Row {
    const char* key;
    int value;
    bool liked;
    bool posted;
  };
  const Row rows[] = {
      {nullptr, 0, false, false},
      {"is_facebooked", 1, true, false},
      {"is_facebook_posted", 1, true, true},
      {"is_facebooked", 0, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key ? row.key : "absent");
    if (row.key) state.setIntValue(row.key, row.value);
    EXPECT_EQ(cFacebookButton::isNotFacebooked(), !row.liked);
    EXPECT_EQ(cFacebookButton::isNotFacebookPosted(), !row.posted);
  }
}

}  // namespace
