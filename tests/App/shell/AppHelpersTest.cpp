// Application helpers over the running game's services: the payments group
// in the settings and localised texts read from layouts.
#include <gtest/gtest.h>

#include "Engine/iSettings.h"
#include "GameDriver.h"
#include "Widgets/AppHelpers.h"

namespace {

using test::GameDriver;

TEST(PaymentsGroup, AFreshPlayerGetsBWrittenAndLaterCallsAnswerTheFirstAnswer) {
  GameDriver game;
  game.step();
  Engine::iSettings* settings = Engine::iSettings::getInstance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(getPaymentsGroup(), "B");
  std::string stored;
  ASSERT_TRUE(settings->getString("payments", "group", &stored));
  EXPECT_EQ(stored, "B");
  settings->setString("payments", "group", "A");
  EXPECT_EQ(getPaymentsGroup(), "B") << "read once";
}

TEST(PaymentsGroup, AStoredGroupIsKept) {
  GameDriver game;
  game.step();
  Engine::iSettings::getInstance()->setString("payments", "group", "A");
  EXPECT_EQ(getPaymentsGroup(), "A") << "the previous driver's cache is gone";
}

TEST(LocalizedText, TheElementsStringIsTranslatedAndAMissingOneIsEmptyAndLogged) {
  GameDriver::Options options;
  options.dataFiles = {{"common/test_texts.xml",
                        "<texts><quit string=\"exit.quit\"/><plain string=\"As it is\"/></texts>"}};
  GameDriver game(std::move(options));
  game.step();
  EXPECT_EQ(loadLocalizedText("quit", "common/test_texts.xml"), L"Quit");
  EXPECT_EQ(loadLocalizedText("plain", "common/test_texts.xml"), L"As it is");
  EXPECT_EQ(loadLocalizedText("none", "common/test_texts.xml"), L"");
  EXPECT_TRUE(game.logContains("can't find text message none / common/test_texts.xml"));
  EXPECT_EQ(loadLocalizedText("quit", "common/no_such_file.xml"), L"");
  EXPECT_TRUE(game.logContains("can't find text message quit / common/no_such_file.xml"));
}

}  // namespace
