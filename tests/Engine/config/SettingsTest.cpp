// Settings read, changed, saved as a signed UTF-16 document and read back at
// the next start.
#include "ConfigFixture.h"
#include "Engine/DXColor.h"
#include "Engine/TextUtils.h"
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
