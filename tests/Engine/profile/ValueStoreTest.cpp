// The value store: how values are rendered as a props document and read back.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/TextUtils.h"
#include "Engine/cProfile.h"
#include "Engine/cXML.h"
#include "ProfileFixture.h"

using Engine::cProfile;
using Engine::cVector2;

namespace {

// Checks the text form of cProfile's value store from both sides: values are set by type, rendered
// with renderProps() and compared as exact text, or sent through reload() and read again. The
// store is static and outlives each test object, so it is emptied before and after every test.
// reload() empties it once more between parsing and reading, so a value found afterwards has come
// from the text. Some checks skip the document and pass single entries to readEntry().
class ValueStore : public ::testing::Test {
 protected:
  void SetUp() override { cProfile::clearAllValues(); }
  void TearDown() override { cProfile::clearAllValues(); }

  // Parses the props text and reads it into an emptied store.
  static void reload(const std::string& text) {
    Engine::cXML doc(static_cast<XML_ParserStruct*>(nullptr));
    std::string error;
    // A failed assertion returns from reload() alone. The calling test goes on, with the store not
    // yet emptied.
    ASSERT_TRUE(doc.parseText(text.data(), text.size(), error)) << error << "\n" << text;
    cProfile::clearAllValues();
    cProfile::readProps(doc);
  }
};

TEST_F(ValueStore, EmptyStoreRendersDeclarationAndEmptyProps) {
  EXPECT_EQ(cProfile::renderProps(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n</props>");
}

TEST_F(ValueStore, EntryTextsAndTypeOrder) {
  // The values are set in another order than they are expected in. The output groups them by type
  // and sorts by name within a type, so "big" comes before "z" although it was set later.
  cProfile::setValue<std::string>("a", "x");
  cProfile::setValue<int>("score", -5);
  cProfile::setValue<int>("B", 1);
  cProfile::setValue<float>("z", 0.1f);
  // Six significant digits are written: 1234567 becomes 1.23457e+06, so a longer float does not
  // come back exactly.
  cProfile::setValue<float>("big", 1234567.0f);
  cProfile::setValue<bool>("on", true);
  cProfile::setValue<cVector2>("v", cVector2(1.5f, -2.0f));
  // The text holds alpha, red, green and blue in this order, two hex digits each. Blue 0.5 is
  // 127.5 of 255 and is rounded up to 128, which is 80.
  cProfile::setValue<DXColor>("c", DXColor(1.0f, 0.0f, 0.5f, 1.0f));
  EXPECT_EQ(cProfile::renderProps(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n"
            "<p n=\"big\" v=\"1.23457e+06\" t=\"Float\" />\n"
            "<p n=\"z\" v=\"0.1\" t=\"Float\" />\n"
            "<p n=\"B\" v=\"1\" t=\"Int\" />\n"
            "<p n=\"score\" v=\"-5\" t=\"Int\" />\n"
            "<p n=\"c\" v=\"FFFF0080\" t=\"DXColor\" />\n"
            "<p n=\"on\" v=\"1\" t=\"Bool\" />\n"
            "<p n=\"v\" v=\"1.5 -2\" t=\"Vector2\" />\n"
            "<p n=\"a\" v=\"x\" t=\"String\" />\n"
            "</props>");
}

TEST_F(ValueStore, GetAddsAbsentNamesHasDoesNot) {
  EXPECT_FALSE(cProfile::hasValue<int>("n"));
  // Reading an absent name stores a zero under it, so the next hasValue<int> is true and the entry
  // appears in the rendered text.
  EXPECT_EQ(cProfile::getValue<int>("n"), 0);
  EXPECT_TRUE(cProfile::hasValue<int>("n"));
  EXPECT_FALSE(cProfile::hasValue<long>("n"));  // types never mix
  EXPECT_FALSE(cProfile::hasValue<std::string>("m"));
  EXPECT_EQ(cProfile::getValue<cVector2>("m").x, 0.0f);
  EXPECT_NE(cProfile::renderProps().find("<p n=\"n\" v=\"0\" t=\"Int\" />"), std::string::npos);
}

TEST_F(ValueStore, UnknownTypeTextsAreIgnored) {
  // A type text has to match as a whole and in case; wrong case, a trailing space, nothing at all
  // and a shortened word each store no value.
  for (const char* type : {"int", "Int ", "", "Strin"}) cProfile::readEntry(type, "x", "5");
  EXPECT_EQ(cProfile::renderProps(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n</props>");
  cProfile::readEntry("ULong", "hex", "0x10");
  EXPECT_EQ(cProfile::getValue<unsigned long>("hex"), 16u);
}

// Text that XML gives special meaning to, line breaks, characters beyond
// U+FFFF and broken UTF-8: each reads back as it was stored (or, for broken
// bytes, as the replacement character), and the file stays well-formed.
TEST_F(ValueStore, TextValuesRoundTrip) {
  struct Row {
    std::string stored, expected;
  };
  // An XML parser turns a raw line break or tab inside an attribute into a space, so that row
  // passes only if they are written as character references. The control byte 0x01 has no legal
  // form in XML 1.0 and is dropped.
  const Row rows[] = {
      {"a<b & c", "a<b & c"},
      {"&lt; &amp; &quot;", "&lt; &amp; &quot;"},
      {"quote\" apos' >", "quote\" apos' >"},
      {"two\nlines\tand\rtab", "two\nlines\tand\rtab"},
      {"smile \xF0\x9F\x98\x80 done", "smile \xF0\x9F\x98\x80 done"},
      {"ctl\x01x", "ctlx"},
      {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
      {"", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stored);
    cProfile::setValue<std::string>("s", r.stored);
    cProfile::setValue<std::wstring>("w", Engine::utf8StringToWide(r.stored));
    const std::string text = cProfile::renderProps();
    reload(text);
    EXPECT_EQ(cProfile::getValue<std::string>("s"), r.expected);
    EXPECT_EQ(cProfile::getValue<std::wstring>("w"), Engine::utf8StringToWide(r.expected));
  }
  // A four-byte character is written as one standard sequence.
  cProfile::setValue<std::string>("s", "\xF0\x9F\x98\x80");
  // The written bytes are checked directly, since a reading test alone would not show in which
  // form the character was stored.
  EXPECT_NE(cProfile::renderProps().find("v=\"\xF0\x9F\x98\x80\""), std::string::npos);
}

TEST_F(ValueStore, NamesWithMarkupCharactersStayReadable) {
  cProfile::setValue<int>("a&b<\"c\"", 7);
  reload(cProfile::renderProps());
  EXPECT_EQ(cProfile::getValue<int>("a&b<\"c\""), 7);
}

TEST_F(ValueStore, ColourKeepsPackedValueAndShortHexHasNoAlpha) {
  DXColor c;
  // This value is above 0x7FFFFFFF, so it comes back whole only if the hex text is not squeezed
  // into a signed 32-bit number.
  c.setARGB(0x80FF1020u);
  cProfile::setValue<DXColor>("c", c);
  reload(cProfile::renderProps());
  EXPECT_EQ(cProfile::getValue<DXColor>("c").toARGB(), 0x80FF1020u);
  cProfile::readEntry("DXColor", "short", "ff1020");
  EXPECT_EQ(cProfile::getValue<DXColor>("short").toARGB(), 0x00FF1020u);
  cProfile::readEntry("DXColor", "none", "");
  EXPECT_EQ(cProfile::getValue<DXColor>("none").toARGB(), 0u);
}

}  // namespace
