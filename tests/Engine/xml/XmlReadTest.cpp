// Reading documents: child order, typed getters, the copy and remove rules,
// encodings, the compact form and broken input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "Engine/EngineErrors.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "TestSupport.h"
#include "ParseXml.h"
#include "file/cRealFile.h"

using namespace Engine;

namespace {

using xmltest::parse;

// Goes through loadFromBuffer with the shared error text as its error argument, where parse uses
// the constructor that takes text. The cast picks the overload that takes a parser pointer. The
// result of the load is dropped, so callers look at the document or at getErrorText() instead.
std::unique_ptr<cXML> load(const std::string& text) {
  auto doc = std::make_unique<cXML>(static_cast<XML_ParserStruct*>(nullptr));
  doc->loadFromBuffer(text.data(), text.size(), getErrorText());
  return doc;
}

// Builds one entry per child in iteration order, each followed by a space, so the result ends in a
// space unless there are no children. A non-empty n attribute is added after "=": an a without n
// and then a b with n='1' give "a b=1 ".
std::string childNames(iXML* node) {
  std::string names;
  for (int i = 0; i < node->getChildCount(); ++i) {
    iXML* child = nullptr;
    std::string name;
    EXPECT_TRUE(node->getChildAt(i, child, &name));
    names += name +
             (child->getAttribute("n").empty() ? "" : "=" + wideToUtf8(child->getAttribute("n"))) +
             " ";
  }
  return names;
}

// The tree below a node: each child as its name, "=" and its attribute values
// when it has any, then its own children in brackets; in iteration order.
std::string describe(iXML* node) {
  std::string out;
  for (int i = 0; i < node->getChildCount(); ++i) {
    iXML* child = nullptr;
    std::string name;
    EXPECT_TRUE(node->getChildAt(i, child, &name));
    // The separator goes in only between siblings, so two children a and b read "a() b()" with no
    // space at either end.
    if (!out.empty()) out += " ";
    out += name;
    for (const auto& [key, value] : child->getAttributes()) out += "=" + wideToUtf8(value);
    out += "(" + describe(child) + ")";
  }
  return out;
}

// Follows a path of child names split at slashes and gives nullptr as soon as one step has no such
// child. For "a/b", start goes 0, 2, 4: the first turn looks up "a", the second "b", and 4 is past
// the length 3, so the loop ends. Where siblings share a name, the step takes the one getChild
// picks, which is the first in the document.
iXML* child(iXML* node, const std::string& path) {
  std::size_t start = 0;
  // The comparison includes the length itself, so an empty path or a trailing slash looks up a
  // child with an empty name instead of returning the node reached so far.
  while (node && start <= path.size()) {
    std::size_t stop = path.find('/', start);
    if (stop == std::string::npos) stop = path.size();
    iXML* next = nullptr;
    if (!node->getChild(path.substr(start, stop - start), next)) return nullptr;
    node = next;
    start = stop + 1;
  }
  return node;
}

// Runs the test body with the fixtures folder as the working folder, so that
// copy references name files as the game does.
class FixtureFolder {
 public:
  // The old folder is stored before the change. The working folder belongs to the whole process,
  // so without the way back later tests would resolve relative names in the fixtures.
  FixtureFolder() : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(test::sourceDir() + "/tests/fixtures/xml");
  }
  // Runs on every way out of the test body, including the early return of a failed ASSERT.
  ~FixtureFolder() { std::filesystem::current_path(m_previous); }

 private:
  std::filesystem::path m_previous;
};

}  // namespace

TEST(XmlRead, ChildrenByNameThenDocumentOrder) {
  auto doc = parse("<main><x/><b n='1'/><a/><b n='2'/><B/></main>");
  // Names sort by character code, so the capital B comes before a. The two b elements share a name
  // and keep their document order, 1 before 2.
  EXPECT_EQ(childNames(doc.get()), "B a b=1 b=2 x ");
  iXML* out = nullptr;
  // There are five children, so 5 is the first index past the end. A refused index must leave the
  // output pointer as it was, and the name pointer may be null.
  EXPECT_FALSE(doc->getChildAt(5, out, nullptr));
  EXPECT_FALSE(doc->getChildAt(-1, out, nullptr));
  EXPECT_EQ(out, nullptr);
  // Random access after sequential access still lands on the right child.
  std::string name;
  ASSERT_TRUE(doc->getChildAt(1, out, &name));
  EXPECT_EQ(name, "a");

  ASSERT_TRUE(doc->getChild("b", out));
  EXPECT_EQ(out->getAttribute("n"), L"1");
  XmlNodeList list;
  EXPECT_EQ(doc->countChildrenByName("b", list), 2);
  EXPECT_EQ(list[1]->getAttribute("n"), L"2");
  // A name without matches must leave the list as it is: list[1] from the call above is read again
  // further down.
  EXPECT_EQ(doc->countChildrenByName("none", list), 0);
  EXPECT_EQ(doc->countChildren("b"), 2);

  XmlNodeList filtered;
  doc->getChildrenByName("b", {{"n", L"2"}}, filtered);
  ASSERT_EQ(filtered.size(), 1u);
  // The same pointer is expected, so the filter hands out the nodes of the tree and not copies.
  EXPECT_EQ(filtered[0], list[1]);
}

TEST(XmlRead, DescendantsOwnChildrenFirst) {
  auto doc = parse("<m><a><i n='3'/></a><i n='1'/><c><i n='4'/></c><i n='2'/></m>");
  XmlNodeList list;
  // Document order would give 3142. The expected 1234 means that the node's own children named i,
  // 1 and 2, come first, followed by those inside a and then inside c.
  EXPECT_EQ(doc->collectDescendants("i", list), 4);
  std::string order;
  for (iXML* n : list) order += wideToUtf8(n->getAttribute("n"));
  EXPECT_EQ(order, "1234");
}

TEST(XmlRead, TextAndTypedGetters) {
  auto doc = parse(
      "<m><v> 42 </v><e/><f>2.5</f><h>0x1F</h><c>FF0000</c><w>hello</w>"
      "<a>\n  <b/>\n</a><t>x &amp; <![CDATA[<y>]]><!-- no --></t></m>");
  iXML* v = child(doc.get(), "v");
  // The text keeps its surrounding spaces, while the number conversion on the next line copes with
  // them.
  EXPECT_EQ(v->getWString(), L" 42 ");
  EXPECT_EQ(v->getInt(), 42);
  int i = -1;
  EXPECT_TRUE(doc->getChildInt("v", i));
  EXPECT_EQ(i, 42);
  // A missing child is reported by the return value, and the caller's variable keeps the 42 it
  // had.
  EXPECT_FALSE(doc->getChildInt("missing", i));
  EXPECT_EQ(i, 42);
  // An element without text converts to zero and false.
  EXPECT_EQ(child(doc.get(), "e")->getInt(), 0);
  EXPECT_FALSE(child(doc.get(), "e")->getBool());
  float f = 0;
  EXPECT_TRUE(doc->getChildFloat("f", f));
  EXPECT_EQ(f, 2.5f);
  unsigned long ul = 0;
  // The 0x prefix switches to hexadecimal: 1F is 16 + 15 = 31.
  EXPECT_TRUE(doc->getChildULong("h", ul));
  EXPECT_EQ(ul, 31u);
  const DXColor red = child(doc.get(), "c")->getColor();
  // Six hex digits fill the first three components, FF becoming 1, and the fourth stays 0.
  EXPECT_EQ(red, DXColor(1, 0, 0, 0));
  // Text that is no colour gives the default colour instead of an error.
  EXPECT_EQ(child(doc.get(), "w")->getColor(), DXColor());
  // The text before and after the child b is joined into one string: a line break with two spaces,
  // then a line break.
  EXPECT_EQ(child(doc.get(), "a")->getWString(), L"\n  \n");
  // The entity is decoded, the CDATA content is taken literally and the comment adds nothing, all
  // in one run of text.
  EXPECT_EQ(child(doc.get(), "t")->getWString(), L"x & <y>");
  std::string s;
  EXPECT_TRUE(doc->getChildString("t", s));
  EXPECT_EQ(s, "x & <y>");
}

TEST(XmlRead, MissingAttributeKeepsDefaults) {
  auto doc = parse("<main a='5' e=''/>");
  int value = 17;
  // A missing attribute reads as an empty string, and parseIntW leaves its target alone on empty
  // input. Together they let a caller set a default first and parse over it, so 17 survives both
  // the missing and the empty attribute.
  parseIntW(value, doc->getAttribute("missing"));
  EXPECT_EQ(value, 17);
  parseIntW(value, doc->getAttribute("e"));
  EXPECT_EQ(value, 17);
  parseIntW(value, doc->getAttribute("a"));
  EXPECT_EQ(value, 5);
  EXPECT_TRUE(doc->getAttribute("missing").empty());
  // The addresses are compared: both getters return a reference to one shared empty string when
  // the attribute is missing, even for different names.
  EXPECT_EQ(&doc->getAttribute("x"), &doc->getAttributeByString("y"));
  EXPECT_EQ(doc->getAttributeAt(0)->first, "a");
  // Two attributes are present, so index 2 is past the last and gives the end iterator, which must
  // not be dereferenced.
  EXPECT_EQ(doc->getAttributeAt(2), doc->getAttributes().end());
}

// Values are kept as the file gives them and converted on demand: the UTF-8
// and the wide reading of a value agree whichever is asked first, for parsed,
// copied, merged and set values alike, and with many attributes as with few.
TEST(XmlRead, Utf8AndWideReadingsAgree) {
  struct Row {
    const char* name;
    const char* utf8;
    const wchar_t* wide;
  };
  const Row rows[] = {
      {"a", "plain", L"plain"},
      {"b", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", L"caf\u00e9 \u20ac \U0001F600"},
      {"c", "x & y", L"x & y"},
      {"d", "", L""}};
  // Twenty attributes, k100 to k119, all with names of equal length, stand for an element with
  // many of them.
  std::string many;
  for (int i = 0; i < 20; ++i)
    many += " k" + std::to_string(100 + i) + "='" + std::to_string(i) + "'";
  const std::string text =
      "<m a='plain' b='caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80' c='x &amp; y' d=''>"
      "<many" +
      many + "/><u copy='' a='merged'/></m>";
  // The document is parsed anew for each order, because a value converted in the first round would
  // otherwise already be there in the second.
  for (bool wideFirst : {false, true}) {
    auto doc = parse(text);
    // The empty copy path refers to the document element, so u takes over a, b, c and d from it.
    // Its own a='merged' then replaces the copied one, which is why row a has a different
    // expectation for this node.
    iXML* copied = child(doc.get(), "u");
    for (iXML* node : {static_cast<iXML*>(doc.get()), copied}) {
      for (const Row& row : rows) {
        const std::string utf8 = node == copied && row.name[0] == 'a' ? "merged" : row.utf8;
        const std::wstring wide = node == copied && row.name[0] == 'a' ? L"merged" : row.wide;
        if (wideFirst) {
          EXPECT_EQ(node->getAttribute(row.name), wide) << row.name;
        }
        EXPECT_EQ(node->getAttributeUtf8(row.name), utf8) << row.name;
        EXPECT_EQ(node->getAttribute(row.name), wide) << row.name;
      }
      EXPECT_EQ(node->getAttributeUtf8("missing"), "");
    }
    iXML* wide = child(doc.get(), "many");
    for (int i = 0; i < 20; ++i) {
      const std::string name = "k" + std::to_string(100 + i);
      if (wideFirst) {
        EXPECT_EQ(wide->getAttribute(name.c_str()), std::to_wstring(i));
      }
      EXPECT_EQ(wide->getAttributeUtf8(name.c_str()), std::to_string(i));
    }
    // k1000 begins with the existing name k100, so a lookup that compared only the beginning would
    // find a value here.
    EXPECT_EQ(wide->getAttributeUtf8("k1000"), "");
  }

  // Set values: read back as set, the map readers iterate kept in step.
  auto doc = parse(text);
  // The reference is taken before the values change. It must still refer to the same map
  // afterwards and show the new values without being fetched again.
  const XmlAttributes& map = doc->getAttributes();
  doc->setAttribute("b", L"\u00e9t\u00e9");
  doc->setAttribute("e", L"new");
  EXPECT_EQ(doc->getAttributeUtf8("b"), "\xc3\xa9t\xc3\xa9");
  EXPECT_EQ(doc->getAttribute("b"), L"\u00e9t\u00e9");
  EXPECT_EQ(doc->getAttributeUtf8("e"), "new");
  EXPECT_EQ(doc->getAttributeUtf8("a"), "plain");
  EXPECT_EQ(&map, &doc->getAttributes());
  // Four parsed attributes plus the new e make five, since setting b replaces its value. Sorted by
  // name, e lands at index 4.
  ASSERT_EQ(map.size(), 5u);
  EXPECT_EQ(map.find("b")->second, L"\u00e9t\u00e9");
  EXPECT_EQ(map.find("e")->second, L"new");
  EXPECT_EQ(doc->getAttributeAt(4)->first, "e");
  EXPECT_EQ(doc->getAttributeCount(), 5);
}

TEST(XmlRead, DocumentElementNameIsNotKept) {
  auto a = parse("<main k='1'><c/></main>");
  auto b = parse("<root k='1'><c/></root>");
  EXPECT_EQ(a->getAttributes(), b->getAttributes());
  EXPECT_EQ(childNames(a.get()), childNames(b.get()));
}

TEST(XmlRead, CopyMergeAndRemove) {
  const std::string templates = "<templates><btn w='10' h='5'><icon>text</icon></btn></templates>";
  auto doc = parse("<main>" + templates +
                   "<ok copy='templates/btn' w='20'/>"
                   "<merge copy='templates/btn'><icon color='FF0000'/></merge>"
                   "<extra copy='templates/btn'><label/></extra>"
                   "<gone copy='templates/btn'><icon remove='1'/></gone>"
                   "<plain><icon remove='1'/></plain>"
                   "<nothing copy='templates/none' own='1'/>"
                   "</main>");
  iXML* ok = child(doc.get(), "ok");
  EXPECT_EQ(ok->getAttribute("w"), L"20");
  EXPECT_EQ(ok->getAttribute("h"), L"5");
  // Only w and h are counted: the copy attribute is an instruction and is not stored on the
  // element.
  EXPECT_EQ(ok->getAttributeCount(), 2);
  ASSERT_EQ(ok->getChildCount(), 1);
  EXPECT_EQ(child(ok, "icon")->getAttributeCount(), 0);
  // The template's icon has a text, but copying brings over elements and attributes without their
  // text.
  EXPECT_EQ(child(ok, "icon")->getWString(), L"");

  iXML* merge = child(doc.get(), "merge");
  // The element's own icon is merged into the copied one, so there is one icon with a colour and
  // not two side by side.
  ASSERT_EQ(merge->getChildCount(), 1);
  EXPECT_EQ(child(merge, "icon")->getAttribute("color"), L"FF0000");
  EXPECT_EQ(childNames(child(doc.get(), "extra")), "icon label ");
  // The remove mark deletes the copied child of the same name, and the marked element is not added
  // either.
  EXPECT_EQ(child(doc.get(), "gone")->getChildCount(), 0);
  iXML* plain = child(doc.get(), "plain");
  // Without a copy there is nothing to remove, so the icon stays as an ordinary child. The remove
  // attribute itself is still not stored.
  ASSERT_EQ(plain->getChildCount(), 1);
  EXPECT_EQ(child(plain, "icon")->getAttributeCount(), 0);
  iXML* nothing = child(doc.get(), "nothing");
  // A copy path that leads nowhere is skipped, and the element keeps just its own attribute.
  EXPECT_EQ(nothing->getAttributeCount(), 1);
  EXPECT_EQ(nothing->getChildCount(), 0);
  // Copying never touched the template.
  EXPECT_EQ(child(doc.get(), "templates/btn/icon")->getWString(), L"text");
}

TEST(XmlRead, CopiedSiblingRunsMergeByPosition) {
  auto doc = parse(
      "<m><t><a n='1'/><a n='2'/><a n='3'/></t>"
      "<run copy='t'><a x='1'/><a x='2'/><a x='3'/></run>"
      "<broken copy='t'><a x='1'/><b/><a x='2'/></broken></m>");
  XmlNodeList list;
  child(doc.get(), "run")->countChildrenByName("a", list);
  ASSERT_EQ(list.size(), 3u);
  // Consecutive siblings of one name are matched by position: the second own a is merged into the
  // second copied a, and so on, so no new elements appear.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list[i]->getAttribute("x"), std::to_wstring(i + 1));
  // The lookup adds to the list, so the three nodes of the first element have to go before the
  // size is checked again.
  list.clear();
  child(doc.get(), "broken")->countChildrenByName("a", list);
  ASSERT_EQ(list.size(), 3u);
  // The b between them ends the run, so the next a starts again at the first copied one. There
  // x='2' overwrites x='1', and the second copied a gets no x.
  EXPECT_EQ(list[0]->getAttribute("x"), L"2");  // both merged into the first copied a
  EXPECT_EQ(list[1]->getAttribute("x"), L"");
}

TEST(XmlRead, CopyOfAnEnclosingElementStaysFinite) {
  // The copied element is still open when b names it, so a copy that followed later changes would
  // contain itself without end.
  auto doc = parse("<m><a k='1'><b copy='a'/><c copy=''/></a></m>");
  iXML* b = child(doc.get(), "a/b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getAttribute("k"), L"1");
  // The snapshot holds what existed of a when b started: b itself, empty.
  ASSERT_NE(child(b, "b"), nullptr);
  EXPECT_EQ(child(b, "b")->getChildCount(), 0);
}

TEST(XmlRead, CopyFromOtherFilesAndSelfReference) {
  FixtureFolder folder;
  cXML doc(std::string("uses_base.xml"));
  iXML* window = child(&doc, "window");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->getAttribute("w"), L"300");
  EXPECT_EQ(window->getAttribute("h"), L"250");
  EXPECT_EQ(child(window, "border")->getAttribute("size"), L"2");
  EXPECT_EQ(child(&doc, "missing")->getAttributeCount(), 1);
  EXPECT_EQ(child(&doc, "nofile")->getAttributeCount(), 1);

  cXML self(std::string("self_copy.xml"));
  // The document element cannot be told apart from its file by name alone, so the one attribute
  // left is what shows that nothing was taken over.
  EXPECT_EQ(child(&self, "b")->getAttributeCount(), 1);  // the loop is refused
  EXPECT_EQ(child(&self, "c")->getAttribute("z"), L"3");
  EXPECT_EQ(child(&self, "c")->getAttribute("x"), L"");
}

TEST(XmlRead, CopyGoesThroughTheResourceManager) {
  // The lambda captures nothing, so it reaches the shared document and the list of requests
  // through static variables.
  static cXML* s_shared = nullptr;
  static std::vector<std::string> s_requests;
  auto shared = parse("<d><panel v='7'/></d>");
  s_shared = shared.get();
  resourceManagerHooks().getXML = [](const std::string& name) {
    s_requests.push_back(name);
    return s_shared;
  };
  // The part before the bar names the file to ask the hook for, and the part after it is the path
  // of the element inside that document.
  auto doc = parse("<m><x copy='Common/Shared.xml|panel'/></m>");
  // The hook is taken out before the checks. Left in place, it would hand later tests a pointer to
  // a document that is destroyed when this test ends.
  resourceManagerHooks().getXML = nullptr;
  EXPECT_EQ(s_requests, std::vector<std::string>{"Common/Shared.xml"});
  EXPECT_EQ(child(doc.get(), "x")->getAttribute("v"), L"7");
}

TEST(XmlRead, Encodings) {
  FixtureFolder folder;
  const std::wstring cafe = L"caf\u00e9";
  for (const char* name : {"text_utf8.xml", "text_utf16.xml", "text_latin1.xml"}) {
    cXML doc{std::string(name)};
    iXML* item = child(&doc, "item");
    ASSERT_NE(item, nullptr) << name;
    // Only the first four characters are compared across the files. The UTF-16 fixture goes on
    // with a euro sign, which Latin-1 cannot hold, and is compared in full below.
    EXPECT_EQ(item->getAttribute("name").substr(0, 4), cafe) << name;
    EXPECT_EQ(item->getAttribute("n"), L"1") << name;
  }
  cXML utf16{std::string("text_utf16.xml")};
  EXPECT_EQ(child(&utf16, "item")->getAttribute("name"), L"caf\u00e9 \u20ac \U0001F600");

  cXML unknown{std::string("text_koi8.xml")};
  // An encoding the reader does not know leaves an empty document and an error text, and this
  // constructor does not throw.
  EXPECT_EQ(unknown.getChildCount(), 0);
  EXPECT_NE(getErrorText().find("unknown encoding"), std::string::npos) << getErrorText();
}

TEST(XmlRead, BrokenInputKeepsWhatCameBeforeTheErrorAndReportsIt) {
  FixtureFolder folder;
  std::vector<std::string> log;
  setDebugSink([&](const std::string& line) { log.push_back(line); });
  cXML doc{std::string("broken.xml")};
  // The sink writes to a local variable by reference, so it is removed as soon as the load is
  // over.
  setDebugSink({});
  EXPECT_EQ(describe(&doc), "a(b=1())");  // <b> is open when </a> fails
  EXPECT_TRUE(doc.loadFailed());
  EXPECT_EQ(getErrorText(), "mismatched tag line 5 char 4, filename: broken.xml");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "(EE) XML error: mismatched tag line 5 char 4, filename: broken.xml.");

  auto invalid = parse("<m>\n<a x=1/></m>");
  // The line counts from 1 and the character from 0: on the second line, five characters stand
  // before the unquoted 1.
  EXPECT_EQ(getErrorText(), "not well-formed (invalid token) line 2 char 5");
  // The error lies inside the start tag, so the element a was never complete and is not added.
  EXPECT_EQ(invalid->getChildCount(), 0);

  const struct {
    const char* text;
    const char* kept;  // the tree read before the error
  } rows[] = {{"<m><a n='1'/><b><c/>", "a=1() b(c())"},
              {"<m a='1'><b/><c", "b()"},
              {"<m", ""},
              {"\xff\xfe<\x00", ""},
              {"<?xml version='1.0' encoding='utf-8'?><m><a/><b a='\xc3'/></m>", "a()"},
              {"<m><a/></n>", "a()"},
              {"plain text", ""}};
  for (const auto& row : rows) {
    // Parsing from memory does not empty the error text, so a message left by the row before would
    // satisfy the check below.
    getErrorText().clear();
    // The text becomes a std::string up to its first zero byte. For the row that starts with a
    // UTF-16 byte order mark, the reader therefore gets three bytes, the mark and half a
    // character.
    auto d = parse(row.text);
    EXPECT_FALSE(getErrorText().empty()) << row.text;
    EXPECT_EQ(describe(d.get()), row.kept) << row.text;
  }

  log.clear();
  forgetDocumentRead();  // as at a new frame: the broken document is done with
  setDebugSink([&](const std::string& line) { log.push_back(line); });
  cXML missing{std::string("no_such_file.xml")};
  setDebugSink({});
  // The whole log is compared, so a suffix naming the earlier document would fail here as well as
  // a second line.
  EXPECT_EQ(log, std::vector<std::string>{"(EE) Cannot open file. Filename: no_such_file.xml"});
}

TEST(XmlRead, ErrorTextOnlySetByTheFailingLoad) {
  getErrorText() = "earlier";
  parse("<m/>");
  EXPECT_EQ(getErrorText(), "earlier");  // parsing text in memory does not empty it
  load("<m/>");
  EXPECT_EQ(getErrorText(), "");  // loading does
  auto empty = load("");
  EXPECT_EQ(empty->getChildCount(), 0);
}

TEST(XmlRead, LimitsStopHostileDocuments) {
  std::string deep;
  for (std::size_t i = 0; i < kMaxXmlDepth + 10; ++i) deep += "<a>";
  for (std::size_t i = 0; i < kMaxXmlDepth + 10; ++i) deep += "</a>";
  auto tooDeep = parse(deep);
  EXPECT_NE(getErrorText().find("nested too deeply"), std::string::npos);
  std::size_t depth = 0;
  // getChild writes the child it finds back into node, so each turn goes one level down until
  // there is no further a.
  for (iXML* node = tooDeep.get(); node->getChild("a", node);) ++depth;
  // The document element takes up one level itself, so one fewer can be reached below it.
  EXPECT_EQ(depth, kMaxXmlDepth - 1);  // the levels read before the limit

  // Each level copies the previous one twice: 2^40 nodes if nothing stopped it.
  std::string bomb = "<m><l0><x/></l0>";
  // l1 holds p and q, each with the content of l0, and l2 holds two copies of l1, so the number of
  // nodes doubles with each step while the text grows by one short line.
  for (int i = 1; i <= 40; ++i) {
    const std::string prev = "l" + std::to_string(i - 1);
    bomb += "<l" + std::to_string(i) + "><p copy='" + prev + "'/><q copy='" + prev + "'/></l" +
            std::to_string(i) + ">";
  }
  bomb += "</m>";
  auto big = parse(bomb);
  EXPECT_NE(getErrorText().find("document too large"), std::string::npos);
  // A full read would give 41 children, l0 to l40.
  EXPECT_LT(big->getChildCount(), 40);  // the copying stopped part of the way
}

TEST(XmlRead, ResourcePart) {
  auto doc = parse("<m/>");
  EXPECT_EQ(doc->getType(), 1);
  // The casts call release through each of the two base classes. The document must outlive both
  // calls, since the unique_ptr still owns it and it is used on the next lines.
  EXPECT_TRUE(static_cast<iXML*>(doc.get())->release());
  EXPECT_TRUE(static_cast<iResource*>(doc.get())->release());
  EXPECT_TRUE(doc->isUsed());
  EXPECT_EQ(doc->getName(), "");
}

TEST(XmlRead, FromAnOpenFile) {
  const std::string path = test::sourceDir() + "/tests/fixtures/xml/text_utf16.xml";
  cRealFile file(path, kFileAccessRead, kFileOpenExisting);
  cXML doc(&file, "named.xml");
  EXPECT_EQ(doc.getName(), "named.xml");
  EXPECT_EQ(doc.getChildCount(), 1);

  std::string error;
  cXML empty(static_cast<XML_ParserStruct*>(nullptr));
  // A null file is refused with a message in the caller's own string, without an exception.
  EXPECT_FALSE(empty.load(nullptr, error));
  EXPECT_EQ(error, "file object is null");

  const std::string broken = test::sourceDir() + "/tests/fixtures/xml/broken.xml";
  cRealFile bad(broken, kFileAccessRead, kFileOpenExisting);
  try {
    cXML thrown(&bad, "broken.xml");
    // Reached only if the constructor returns normally, which would otherwise pass unnoticed.
    ADD_FAILURE() << "no exception";
  } catch (const Engine::cError& error) {
    // Loading from an open file throws on broken input, where loading by name records the failure.
    // The text here also lacks the file name that the load by name adds.
    EXPECT_EQ(error.text(), "mismatched tag line 5 char 4");
  }
}

// A problem logged while a file's values are used names that file, unless
// the line names it already; a document made in memory, a line that is no
// problem and a new frame (forgetDocumentRead) add nothing.
TEST(XmlRead, AProblemLineNamesTheFileWhoseValuesWereRead) {
  test::TempDir dir;
  const std::string path = (dir.path() / "layout.xml").string();
  test::writeFile(path, "<root><sprite texture='abc'/></root>");
  cXML document{path};
  iXML* sprite = nullptr;
  ASSERT_TRUE(document.getChild("sprite", sprite));

  std::vector<std::string> log;
  setDebugSink([&](const std::string& line) { log.push_back(line); });
  // Loading the document above may count as reading it, so the record is emptied to give the first
  // line a known start.
  forgetDocumentRead();
  debugPrint("(WW) before any read");
  // Asking for the value is what makes this file the one to name in the next problem line.
  EXPECT_EQ(sprite->getAttribute("texture"), L"abc");
  debugPrint("(WW) File '%s' not found.", "abc");
  debugPrint("(WW) %s is cut short", path.c_str());
  debugPrint("(II) Loaded texture '%s'", "abc");
  auto memory = parse("<m a='1'/>");
  // The document in memory has no file name, and reading it must not displace the file remembered
  // before.
  EXPECT_EQ(memory->getAttribute("a"), L"1");
  debugPrint("(EE) still the file's");
  forgetDocumentRead();
  debugPrint("(WW) after the frame");
  setDebugSink({});

  EXPECT_EQ(log, (std::vector<std::string>{
                     "(WW) before any read",
                     "(WW) File 'abc' not found. (after reading '" + path + "')",
                     "(WW) " + path + " is cut short",
                     "(II) Loaded texture 'abc'",
                     "(EE) still the file's (after reading '" + path + "')",
                     "(WW) after the frame",
                 }));
}
