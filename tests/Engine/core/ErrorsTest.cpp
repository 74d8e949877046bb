/*
 * Checks how engine errors are formatted, carried and reported, and a few platform helpers for
 * language codes, debug output, text narrowing and module names. Assertions come in two kinds:
 * assertCheck throws a cError, while ENGINE_ASSERT reports to stderr or to a sink and lets the
 * code go on. Sinks and the shared error text are global state, so each test that sets one clears
 * it again before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/EngineErrors.h"
#include "Engine/PlatformHelpers.h"
#include "logic/cEngine.h"

namespace {

TEST(EngineErrors, AssertCheckPassesTheExpressionThroughWhenTrue) {
  const char* expression = "a != 0";
  // Both sides are char pointers, so this compares addresses: the argument itself is returned, not
  // a copy.
  EXPECT_EQ(Engine::assertCheck(true, expression, "x", 12), expression);
}

TEST(EngineErrors, AssertCheckThrowsTheFormattedText) {
  try {
    Engine::assertCheck(false, "a != 0", "x", 12);
    FAIL() << "no throw";
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "Assert('a != 0') at x:12");
  }
}

TEST(EngineErrors, AssertCheckCutsOverlongTextToItsBuffer) {
  const std::string expression(5000, 'e');
  try {
    Engine::assertCheck(false, expression.c_str(), "file", 1);
  } catch (const Engine::cError& error) {
    // The text is cut to 2047 characters, which with the closing zero fill 2048.
    EXPECT_EQ(error.text().size(), 2047u);
  }
}

TEST(EngineErrors, SharedErrorTextIsOneObject) {
  Engine::getErrorText() = "broken pack";
  EXPECT_EQ(&Engine::getErrorText(), &Engine::getErrorText());
  EXPECT_EQ(Engine::getErrorText(), "broken pack");
  Engine::getErrorText().clear();
}

TEST(EngineErrors, OneErrorTypeCarriesNarrowAndWideTextAsThrown) {
  try {
    throw Engine::cError("composed");
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "composed");
  }
  // Wide text beyond Latin-1 comes back unchanged.
  const std::wstring wide = L"wide \u00e9\u4e2d\U0001F600";
  // The characters beyond ASCII take two, three and four bytes in UTF-8, so each longer form is
  // covered once.
  try {
    throw Engine::cError(wide);
  } catch (const Engine::cError& error) {
    EXPECT_EQ(error.wideText(), wide);
    EXPECT_EQ(error.text(), "wide \xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80");
  }
}

TEST(EngineErrors, FailedChecksReportInTheAssertFormatByDefault) {
  testing::internal::CaptureStderr();
  ENGINE_ASSERT(2 < 1);
  // The offset of 1 points at the ENGINE_ASSERT line, which must stay directly above.
  const std::string line = __FILE__ ":" + std::to_string(__LINE__ - 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Assert('2 < 1') at " + line + "\n");
}

TEST(EngineErrors, FailedChecksGoToTheSinkAndCarryOn) {
  std::string seen;
  Engine::setAssertSink([&](const char* expression, const char* file, int line) {
    seen = std::string(expression) + "@" + std::to_string(line);
  });
  int after = 0;
  ENGINE_ASSERT(1 + 1 == 3);
  after = 1;
  // The sink holds a reference to a local string, so it has to go before the test returns.
  Engine::setAssertSink({});
  // The failed check stands exactly three lines up; adding a line between them breaks the expected
  // number.
  EXPECT_EQ(seen, "1 + 1 == 3@" + std::to_string(__LINE__ - 3));
  EXPECT_EQ(after, 1);
}

TEST(PlatformHelpers, FixedAnswers) {
  EXPECT_EQ(Engine::getPlatformName(), "win");
  EXPECT_GT(Engine::getPerformanceRating(), 3.2f);
  // This is the largest finite float, so any minimum rating that is asked for is met.
  EXPECT_EQ(Engine::getPerformanceRating(), 3.4028235e38f);
  EXPECT_EQ(Engine::getApplicationId(), "");
}

TEST(PlatformHelpers, LanguageCodes) {
  // Language 22 is not in the table and falls back to English, as does 0. For 0x0407 only the low
  // byte 7 counts, which gives de.
  const std::pair<int, const char*> rows[] =
      {
          {4, "zh-Hans"}, {7, "de"},  {9, "en"},      {10, "es"}, {12, "fr"},
          {14, "hu"},     {16, "it"}, {17, "ja"},     {18, "ko"}, {25, "ru"},
          {22, "en"},     {0, "en"},  {0x0407, "de"},  // the low 8 bits decide
      };
  for (const auto& [language, code] : rows) EXPECT_EQ(Engine::languageCodeFor(language), code);
}

TEST(PlatformHelpers, DebugOutputIsSilentUnlessASinkListens) {
  std::string seen;
  // No sink is set yet, so this text must not turn up in the result.
  Engine::debugPrint("(WW) lost %d", 1);
  Engine::setDebugSink([&](const std::string& text) { seen = text; });
  Engine::debugPrint("(WW) lost %d", 2);
  Engine::setDebugSink({});
  EXPECT_EQ(seen, "(WW) lost 2");
}

TEST(PlatformHelpers, WideToNarrowTextStopsAtAWholeCharacter) {
  // Room for four bytes and the closing zero. The first text fills it with a, b and a two-byte
  // letter; in the second that letter would need a fifth byte and is dropped whole.
  char buffer[5];
  Engine::wideToNarrowText(buffer, L"ab\u00e9c", sizeof buffer);
  EXPECT_STREQ(buffer, "ab\xc3\xa9");
  Engine::wideToNarrowText(buffer, L"abc\u00e9", sizeof buffer);
  EXPECT_STREQ(buffer, "abc");
}

TEST(ExecutableLookup, ModulesMatchAnywhereAfterLowerCasing) {
  using Engine::findExecutableModule;
  // The first path that matches wins, whatever its case and wherever it stands in the list.
  EXPECT_EQ(findExecutableModule({L"/lib/libc.so.6", L"/opt/GAME.EXE", L"/lib/x.so"}),
            L"/opt/GAME.EXE");
  // The match may lie in a folder name: the .tmp in the folder is enough, and it comes before the
  // real .exe.
  EXPECT_EQ(findExecutableModule({L"/lib/a.so", L"/tmp.tmp/lib.so", L"/b.exe"}),
            L"/tmp.tmp/lib.so");
  // With no match the last path is returned, and an empty list gives empty text.
  EXPECT_EQ(findExecutableModule({L"/lib/a.so", L"/lib/b.so"}), L"/lib/b.so");
  EXPECT_EQ(findExecutableModule({}), L"");
}

TEST(ExecutableLookup, WindowClassNameFromTheFileName) {
  // The part after the last slash or backslash is lower-cased and given a fixed prefix. Without
  // any separator the result is empty.
  EXPECT_EQ(Engine::windowClassNameFor(L"/opt/Games/Bastion-Line"), L"tarvosh_bastion-line");
  EXPECT_EQ(Engine::windowClassNameFor(L"C:\\Games\\TD.exe"), L"tarvosh_td.exe");
  EXPECT_EQ(Engine::windowClassNameFor(L"nofolder"), L"");
}

}  // namespace
