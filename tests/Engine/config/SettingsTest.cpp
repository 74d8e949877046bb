// Settings read, changed, saved as a signed UTF-16 document and read back at
// the next start.
#include <cstdio>
#include <functional>
#include <string>

#include "ConfigFixture.h"
#include "Engine/DXColor.h"
#include "Engine/TextUtils.h"
#include "Engine/iSettings.h"
#include "config/cSettings.h"

using namespace configtest;
using Engine::cSettings;

namespace {

class SettingsTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    startFiles(std::string("<c>") + kGame + "</c>");
  }
  // The saved file as the game reads it: decoded from UTF-16LE after the mark.
  std::wstring savedText() {
    const std::string bytes = content("sys/settings.xml");
    EXPECT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::wstring text;
    Engine::utf16UnitsToWide(text, reinterpret_cast<const unsigned char*>(bytes.data()) + 2,
                             (bytes.size() - 2) / 2);
    return text;
  }
};

TEST_F(SettingsTest, SaveWritesTheDocumentSignedInByteOrder) {
  {
    cSettings s("sys/settings.xml");
    const bool on = true;
    const unsigned w = 1024, h = 768, reserve = 5000;
    const float sound = 0.5f;
    const int perf = 2;
    s.setBool("graphics", "fullscreen", &on);
    s.setUInt("graphics", "width", &w);
    s.setUInt("graphics", "height", &h);
    s.setUInt("graphics", "reserve_sprite_count", &reserve);
    s.setFloat("Sound", "Sound", &sound);
    s.setInt("device", "performance", &perf);
    s.setString("payments", "group", "B");
    s.save();
  }  // the destructor saves again
  EXPECT_EQ(readFile(user() / "sys" / "settings.xml").substr(0, 4), "SECF");
  EXPECT_EQ(savedText(),
            L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>"
            L"<Sound Sound=\"0.5\" />"
            L"<device performance=\"2\" />"
            L"<graphics fullscreen=\"1\" height=\"768\" reserve_sprite_count=\"5000\" "
            L"width=\"1024\" />"
            L"<payments group=\"B\" />"
            L"</main>");
}

TEST_F(SettingsTest, ValuesReadBackAtTheNextStart) {
  const std::wstring tricky = L"a\"b<c>&d'e \x00E9\x4E2D";
  {
    cSettings s("sys/settings.xml");
    unsigned width = 800;
    EXPECT_FALSE(s.getUInt("graphics", "width", &width));  // read, never set
    const bool on = true;
    s.setBool("graphics", "fullscreen", &on);
    DXColor white(1, 1, 1, 1), black(0, 0, 0, 1);
    s.setColor("c", "white", &white);
    s.setColor("c", "black", &black);
    s.setVector3("c", "v", 1.5f, -2, 1e7f);
    s.setWString("c", "tricky", tricky);
    const long neg = -5;
    s.setLong("c", "neg", &neg);
  }
  restartFiles();
  cSettings s("sys/settings.xml");
  unsigned width = 800;
  EXPECT_TRUE(s.getUInt("graphics", "width", &width));  // saved empty: default kept
  EXPECT_EQ(width, 800u);
  bool full = false;
  EXPECT_TRUE(s.getBool("graphics", "fullscreen", &full));
  EXPECT_TRUE(full);
  std::wstring text;
  EXPECT_TRUE(s.getWString("c", "white", &text));
  EXPECT_EQ(text, L"0xffffffff");
  EXPECT_TRUE(s.getWString("c", "black", &text));
  EXPECT_EQ(text, L"0xff000000");
  EXPECT_TRUE(s.getWString("c", "v", &text));
  EXPECT_EQ(text, L"1.5 -2 1e+007");
  float x = 0, y = 0, z = 0;
  EXPECT_TRUE(s.getVector3("c", "v", x, y, z));
  EXPECT_EQ(z, 1e7f);
  EXPECT_TRUE(s.getWString("c", "tricky", &text));
  EXPECT_EQ(text, tricky);
  long neg = 0;
  EXPECT_TRUE(s.getLong("c", "neg", &neg));
  EXPECT_EQ(neg, -5);
  DXColor c;
  EXPECT_TRUE(s.getColor("c", "white", &c));
  EXPECT_EQ(c.toARGB(), 0xffffffffu);
}

// A tab, line feed or carriage return written as itself reads back as a space.
TEST_F(SettingsTest, ValuesWithLineBreaksAndTabsSurviveASave) {
  writeFile(data() / "sys" / "settings.xml",
            "<main><g a=\"1&#9;2&#10;3&#13;4\" b=\"&#13;&#10;\"/></main>");
  restartFiles();
  { cSettings s("sys/settings.xml"); }  // saved on destruction
  restartFiles();
  cSettings s("sys/settings.xml");
  std::wstring text;
  EXPECT_TRUE(s.getWString("g", "a", &text));
  EXPECT_EQ(text, L"1\t2\n3\r4");
  EXPECT_TRUE(s.getWString("g", "b", &text));
  EXPECT_EQ(text, L"\r\n");
}

TEST_F(SettingsTest, AbsentValuesAndLetterCase) {
  writeFile(data() / "sys" / "settings.xml", "<settings><Sound Music=\"0.25\"/></settings>");
  restartFiles();
  cSettings s("sys/settings.xml");
  float music = 1.0f;
  EXPECT_TRUE(s.getFloat("Sound", "Music", &music));
  EXPECT_EQ(music, 0.25f);
  music = 1.0f;
  EXPECT_FALSE(s.getFloat("sound", "Music", &music));  // another group
  EXPECT_EQ(music, 1.0f);
  int perf = -1;
  EXPECT_FALSE(s.getInt("device", "performance", &perf));
  EXPECT_EQ(perf, -1);
  const std::wstring doc = s.buildDocument();
  EXPECT_NE(doc.find(L"<Sound Music=\"0.25\" /><device performance=\"\" /><sound Music=\"\" />"),
            std::wstring::npos);
  EXPECT_EQ(doc.find(L'\n'), std::wstring::npos);
}

TEST_F(SettingsTest, AVolumeSavedUnderACommaLocaleReadsBackTheSame) {
  test::CommaDecimalLocale german;
  ASSERT_TRUE(german.active()) << "de_DE.UTF-8 is missing: run scripts/install-deps.sh";
  {
    cSettings s("sys/settings.xml");
    const float volume = 0.5f;
    s.setFloat("Sound", "Sound", &volume);
    s.setVector3("c", "v", 1.5f, -0.25f, 1e-5f);
  }
  EXPECT_NE(savedText().find(L"<Sound Sound=\"0.5\" />"), std::wstring::npos) << savedText();
  EXPECT_NE(savedText().find(L"v=\"1.5 -0.25 1e-005\""), std::wstring::npos) << savedText();
  restartFiles();
  cSettings s("sys/settings.xml");
  float volume = 1.0f;
  EXPECT_TRUE(s.getFloat("Sound", "Sound", &volume));
  EXPECT_EQ(volume, 0.5f);
  float x = 0, y = 0, z = 0;
  EXPECT_TRUE(s.getVector3("c", "v", x, y, z));
  EXPECT_EQ(x * 100 + y * 100, 125.0f);
  EXPECT_EQ(z, 1e-5f);
}

TEST_F(SettingsTest, AFileCutInHalfKeepsWhatItHeldAndIsSetAside) {
  {
    cSettings s("sys/settings.xml");
    const float sound = 0.25f, music = 0.75f;
    const int performance = 2;
    const bool on = true;
    s.setFloat("Sound", "Music", &music);
    s.setFloat("Sound", "Sound", &sound);
    s.setInt("device", "performance", &performance);
    s.setBool("graphics", "fullscreen", &on);
  }
  // Cut the stored file in the middle of the "graphics" element.
  const fs::path file = user() / "sys" / "settings.xml";
  const std::string whole = readFile(file);
  const std::string text = content("sys/settings.xml");
  const std::size_t at = text.find(std::string("f\0u\0l\0l\0", 8));  // UTF-16LE "full"
  ASSERT_NE(at, std::string::npos);
  const std::size_t cut = 4 + at;  // the signature comes first on disk
  ASSERT_LT(cut, whole.size());
  writeFile(file, whole.substr(0, cut));
  const std::string half = readFile(file);

  restartFiles();
  {
    cSettings s("sys/settings.xml");
    float sound = 0, music = 0;
    int performance = -1;
    EXPECT_TRUE(s.getFloat("Sound", "Sound", &sound));
    EXPECT_TRUE(s.getFloat("Sound", "Music", &music));
    EXPECT_TRUE(s.getInt("device", "performance", &performance));
    EXPECT_EQ(sound, 0.25f);
    EXPECT_EQ(music, 0.75f);
    EXPECT_EQ(performance, 2);
    EXPECT_EQ(readFile(file), half) << "nothing is written before the first save";
  }
  // Both files: the broken one as it was, beside a complete one written anew.
  EXPECT_EQ(readFile(user() / "sys" / "settings.xml.bad"), half);
  EXPECT_NE(m_log.find("(WW) Settings 'sys/settings.xml' did not read whole"), std::string::npos);
  EXPECT_NE(savedText().find(L"<Sound Music=\"0.75\" Sound=\"0.25\" />"), std::wstring::npos);
  EXPECT_NE(savedText().find(L"</main>"), std::wstring::npos);

  // The next start reads the new file whole and sets nothing aside again.
  fs::remove(user() / "sys" / "settings.xml.bad");
  restartFiles();
  { cSettings s("sys/settings.xml"); }
  EXPECT_FALSE(fs::exists(user() / "sys" / "settings.xml.bad"));
}

// A stored value that is no value of its type, or outside the range its
// reader can use, is refused in one line naming the file, the value and its
// text; the reader's own value is used and stored in its place, so the next
// read and the next start are silent.
TEST_F(SettingsTest, RefusedValuesAreReportedOnceAndReplacedByTheCallersValue) {
  struct Row {
    const char* group;
    const char* name;
    const char* text;
    // How the value's reader reads it: its getter and its value before the read.
    std::function<bool(cSettings&, std::wstring& used)> read;
    const char* line;  // empty: the text is taken
  };
  auto asUInt = [](const char* g, const char* n, unsigned before) {
    return [=](cSettings& s, std::wstring& used) {
      unsigned v = before;
      const bool present = s.getUInt(g, n, &v);
      used = std::to_wstring(v);
      return present;
    };
  };
  auto asInt = [](const char* g, const char* n, int before) {
    return [=](cSettings& s, std::wstring& used) {
      int v = before;
      const bool present = s.getInt(g, n, &v);
      used = std::to_wstring(v);
      return present;
    };
  };
  auto asFloat = [](const char* g, const char* n, float before) {
    return [=](cSettings& s, std::wstring& used) {
      float v = before;
      const bool present = s.getFloat(g, n, &v);
      used = Engine::utf8StringToWide(std::to_string(v));
      return present;
    };
  };
  auto asBool = [](const char* g, const char* n, bool before) {
    return [=](cSettings& s, std::wstring& used) {
      bool v = before;
      const bool present = s.getBool(g, n, &v);
      used = v ? L"1" : L"0";
      return present;
    };
  };
  auto asColor = [](const char* g, const char* n, unsigned before) {
    return [=](cSettings& s, std::wstring& used) {
      DXColor v;
      v.setARGB(before);
      const bool present = s.getColor(g, n, &v);
      char text[16];
      std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(v.toARGB()));
      used = Engine::utf8StringToWide(text);
      return present;
    };
  };
  auto asVector = [](const char* g, const char* n) {
    return [=](cSettings& s, std::wstring& used) {
      float x = 0.5f, y = 0.5f, z = 0.5f;
      const bool present = s.getVector3(g, n, x, y, z);
      used = Engine::utf8StringToWide(std::to_string(x) + " " + std::to_string(y) + " " +
                                      std::to_string(z));
      return present;
    };
  };
  const Row rows[] = {
      // A number with text after it is used as read, and said.
      {"graphics", "width", "800px", asUInt("graphics", "width", 1024),
       "(WW) Settings 'sys/settings.xml': graphics/width '800px' has text after its number; 800 "
       "is used."},
      {"Sound", "Music", "0.5 loud", asFloat("Sound", "Music", 1.0f),
       "(WW) Settings 'sys/settings.xml': Sound/Music '0.5 loud' has text after its number; 0.5 "
       "is used."},
      // A colour is hexadecimal digits alone; a vector three numbers alone.
      {"c", "tint", "red", asColor("c", "tint", 0xff102030u),
       "(WW) Settings 'sys/settings.xml': c/tint 'red' is not a colour; 0xff102030 is used."},
      {"c", "tint", "0x80ff0000 bright", asColor("c", "tint", 0xff102030u),
       "(WW) Settings 'sys/settings.xml': c/tint '0x80ff0000 bright' is not a colour; 0xff102030 "
       "is used."},
      {"c", "tint", "0x00ff0000", asColor("c", "tint", 0xff102030u), ""},
      {"c", "v", "1 2", asVector("c", "v"),
       "(WW) Settings 'sys/settings.xml': c/v '1 2' is not three numbers; 0.5 0.5 0.5 is used."},
      {"c", "v", "1 2 3 4", asVector("c", "v"),
       "(WW) Settings 'sys/settings.xml': c/v '1 2 3 4' is not three numbers; 0.5 0.5 0.5 is "
       "used."},
      {"c", "v", "1.25,2,3", asVector("c", "v"), ""},
      {"graphics", "width", "abc", asUInt("graphics", "width", 800),
       "(WW) Settings 'sys/settings.xml': graphics/width 'abc' is not a number; 800 is used."},
      {"graphics", "width", "-5", asUInt("graphics", "width", 800),
       "(WW) Settings 'sys/settings.xml': graphics/width '-5' is outside 1..8192; 800 is "
       "used."},
      {"graphics", "height", "0", asInt("graphics", "height", 600),
       "(WW) Settings 'sys/settings.xml': graphics/height '0' is outside 1..8192; 600 is used."},
      {"graphics", "fullscreen", "2", asBool("graphics", "fullscreen", false),
       "(WW) Settings 'sys/settings.xml': graphics/fullscreen '2' is not 0 or 1; 0 is used."},
      {"graphics", "fullscreen", "yes", asBool("graphics", "fullscreen", true),
       "(WW) Settings 'sys/settings.xml': graphics/fullscreen 'yes' is not 0 or 1; 1 is used."},
      {"Sound", "Music", "-5", asFloat("Sound", "Music", 1.0f),
       "(WW) Settings 'sys/settings.xml': Sound/Music '-5' is outside 0..1; 0 is used."},
      {"Sound", "Sound", "3", asFloat("Sound", "Sound", 0.5f),
       "(WW) Settings 'sys/settings.xml': Sound/Sound '3' is outside 0..1; 1 is used."},
      {"Sound", "Sound", "nan", asFloat("Sound", "Sound", 0.5f),
       "(WW) Settings 'sys/settings.xml': Sound/Sound 'nan' is not a number; 0.5 is used."},
      {"device", "performance", "7", asInt("device", "performance", -1),
       "(WW) Settings 'sys/settings.xml': device/performance '7' is outside -1..2; -1 is "
       "used."},
      // Values in range, and the empty text of a value read and never set.
      {"graphics", "width", "1280", asUInt("graphics", "width", 800), ""},
      {"Sound", "Music", "0.25", asFloat("Sound", "Music", 1.0f), ""},
      {"graphics", "fullscreen", "1", asBool("graphics", "fullscreen", false), ""},
      {"graphics", "width", "", asUInt("graphics", "width", 800), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.group) + "/" + row.name + " = " + row.text);
    writeFile(user() / "sys" / "settings.xml", std::string("<main><") + row.group + " " + row.name +
                                                   "=\"" + row.text + "\"/></main>");
    restartFiles();
    m_log.clear();
    std::wstring used, usedAgain;
    {
      cSettings s("sys/settings.xml");
      EXPECT_TRUE(row.read(s, used));
      EXPECT_TRUE(row.read(s, usedAgain));
      EXPECT_EQ(usedAgain, used);
    }
    if (*row.line) {
      EXPECT_EQ(m_log, std::string(row.line) + "\n");
    } else {
      EXPECT_EQ(m_log, "");
      if (*row.text) {
        EXPECT_EQ(Engine::wideToUtf8(used).substr(0, 4), std::string(row.text).substr(0, 4));
      }
    }
    // What is used went to the file in place of a refused text.
    restartFiles();
    m_log.clear();
    cSettings again("sys/settings.xml");
    std::wstring next;
    EXPECT_TRUE(row.read(again, next));
    EXPECT_EQ(next, used);
    EXPECT_EQ(m_log, "");
  }
}

// A full disk while saving: the failure is reported and the last good file
// stays whole, so the next start still finds the nickname.
TEST_F(SettingsTest, ASaveOnAFullDiskFailsAndKeepsTheLastFile) {
  cSettings s("sys/settings.xml");
  s.setString("user", "nickname", "Ada");
  s.save();
  const std::string before = readFile(user() / "sys" / "settings.xml");
  s.setString("user", "nickname", std::string(2000, 'x'));
  {
    test::DiskFullAt full(before.size() + 100);
    EXPECT_ANY_THROW(s.save());
    // A change the player made, saved at once: the failure is logged, never
    // thrown into the screen that made it.
    EXPECT_FALSE(Engine::saveSettingsNow());
  }
  EXPECT_NE(m_log.find("(EE) The settings could not be saved"), std::string::npos);
  EXPECT_EQ(readFile(user() / "sys" / "settings.xml"), before);
  EXPECT_FALSE(fs::exists(user() / "sys" / "settings.xml.tmp"));
  EXPECT_NE(savedText().find(L"nickname=\"Ada\""), std::wstring::npos);
  // The change stayed in memory and goes with the next save that has room.
  EXPECT_TRUE(Engine::saveSettingsNow());
  EXPECT_NE(savedText().find(L"nickname=\"xxxx"), std::wstring::npos);
}

TEST_F(SettingsTest, AFailedSaveInTheDestructorIsLoggedNotThrown) {
  // A folder where the file should go makes the create fail, even for root.
  fs::create_directories(user() / "sys" / "settings.xml");
  {
    cSettings s("sys/settings.xml");
    const int v = 1;
    s.setInt("g", "v", &v);
    EXPECT_ANY_THROW(s.save());
  }
  EXPECT_NE(m_log.find("(EE) Settings 'sys/settings.xml' not saved"), std::string::npos);
}

}  // namespace
