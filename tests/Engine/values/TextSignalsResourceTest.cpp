/*
 * Checks text conversion, signal dispatch and resource reference counting. The text tests feed
 * bytes or code units through the converters and compare the output, in places reusing one target
 * to show whether it is replaced or kept. The signal tests connect Listener objects, which record
 * the values they receive along with the extra number given at connect time. The resource test
 * installs a global hook and has to clear it again, because the hook outlives the object it
 * reports.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Engine/Signals.h"
#include "Engine/TextUtils.h"
#include "Engine/cResource.h"
#include "TestSupport.h"

using namespace Engine;

namespace {
// One unit per element, so 0x1F600 stays a single character; that needs a 32-bit wchar_t.
std::wstring wideOf(std::initializer_list<std::uint32_t> units) {
  std::wstring s;
  for (auto u : units) s += wchar_t(u);
  return s;
}
std::string bytesOf(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += char(b);
  return s;
}
using test::readFile;
}  // namespace

// Names compare by ASCII lower case only: letters beyond ASCII (which a
// locale's lower-casing would change, such as the dotted capital I) and the
// bytes of their UTF-8 form stay exactly as they are.
TEST(TextUtils, NameHelpersTouchOnlyAsciiLettersAndBackslashes) {
  const std::pair<std::string, std::string> narrow[] = {
      {"Data\\Sys\\Constants.XML", "data\\sys\\constants.xml"},
      {"\xc3\x84PFEL_[Z]@", "\xc3\x84pfel_[z]@"},  // Ä, and the neighbours of A-Z
      {"\xc4\xb0STANBUL", "\xc4\xb0stanbul"},
      {"", ""},
  };
  for (const auto& [text, lower] : narrow) EXPECT_EQ(asciiLower(text), lower) << text;
  EXPECT_EQ(asciiLower(std::wstring(L"\u00c4\u0130Z\u0391")), L"\u00c4\u0130z\u0391");
  EXPECT_EQ(forwardSlashes(std::string("a\\b/c\\")), "a/b/c/");
  EXPECT_EQ(forwardSlashes(std::wstring(L"\\\\x")), L"//x");
}

TEST(TextUtils, EntitiesRoundTrip) {
  std::string escaped, back;
  escapeXml(escaped, "a<b & 'c'");
  EXPECT_EQ(escaped, "a&lt;b &amp; &apos;c&apos;");
  EXPECT_EQ(unescapeXml(back, escaped), "a<b & 'c'");
  // Unescaping makes a single pass: the ampersand it produces is not read again together with the
  // text that follows.
  EXPECT_EQ(unescapeXml(back, "&amp;amp;"), "&amp;");
  // Text that already looks like an entity survives escaping and unescaping.
  for (const char* text : {"&lt;", "&amp;lt;", "\"x\" > y", "&unknown;", "&"}) {
    escapeXml(escaped, text);
    EXPECT_EQ(unescapeXml(back, escaped), text);
  }
  std::wstring wback;
  EXPECT_EQ(unescapeXmlW(wback, L"&quot;&gt;&#65;"), L"\">&#65;");
}

TEST(TextUtils, Utf8Decoding) {
  // A byte order mark is dropped, and a sequence cut off by the end of the text disappears, while
  // a byte such as FF that cannot start a sequence becomes U+FFFD. A lone 80 keeps its value as
  // U+0080.
  const struct {
    std::string in;
    std::wstring out;
  } rows[] = {
      {bytesOf({0xEF, 0xBB, 0xBF, 0x41}), L"A"},
      {bytesOf({0xC3, 0xA9}), wideOf({0xE9})},
      {bytesOf({0xF0, 0x9F, 0x98, 0x80}), wideOf({0x1F600})},  // whole code point
      {bytesOf({0xE2, 0x82}), L""},
      {bytesOf({0x41, 0xE2, 0x82}), L"A"},
      {bytesOf({0x80}), wideOf({0x80})},
      {bytesOf({0xFF, 0x41}), wideOf({0xFFFD, 0x41})},
      {bytesOf({0xC0, 0x00}), wideOf({0xFFFD})},
  };
  for (const auto& row : rows) {
    // The old content must be gone afterwards, even for a row that decodes to nothing.
    std::wstring out = L"junk";
    utf8ToWide(row.in, out);
    EXPECT_EQ(out, row.out) << testing::PrintToString(row.in);
  }
  // The explicit length keeps the zero byte in the input; decoding stops at it.
  EXPECT_EQ(utf8StringToWide(std::string("ab\0cd", 5)), L"ab");
}

TEST(TextUtils, Utf8Encoding) {
  std::string out;
  EXPECT_EQ(wideCharsToUtf8(out, L"\u00e9", 1), bytesOf({0xC3, 0xA9}));
  out.clear();
  EXPECT_EQ(wideCharsToUtf8(out, L"\u20ac", 1), bytesOf({0xE2, 0x82, 0xAC}));
  const wchar_t zero = 0;
  out.clear();
  EXPECT_EQ(wideCharsToUtf8(out, &zero, 1), "");
  EXPECT_EQ(wideToUtf8(wideOf({0x1F600})), bytesOf({0xF0, 0x9F, 0x98, 0x80}));
  EXPECT_EQ(wideToUtf8(std::wstring(L"ab\0cd", 5)), "ab");
  EXPECT_EQ(wideCStrToUtf8(L"x\u00fc"), "x\xc3\xbc");
  EXPECT_EQ(wideCStrToUtf8(nullptr), "");
}

TEST(TextUtils, LengthPrefixedRecords) {
  std::string bytes;
  appendStringRecord(bytes, "ab");
  appendWStringRecord(bytes, wideOf({0x41, 0x1F600}));
  // Each record is a four-byte little-endian count followed by the units. The wide count is in
  // UTF-16 units: 0x1F600 needs the pair D83D DE00, so with the letter it is 3 and the record
  // takes 4 + 6 = 10 bytes.
  EXPECT_EQ(bytes, bytesOf({2, 0, 0, 0, 'a', 'b', 3, 0, 0, 0, 0x41, 0, 0x3D, 0xD8, 0x00, 0xDE}));

  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::string narrow = "old";
  // The return value is the number of bytes consumed, which is where the next record begins.
  ASSERT_EQ(readStringFromBuffer(data, bytes.size(), narrow), 6u);
  EXPECT_EQ(narrow, "ab");
  std::wstring wide;
  ASSERT_EQ(readWStringFromBuffer(data + 6, bytes.size() - 6, wide), 10u);
  EXPECT_EQ(wide, wideOf({0x41, 0x1F600}));

  const unsigned char zeroCount[4] = {0, 0, 0, 0};
  // A zero count consumes its four bytes but leaves the target as it was, so a caller must not
  // expect it to be cleared.
  narrow = "kept";
  EXPECT_EQ(readStringFromBuffer(zeroCount, 4, narrow), 4u);
  EXPECT_EQ(narrow, "kept");
  // A count that runs past the data consumes nothing and writes nothing.
  EXPECT_EQ(readStringFromBuffer(data, 5, narrow), 0u);
  EXPECT_EQ(readWStringFromBuffer(data + 6, 9, wide), 0u);
  EXPECT_EQ(readStringFromBuffer(data, 3, narrow), 0u);
  EXPECT_EQ(narrow, "kept");

  // A lone surrogate is kept and written back as the same unit.
  const unsigned char lone[] = {2, 0, 0, 0, 0x00, 0xD8, 0x41, 0x00};
  ASSERT_EQ(readWStringFromBuffer(lone, sizeof lone, wide), 8u);
  std::string again;
  appendWStringRecord(again, wide);
  EXPECT_EQ(again, std::string(reinterpret_cast<const char*>(lone), sizeof lone));
}

TEST(TextUtils, WholeTextFiles) {
  test::TempDir dir;
  const std::string wide = (dir.path() / "w.txt").string();
  // Two bytes of byte order mark plus two per character make 6.
  EXPECT_EQ(writeWideTextFile(wide, L"ab"), 6u);
  EXPECT_EQ(readFile(wide), bytesOf({0xFF, 0xFE, 'a', 0, 'b', 0}));
  const std::string narrow = (dir.path() / "n.txt").string();
  EXPECT_EQ(writeTextFile(narrow, "hello"), 5u);
  EXPECT_EQ(readFile(narrow), "hello");
  EXPECT_ANY_THROW(writeTextFile((dir.path() / "missing" / "x.txt").string(), "x"));
}

namespace {
struct Listener {
  std::vector<std::pair<int, int>> calls;
  cSignal<int>* signal = nullptr;
  void onValue(int v, int extra) { calls.emplace_back(v, extra); }
  void onValueOnce(int v, int extra) {
    calls.emplace_back(v, extra);
    // Removal must name the same object, method and extra as connect did. It happens while emit is
    // still running, so the signal has to cope with its slots changing during the call.
    signal->disconnect(this, &Listener::onValueOnce, extra);
  }
  void onPair(int a, const std::string& b, int extra) {
    calls.emplace_back(a + int(b.size()), extra);
  }
};
}  // namespace

TEST(Signals, ConnectEmitDisconnect) {
  cSignal<int> signal;
  Listener a, b;
  a.signal = &signal;
  signal.connect(&a, &Listener::onValue, 1);
  signal.connect(&a, &Listener::onValue, 1);  // equal slot: kept once
  signal.connect(&a, &Listener::onValue, 2);
  signal.connect(&b, &Listener::onValue);
  EXPECT_EQ(signal.getSlotCount(), 3u);
  signal.emit(5);
  EXPECT_EQ(a.calls.size(), 2u);
  EXPECT_EQ(b.calls, (std::vector<std::pair<int, int>>{{5, 0}}));
  signal.disconnect(&a, &Listener::onValue, 1);
  signal.disconnect(&a, &Listener::onValue, 9);  // not connected: nothing happens
  EXPECT_EQ(signal.getSlotCount(), 2u);

  // A slot that disconnects itself while called runs once.
  a.calls.clear();
  signal.connect(&a, &Listener::onValueOnce, 3);
  signal.emit(1);
  signal.emit(2);
  EXPECT_EQ(std::count(a.calls.begin(), a.calls.end(), std::make_pair(1, 3)), 1);
  EXPECT_EQ(std::count(a.calls.begin(), a.calls.end(), std::make_pair(2, 3)), 0);

  cSignal2<int, const std::string&> two;
  two.connect(&b, &Listener::onPair, 4);
  two.emit(1, "abc");
  EXPECT_EQ(b.calls.back(), std::make_pair(4, 4));
}

TEST(Signals, SingleListener) {
  std::vector<std::string> asserts;
  setAssertSink([&](const char* e, const char*, int) { asserts.push_back(e); });
  cSingleListenerSignal<int> signal;
  Listener a, b;
  signal.emit(1);  // nobody listening
  signal.connect(&a, &Listener::onValue, 7);
  signal.connect(&b, &Listener::onValue);
  signal.emit(2);
  // The sink holds a reference to the local vector, so it must be removed before the test ends.
  setAssertSink({});
  // A second connect raises the assertion and leaves the first listener in place; emitting with
  // nobody connected raises nothing.
  EXPECT_EQ(asserts, std::vector<std::string>{"m_listener == 0"});
  EXPECT_EQ(a.calls, (std::vector<std::pair<int, int>>{{2, 7}}));
  EXPECT_TRUE(b.calls.empty());
}

namespace {
struct TestResource : cResource {
  using cResource::cResource;
  int getType() override { return kResourceFont; }
};
std::vector<iResource*> g_unregistered;
}  // namespace

TEST(Resource, CountsAndUnregisterHook) {
  auto* r = new TestResource("fonts/a.fnt");
  // A new resource already holds one reference. After addRef makes two, only the second release
  // returns true, and it does not delete the object: the test still reads it and deletes it
  // itself.
  EXPECT_TRUE(r->isUsed());
  EXPECT_EQ(r->addRef(), r);
  EXPECT_FALSE(r->release());
  EXPECT_TRUE(r->release());
  EXPECT_FALSE(r->isUsed());
  EXPECT_EQ(r->getName(), "fonts/a.fnt");

  resourceManagerHooks().unregisterResource = [](iResource* res) { g_unregistered.push_back(res); };
  delete r;
  resourceManagerHooks().unregisterResource = nullptr;
  EXPECT_EQ(g_unregistered, std::vector<iResource*>{r});
  delete new TestResource("no manager");  // no hook: nothing to tell
  EXPECT_EQ(g_unregistered.size(), 1u);
}
