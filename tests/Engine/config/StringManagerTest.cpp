// Translations from "sys/strings.xml" and the dump of untranslated texts.
#include "ConfigFixture.h"
#include "Engine/TextUtils.h"
#include "Engine/cXML.h"
#include "config/cConstants.h"
#include "config/cStringManager.h"

using namespace configtest;
using Engine::cStringManager;

namespace {

// Each test calls start() once and then talks to m_strings. The manager is built last and
// destroyed first, with the constants below it and the file services of ConfigFixture below both.
class StringManagerTest : public ConfigFixture {
 protected:
  void start(bool dump, const std::string& strings) {
    // Empty text leaves the file out altogether, which is how the last test gets a manager without
    // translations.
    if (!strings.empty()) writeFile(data() / "sys" / "strings.xml", strings);
    startFiles(std::string("<c>") + kGame + "<game DumpStrings=\"" + (dump ? "1" : "0") +
               "\"/></c>");
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    m_strings = std::make_unique<cStringManager>();
  }
  void TearDown() override {
    // The order matters: in dump mode destroying the manager writes a file, so it has to go while
    // the constants and the base fixture are still up.
    m_strings.reset();
    m_constants.reset();
    ConfigFixture::TearDown();
  }
  std::unique_ptr<Engine::cConstants> m_constants;
  std::unique_ptr<cStringManager> m_strings;
};

const char* kStrings =
    "<Strings>"
    "<s><text>Play</text><translation>Jouer</translation></s>"
    "<s><text>Twice</text><translation>first</translation></s>"
    "<s><text>Twice</text><translation>second</translation></s>"
    "<s><text>Untranslated</text></s>"
    "</Strings>";

TEST_F(StringManagerTest, TranslatesExactTextsOnly) {
  start(false, kStrings);
  EXPECT_EQ(m_strings->translate(L"Play"), L"Jouer");
  EXPECT_EQ(m_strings->translate(L"play"), L"play");
  EXPECT_EQ(m_strings->translate(L"Play "), L"Play ");
  // When a text is listed twice, the later entry wins.
  EXPECT_EQ(m_strings->translate(L"Twice"), L"second");
  // An entry without a translation counts as found and gives an empty text, not the source text.
  EXPECT_EQ(m_strings->translate(L"Untranslated"), L"");
  const std::wstring empty;
  // The addresses are compared: empty input comes back as the very same object, so the result
  // lives only as long as the argument.
  EXPECT_EQ(&m_strings->translate(empty), &empty);
  const std::wstring& first = m_strings->translate(L"one");
  m_strings->translate(L"two");
  EXPECT_EQ(first, L"two");  // the answer for untranslated texts is shared
}

TEST_F(StringManagerTest, DumpModeMarksAndWritesEachMissingTextOnce) {
  start(true, kStrings);
  EXPECT_TRUE(m_strings->isDumping());
  // A missing text comes back with seven exclamation marks in front. Asking three times must still
  // leave a single entry in the dump.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m_strings->translate(L"Exit"), L"!!!!!!!Exit");
  m_strings->translate(L"b");
  m_strings->translate(L"a");
  m_strings->translate(L"B");
  m_strings->translate(L"Tom & <Jerry>");
  EXPECT_EQ(m_strings->translate(L"Play"), L"Jouer");
  // Entries are sorted by character code, so B, Exit and Tom come before a and b. Play is absent
  // because it has a translation.
  const std::wstring expected =
      L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>"
      L"<s>\n<text>B</text>\n<translation>B</translation>\n</s>"
      L"<s>\n<text>Exit</text>\n<translation>Exit</translation>\n</s>"
      L"<s>\n<text>Tom &amp; &lt;Jerry&gt;</text>\n"
      L"<translation>Tom &amp; &lt;Jerry&gt;</translation>\n</s>"
      L"<s>\n<text>a</text>\n<translation>a</translation>\n</s>"
      L"<s>\n<text>b</text>\n<translation>b</translation>\n</s>"
      L"</Strings>";
  EXPECT_EQ(m_strings->buildDump(), expected);

  m_strings.reset();  // writes the dump
  const std::string bytes = content("strdubp.xml");
  // The stored bytes start with a header that content() does not return, so the text is checked
  // through content().
  EXPECT_EQ(readFile(user() / "strdubp.xml").substr(0, 4), "SECF");
  std::wstring text;
  Engine::utf16UnitsToWide(text, reinterpret_cast<const unsigned char*>(bytes.data()),
                           bytes.size() / 2);
  EXPECT_EQ(text, expected);

  // The dump reads back as the texts that were met.
  std::string utf8 = Engine::wideToUtf8(text);
  // The text is UTF-8 by now, so the declared encoding must agree before parsing. The 6 is the
  // length of UTF-16.
  utf8.replace(utf8.find("UTF-16"), 6, "UTF-8");
  Engine::cXML doc(utf8.data(), utf8.size());
  std::map<std::wstring, std::wstring> back;
  for (int i = 0; i < doc.getChildCount(); ++i) {
    Engine::iXML* s = nullptr;
    ASSERT_TRUE(doc.getChildAt(i, s, nullptr));
    std::wstring t, tr;
    s->getChildWString("text", t);
    s->getChildWString("translation", tr);
    back[t] = tr;
  }
  EXPECT_EQ(back.at(L"Tom & <Jerry>"), L"Tom & <Jerry>");
  EXPECT_EQ(back.size(), 5u);
}

TEST_F(StringManagerTest, NoStringsFileTranslatesEveryTextToItself) {
  start(false, "");
  EXPECT_EQ(m_strings->translate(L"Play"), L"Play");
  m_strings->setDumping(true);
  EXPECT_EQ(m_strings->translate(L"Play"), L"!!!!!!!Play");
  m_strings->setDumping(false);
  // Dumping is off again when the manager goes, so no file appears even though a missing text was
  // met while it was on.
  m_strings.reset();
  EXPECT_FALSE(m_files->fileExists("strdubp.xml"));
}

}  // namespace
