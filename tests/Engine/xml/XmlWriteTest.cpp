// Writing documents: the text form byte for byte, escaping that makes every
// saved document read back equal, the compact form and the dump.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "Engine/EngineErrors.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cXML.h"
#include "TestSupport.h"
#include "ParseXml.h"

using namespace Engine;

namespace {

using test::readFile;

using xmltest::parse;

// Attributes, children (in iteration order) and, when asked, texts equal.
void expectSameTree(cXML& a, cXML& b, bool texts, const std::string& where = "root") {
  EXPECT_EQ(a.getAttributes(), b.getAttributes()) << where;
  // Texts are optional because the text form does not write them, while the compact form does.
  if (texts) {
    EXPECT_EQ(a.getWString(), b.getWString()) << where;
  }
  // Stops before the loop when the counts differ, because the second tree may have no child at
  // some index and cb would stay null.
  ASSERT_EQ(a.getChildCount(), b.getChildCount()) << where;
  for (int i = 0; i < a.getChildCount(); ++i) {
    iXML *ca = nullptr, *cb = nullptr;
    std::string na, nb;
    a.getChildAt(i, ca, &na);
    b.getChildAt(i, cb, &nb);
    // This assertion leaves only the current call, so after a failure deeper down the outer levels
    // go on to the next sibling.
    ASSERT_EQ(na, nb) << where;
    expectSameTree(*ca->asXml(), *cb->asXml(), texts, where + "/" + na);
  }
}

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

}  // namespace

TEST(XmlWrite, TextFormIsByteExact) {
  test::TempDir dir;
  auto doc = parse("<main></main>");
  cXML* event = doc->addChild("event");
  // is_old is set before id, but the file lists id first: attributes are written in name order.
  // The document element comes out as root, although main was parsed.
  event->setAttribute("is_old", L"0");
  event->setAttribute(std::string("id"), L"7");
  const std::string path = (dir.path() / "events.xml").string();
  ASSERT_TRUE(doc->saveToFile(path));
  EXPECT_EQ(readFile(path),
            std::string(kDeclaration) + "<root>\n    <event id=\"7\" is_old=\"0\"/>\n</root>\n");

  auto order = parse("<m v='2'>text<b x='1'/><a/><b><c/></b></m>");
  std::string out;
  // At level 0 the XML declaration is written as well. The text is dropped, a moves ahead of b,
  // and the two b elements keep their document order.
  order->writeNode(out, 0, "root");
  EXPECT_EQ(out, std::string(kDeclaration) +
                     "<root v=\"2\">\n"
                     "    <a/>\n"
                     "    <b x=\"1\"/>\n"
                     "    <b>\n"
                     "        <c/>\n"
                     "    </b>\n"
                     "</root>\n");

  auto textOnly = parse("<m>only text</m>");
  // writeNode adds to the string, so the earlier output has to be cleared first.
  out.clear();
  textOnly->writeNode(out, 0, "root");
  EXPECT_EQ(out, std::string(kDeclaration) + "<root/>\n");

  auto accent = parse("<m/>");
  accent->setAttribute("v", L"\u00e9");
  out.clear();
  accent->writeNode(out, 0, "root");
  // The accent is written as its two UTF-8 bytes and not as a character reference.
  EXPECT_NE(out.find("v=\"\xC3\xA9\""), std::string::npos);

  order->clearChildren();
  order->addChild("z");
  // Clearing and adding must leave both ways in working, by count and by name.
  EXPECT_EQ(order->getChildCount(), 1);
  iXML* z = nullptr;
  EXPECT_TRUE(order->getChild("z", z));
}

TEST(XmlWrite, EscapedValuesReadBackEqual) {
  test::TempDir dir;
  // An XML reader turns a literal tab or line break inside an attribute into a space, so these
  // values come back equal only if they are written as character references. The entry that
  // already looks like an entity must have its ampersand escaped again, or it would come back
  // shorter.
  const std::wstring values[] = {
      L"say \"hi\"",    L"a<b",       L"x & y",           L"&amp; stays text",
      L"'single' > gt", L"tab\there", L"line\nbreak\r\n", L"caf\u00e9 \u20ac \U0001F600",
      L"  spaced  ",    L"",
  };
  auto doc = parse("<m/>");
  cXML* node = doc->addChild("item");
  for (std::size_t i = 0; i < std::size(values); ++i) {
    node->setAttribute("v" + std::to_string(i), values[i]);
    // The same values go on the document element too, so both it and a nested element are covered.
    doc->setAttribute("d" + std::to_string(i), values[i]);
  }
  const std::string path = (dir.path() / "escaped.xml").string();
  ASSERT_TRUE(doc->saveToFile(path));
  cXML back{path};
  EXPECT_EQ(getErrorText(), "");
  expectSameTree(*doc, back, false);

  // Characters XML 1.0 cannot carry at all become U+FFFD instead of breaking the file.
  auto control = parse("<m/>");
  // The string is joined from pieces because b is a hex digit: written in one literal as \x01b, it
  // would be read as part of the escape.
  control->setAttribute("c", std::wstring(L"a") + wchar_t(1) + L"b");
  ASSERT_TRUE(control->saveToFile(path));
  cXML controlBack{path};
  EXPECT_EQ(controlBack.getAttribute("c"), L"a\ufffdb");
}

TEST(XmlWrite, CompactFormRoundTripsByteForByte) {
  test::TempDir dir;
  auto doc =
      parse("<m a='1' b='caf\xc3\xa9 \xf0\x9f\x98\x80'>top<x k='v'>inner</x><c/><x/>tail</m>");
  const std::string first = (dir.path() / "first.bin").string();
  ASSERT_TRUE(doc->saveBinary(first));
  const std::string bytes = readFile(first);
  // The leading > tells the compact form from XML text, which cannot begin with that character, so
  // one loader can take both.
  ASSERT_EQ(bytes[0], '>');

  cXML loaded{first};
  EXPECT_EQ(getErrorText(), "");
  // Texts are compared here, including "top" and "tail", which stand on either side of the
  // children.
  expectSameTree(*doc, loaded, true);
  const std::string second = (dir.path() / "second.bin").string();
  ASSERT_TRUE(loaded.saveBinary(second));
  EXPECT_EQ(readFile(second), bytes);

  // Hand-made record: one attribute, no children, a text with a lone surrogate.
  const std::string handMade =
      std::string(">") + std::string("\x01\x00\x00\x00", 4) + std::string("\x01\x00\x00\x00", 4) +
      "n" + std::string("\x01\x00\x00\x00", 4) + std::string("\x35\x00", 2) +
      std::string("\x00\x00\x00\x00", 4) + std::string("\x02\x00\x00\x00", 4) +
      std::string("\x00\xD8\x41\x00", 4);
  cXML fromBytes(static_cast<XML_ParserStruct*>(nullptr));
  ASSERT_TRUE(fromBytes.loadFromBuffer(handMade.data(), handMade.size(), getErrorText()));
  EXPECT_EQ(fromBytes.getAttribute("n"), L"5");
  std::string again;
  fromBytes.writeCompact(again, true);
  // The unpaired surrogate must come out unchanged, so reading may not replace it.
  EXPECT_EQ(again, handMade);
}

TEST(XmlWrite, DamagedCompactDataGivesEmptyDocument) {
  auto doc = parse("<m a='1'><x k='v'/><y/></m>");
  std::string bytes;
  doc->writeCompact(bytes, true);
  // Tries every shorter prefix of a valid record, so the data breaks off once at each possible
  // place, within counts as well as within strings.
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    cXML partial(static_cast<XML_ParserStruct*>(nullptr));
    EXPECT_FALSE(partial.loadFromBuffer(bytes.data(), cut, getErrorText())) << cut;
    // The sum is zero only if both are: a failed load must not leave half of the record in the
    // document.
    EXPECT_EQ(partial.getChildCount() + partial.getAttributeCount(), 0) << cut;
    EXPECT_FALSE(getErrorText().empty());
  }
  // Empty children take 16 bytes each: a record of exactly that size is whole.
  auto empties = parse("<m><a/><b/></m>");
  std::string tight;
  empties->writeCompact(tight, true);
  cXML tightBack(static_cast<XML_ParserStruct*>(nullptr));
  EXPECT_TRUE(tightBack.loadFromBuffer(tight.data(), tight.size(), getErrorText()));
  EXPECT_EQ(tightBack.getChildCount(), 2);

  // Read with the lowest byte first, the count is 2147483647, with no data behind it. It has to be
  // checked against the bytes left before it is used as a size.
  std::string huge = ">" + std::string("\xff\xff\xff\x7f", 4);
  cXML hostile(static_cast<XML_ParserStruct*>(nullptr));
  EXPECT_FALSE(hostile.loadFromBuffer(huge.data(), huge.size(), getErrorText()));
}

TEST(XmlWrite, SaveDropsTheCachedDocumentTwice) {
  static std::vector<std::string> s_dropped;
  resourceManagerHooks().dropResource = [](const std::string& name) { s_dropped.push_back(name); };
  test::TempDir dir;
  const std::string path = (dir.path() / "x.xml").string();
  auto doc = parse("<m/>");
  EXPECT_TRUE(doc->saveToFile(path));
  EXPECT_TRUE(doc->saveBinary(path));
  resourceManagerHooks().dropResource = nullptr;
  // One entry comes from each save, the text form and the compact one, under the exact path that
  // was written.
  EXPECT_EQ(s_dropped, (std::vector<std::string>{path, path}));
  // The folder "no" does not exist, so the file cannot be opened, and the save throws instead of
  // returning false.
  EXPECT_ANY_THROW(doc->saveToFile((dir.path() / "no" / "x.xml").string()));
}

TEST(XmlWrite, DumpLines) {
  std::vector<std::string> lines;
  setDebugSink([&](const std::string& line) { lines.push_back(line); });
  auto doc = parse("<m k='v'><c a='1'/></m>");
  doc->dump();
  setDebugSink({});
  // The first line says 1 and 1 although there are two elements with an attribute each, so it does
  // not add up both elements. Each attribute has a line of its own, and the document element is
  // again called root.
  const std::vector<std::string> expected = {"(II) Total tags=1  attributes=1",
                                             "(II) <?xml version='1.0' encoding='utf-8'?><root",
                                             "(II) k='v'",
                                             "(II) >",
                                             "(II) <c ",
                                             "(II) a='1'",
                                             "(II) >",
                                             "(II) </c>",
                                             "(II) </root>",
                                             "(II) - End of xml dump -------------"};
  EXPECT_EQ(lines, expected);
}
