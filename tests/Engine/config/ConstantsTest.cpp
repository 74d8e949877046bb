// Constants by group and name over a real "sys/constants.xml".
#include "ConfigFixture.h"
#include "Engine/DXColor.h"
#include "Engine/cError.h"
#include "config/cConstants.h"

using namespace configtest;
using Engine::cConstants;

namespace {

// Each test writes a small constants document, loads it and asks for values by group (the element)
// and name (the attribute). A getter's result says whether the value was present, not whether its
// text could be read, so the tests check the result and the output separately. Asking for an
// absent value also stores it, which makes the order of calls within a test matter. The file
// manager has to be running before the constants are created, and the constants are released
// before it.
class ConstantsTest : public ConfigFixture {
 protected:
  void load(const std::string& groups) {
    startFiles("<constants>" + std::string(kGame) + groups + "</constants>");
    m_constants = std::make_unique<cConstants>("sys/constants.xml");
  }
  void TearDown() override {
    m_constants.reset();
    ConfigFixture::TearDown();
  }
  std::unique_ptr<cConstants> m_constants;
};

TEST_F(ConstantsTest, AbsentNumbersStoreTheirDefaultForTheRestOfTheRun) {
  load("<Time MaxFps=\"60\"/>");
  int i = 0;
  EXPECT_FALSE(m_constants->getInt("g", "n", &i, 7));
  EXPECT_EQ(i, 7);
  // The first call stored 7, so the value now counts as present and the new default 9 is ignored.
  EXPECT_TRUE(m_constants->getInt("g", "n", &i, 9));
  EXPECT_EQ(i, 7);

  float f = 0;
  EXPECT_FALSE(m_constants->getFloat("g", "big", &f, 1234567.0f));
  EXPECT_EQ(f, 1234570.0f);  // passed through six significant digits
  EXPECT_FALSE(m_constants->getFloat("g", "half", &f, 0.5f));
  EXPECT_EQ(f, 0.5f);

  float minFps = 0, maxFps = 0;
  // The group exists but lacks this name, so the default is used just as for a missing group.
  EXPECT_FALSE(m_constants->getFloat("Time", "MinFps", &minFps, 15));
  EXPECT_TRUE(m_constants->getFloat("Time", "MaxFps", &maxFps, 200));
  EXPECT_EQ(minFps, 15.0f);
  EXPECT_EQ(maxFps, 60.0f);
  EXPECT_FALSE(m_constants->getFloat("time", "MaxFps", &maxFps, 200));  // case-sensitive
  EXPECT_EQ(maxFps, 200.0f);

  bool b = true;
  EXPECT_FALSE(m_constants->getBool("g", "flag", &b, false));
  EXPECT_FALSE(b);
}

TEST_F(ConstantsTest, PresentTextsReadAsTheGetterSays) {
  load(
      "<v abc=\"abc\" blank42=\" 42\" trail=\"15abc\" one=\"1\" zero=\"0\" two=\"2\" word=\"true\""
      " huge=\"4294967296\" neg=\"-3\" color=\"0xff102030\" vec=\"1.5,2,-3\" s=\"h&#233;llo\"/>");
  struct IntRow {
    const char* name;
    // Text that gives no number leaves -99 in place, not the default 0 passed to the getter.
    // 4294967296 is 2 to the 32nd and does not fit an int, so it is refused rather than wrapped to
    // 0.
    int expected;  // the output starts at -99
  };
  for (IntRow r :
       {IntRow{"abc", -99}, {"blank42", 42}, {"trail", 15}, {"huge", -99}, {"neg", -3}}) {
    int v = -99;
    EXPECT_TRUE(m_constants->getInt("v", r.name, &v, 0)) << r.name;
    EXPECT_EQ(v, r.expected) << r.name;
  }
  struct BoolRow {
    const char* name;
    bool start, expected;
  };
  // "two" is tried from both starting values to show that a text other than 0 or 1 leaves the
  // output as it was.
  for (BoolRow r : {BoolRow{"one", false, true},
                    {"zero", true, false},
                    {"two", false, false},
                    {"two", true, true},
                    {"word", false, false}}) {
    bool v = r.start;
    EXPECT_TRUE(m_constants->getBool("v", r.name, &v, false)) << r.name;
    EXPECT_EQ(v, r.expected) << r.name;
  }
  DXColor c;
  EXPECT_TRUE(m_constants->getColor("v", "color", &c));
  EXPECT_EQ(c.toARGB(), 0xff102030u);
  float x = 0, y = 0, z = 0;
  EXPECT_TRUE(m_constants->getVector3("v", "vec", x, y, z));
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(y, 2.0f);
  EXPECT_EQ(z, -3.0f);
  std::string s;
  EXPECT_TRUE(m_constants->getString("v", "s", &s));
  // Character 233 comes out as the two UTF-8 bytes C3 A9.
  EXPECT_EQ(s, "h\xC3\xA9llo");
}

TEST_F(ConstantsTest, AbsentTextsStayUntouchedAndAreStoredEmpty) {
  load("");
  std::string s = "keep";
  // This getter takes no default, so there is only an empty text to store, and the caller's string
  // is kept.
  EXPECT_FALSE(m_constants->getString("g", "s", &s));
  EXPECT_EQ(s, "keep");
  int i = 5;
  EXPECT_TRUE(m_constants->getInt("g", "s", &i, 9));  // stored empty: present, unreadable
  EXPECT_EQ(i, 5);
  std::wstring title;
  EXPECT_FALSE(m_constants->getWString("game", "window_title", &title));
  EXPECT_TRUE(title.empty());
}

TEST_F(ConstantsTest, RepeatedGroupsMergeAndTheLaterElementWins) {
  load("<game a=\"1\" b=\"1\"/><other/><game b=\"2\" c=\"3\"/>");
  int a = 0, b = 0, c = 0;
  EXPECT_TRUE(m_constants->getInt("game", "a", &a, 0));
  EXPECT_TRUE(m_constants->getInt("game", "b", &b, 0));
  EXPECT_TRUE(m_constants->getInt("game", "c", &c, 0));
  // One digit for each value: a = 1 from the earlier element, b = 2 from the later one, c = 3, so
  // 100 + 20 + 3. The directory read below comes from yet another "game" element, the one load
  // puts first.
  EXPECT_EQ(a * 100 + b * 10 + c, 123);
  std::wstring dir;
  EXPECT_TRUE(m_constants->getWString("game", "app_directory", &dir));
  EXPECT_EQ(dir, L"Game");
}

TEST_F(ConstantsTest, NumbersReadAndDefaultsStoredAlikeUnderACommaLocale) {
  // Set before load, so that the file is read and the defaults are stored under the comma locale
  // too. A reader that followed the locale would stop at the point and take "2.5" as 2.
  test::CommaDecimalLocale german;
  ASSERT_TRUE(german.active()) << "de_DE.UTF-8 is missing: run scripts/install-deps.sh";
  load("<Time Speed=\"2.5\"/>");
  float f = 0;
  EXPECT_FALSE(m_constants->getFloat("g", "half", &f, 0.5f));
  EXPECT_EQ(f, 0.5f);
  EXPECT_TRUE(m_constants->getFloat("g", "half", &f, 9.0f));  // the stored default
  EXPECT_EQ(f, 0.5f);
  EXPECT_FALSE(m_constants->getFloat("g", "big", &f, 1234567.0f));
  EXPECT_EQ(f, 1234570.0f);  // "1.23457e+006"
  EXPECT_TRUE(m_constants->getFloat("Time", "Speed", &f, 1.0f));
  EXPECT_EQ(f, 2.5f);
}

TEST_F(ConstantsTest, MissingFileLeavesEveryDefault) {
  startFiles(std::string("<c>") + kGame + "</c>");
  // Built directly instead of through load, since the name must match no file; the constructor
  // does not throw, and the getters fall back to their defaults.
  cConstants constants("sys/no_such_constants.xml");
  bool b = true;
  EXPECT_FALSE(constants.getBool("graphics", "only_windowed", &b, false));
  EXPECT_FALSE(b);
  EXPECT_THROW(cConstants("x"), Engine::cError);  // one instance at a time
}

}  // namespace
