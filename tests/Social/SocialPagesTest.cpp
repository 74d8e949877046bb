// Share links as the browser gets them: the platform's launcher is replaced
// and every address read back. Values are percent-encoded so that any text
// stays one value, addresses stay below the length browsers accept, and a
// callback hears 1 only when the browser really opened.
#include <map>

#include "Platform/pfSystem.h"
#include "SocialFixture.h"

namespace socialtest {
namespace {

// Turns each "%XX" back into one byte, so "%C3%BC" gives the two bytes of one UTF-8 character. A
// "+" is left as it is, so a space sent as "+" would show up as a difference.
std::string decodePercent(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits have to be there: a "%" with fewer than two characters after it is copied as
    // plain text. If the first of them is not a hex digit, stoi throws and the test fails.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The query's keys in order, with their decoded values.
std::vector<std::pair<std::string, std::string>> queryOf(const std::string& address) {
  std::vector<std::pair<std::string, std::string>> out;
  const std::size_t start = address.find('?');
  if (start == std::string::npos) return out;
  std::size_t i = start + 1;
  // The "<=" lets an address that ends in "&" yield a last, empty pair, so a stray separator is
  // noticed. For "p?a=1" the pair ends at 5, i becomes 6 and the loop stops.
  while (i <= address.size()) {
    std::size_t end = address.find('&', i);
    if (end == std::string::npos) end = address.size();
    const std::string pair = address.substr(i, end - i);
    // Only the first "=" separates key and value; later ones stay in the value. Keys are not
    // decoded, and a pair without "=" gets an empty value.
    const std::size_t eq = pair.find('=');
    out.emplace_back(pair.substr(0, eq),
                     eq == std::string::npos ? "" : decodePercent(pair.substr(eq + 1)));
    i = end + 1;
  }
  return out;
}

// The callbacks capture nothing, so they report through this global. SetUp empties it for each
// test.
std::vector<int> g_pageDone;
void pageOpened() { g_pageDone.push_back(1); }
void shareDone(int result) { g_pageDone.push_back(result); }

class SocialPages : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    g_pageDone.clear();
    // The opener holds a pointer to this test object, so TearDown has to take it out again before
    // the object is gone.
    pf::setWebOpener([this](const std::vector<std::string>& argv) {
      EXPECT_EQ(argv.size(), 2u);
      EXPECT_EQ(argv[0], "xdg-open");
      // The address is recorded before the result is decided, so m_opened counts attempts,
      // including those where the browser did not work.
      m_opened.push_back(argv.back());
      return m_browserWorks;
    });
  }
  void TearDown() override {
    pf::setWebOpener({});
    SocialFixture::TearDown();
  }
  std::string lastOpened() const { return m_opened.empty() ? "" : m_opened.back(); }
  std::string textOf(const std::string& address) const {
    for (const auto& [key, value] : queryOf(address))
      if (key == "text") return value;
    // This text differs from an empty value, so a missing key is not mistaken for an empty text.
    return "<no text>";
  }
  static bool isPlainAscii(const std::string& address) {
    // Reading the bytes as unsigned makes those from 0x80 up compare as large values instead of
    // negative ones. Space and DEL are refused along with the control characters.
    for (unsigned char c : address)
      if (c <= 0x20 || c >= 0x7F) return false;
    return true;
  }

  std::vector<std::string> m_opened;
  bool m_browserWorks = true;
};

TEST_F(SocialPages, GamePageOpensOnceAndCountsFromOneHundredThousand) {
  EXPECT_EQ(getSocialPageState(), 1);
  EXPECT_EQ(getSocialPageOpenCount(), 100000);
  openSocialPage(pageOpened);
  // With the state already at 2, the second call opens nothing, leaves the count alone and skips
  // the callback.
  openSocialPage(pageOpened);
  EXPECT_EQ(m_opened, std::vector<std::string>{"http://www.facebook.com/Quillmorne"});
  EXPECT_EQ(getSocialPageState(), 2);
  EXPECT_EQ(getSocialPageOpenCount(), 100001);
  EXPECT_EQ(g_pageDone, std::vector<int>{1}) << "the second call runs no callback";
}

TEST_F(SocialPages, PageThatDidNotOpenKeepsStateAndCount) {
  m_browserWorks = false;
  openSocialPage(pageOpened);
  EXPECT_EQ(getSocialPageState(), 1);
  EXPECT_EQ(getSocialPageOpenCount(), 100000);
  shareOnSocialNetwork("x", shareDone);
  shareOnMicroblog("x", shareDone);
  // Three calls failed but only two values arrive: the game page skips its callback on failure,
  // while the two shares report 0. As the state stays at 1, the page can be tried again below.
  EXPECT_EQ(g_pageDone, (std::vector<int>{0, 0})) << "no stars for a share that never opened";
  m_browserWorks = true;
  openSocialPage(pageOpened);
  EXPECT_EQ(getSocialPageState(), 2);
  EXPECT_EQ(getSocialPageOpenCount(), 100001);
}

TEST_F(SocialPages, FeedDialogCarriesTheGamesKeysInOrderWhateverTheText) {
  shareOnSocialNetwork("first & #text", shareDone);
  shareOnSocialNetwork(nullptr);
  shareOnSocialNetwork(shareDone);
  ASSERT_EQ(m_opened.size(), 3u);
  // The given text does not reach the address: with a text, with null or with only a callback, the
  // result is the same. The call with null passes no callback, which leaves two results at the
  // end.
  EXPECT_EQ(m_opened[0], m_opened[1]);
  EXPECT_EQ(m_opened[0], m_opened[2]);
  EXPECT_EQ(m_opened[0].rfind("https://www.facebook.com/dialog/feed?", 0), 0u);
  EXPECT_TRUE(isPlainAscii(m_opened[0]));
  const auto query = queryOf(m_opened[0]);
  std::vector<std::string> keys;
  for (const auto& [key, value] : query) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"app_id", "link", "picture", "name", "caption",
                                            "description", "redirect_uri"}));
  // Looking up a missing key in this map would give an empty string, so the empty "picture" means
  // something only because the key list was checked first.
  std::map<std::string, std::string> values(query.begin(), query.end());
  EXPECT_EQ(values["app_id"].size(), 15u);
  EXPECT_EQ(values["app_id"].find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(values["link"], "https://developers.facebook.com/docs/reference/dialogs/");
  EXPECT_EQ(values["picture"], "");
  EXPECT_EQ(values["name"], "Quillmorne");
  EXPECT_EQ(values["caption"], "Quillmorne");
  EXPECT_EQ(values["description"], "I play Quillmorne!");
  EXPECT_EQ(values["redirect_uri"].rfind("http://", 0), 0u);
  EXPECT_NE(values["redirect_uri"].find("/facebook_callback.html"), std::string::npos);
  EXPECT_EQ(g_pageDone, (std::vector<int>{1, 1}));
}

TEST_F(SocialPages, ShareIntentTextsDecodeBackExactly) {
  // The text holds the characters that would break a query if sent raw, namely "%", "&", "#", "?"
  // and "=", and a two-byte character.
  const std::string text = "50% & more #1 ?x=y \xC3\xBC";
  struct Row {
    const char* text;
    bool defaults;
    std::string expected;
  };
  // The text is followed by a space, "#", the tag, a space and the link. Without defaults tag and
  // link are empty, which leaves " # "; a null text also drops the leading space.
  const Row rows[] = {
      {text.c_str(), false, text + " # "},
      {nullptr, false, "# "},
      {text.c_str(), true, text + " #Quillmorne http://short.example.com/quillmorne"},
      {nullptr, true, "#Quillmorne http://short.example.com/quillmorne"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    resetSocialPages();
    if (row.defaults) initMicroblogShareDefaults();
    shareOnMicroblog(row.text, shareDone);
    const std::string address = lastOpened();
    EXPECT_EQ(address.rfind("https://twitter.com/intent/tweet?text=", 0), 0u);
    EXPECT_TRUE(isPlainAscii(address)) << address;
    // An unescaped "&" in the text would split it and show up here as a second key.
    ASSERT_EQ(queryOf(address).size(), 1u) << "only the text: " << address;
    EXPECT_EQ(textOf(address), row.expected);
  }
  // The hashtag's "#" goes out escaped.
  EXPECT_NE(lastOpened().find("%23Quillmorne"), std::string::npos);
  EXPECT_EQ(g_pageDone, (std::vector<int>{1, 1, 1, 1}));

  setMicroblogShareDefaults("https://example.org/a?b=c&d", "tag two");
  shareOnMicroblogWithHashtags("hi & bye", nullptr, nullptr, shareDone);
  const auto query = queryOf(lastOpened());
  ASSERT_EQ(query.size(), 2u);
  EXPECT_EQ(query[0], (std::pair<std::string, std::string>{"text", "hi & bye"}));
  // Null tag and link fall back to the defaults. The value is the bare tag, then "#" with the tag
  // again, then the link. The link's own "&" does not start a third key.
  EXPECT_EQ(query[1], (std::pair<std::string, std::string>{
                          "hashtags", "tag two #tag two https://example.org/a?b=c&d"}));
  // Values passed in win over the defaults, and with a null text the "text" key still comes first,
  // which is why the hashtags stay at index 1.
  shareOnMicroblogWithHashtags(nullptr, "own", "http://l", nullptr);
  EXPECT_EQ(queryOf(lastOpened())[1].second, "own #own http://l");
}

TEST_F(SocialPages, LongTextIsShortenedAtAWholeCharacter) {
  initMicroblogShareDefaults();
  // 4 KB of text: two-byte characters after one ASCII letter, so a cut in
  // the middle of a character would show.
  std::string text = "a";
  while (text.size() < 4096) text += "\xC3\xBC";
  shareOnMicroblog(text.c_str(), shareDone);
  const std::string address = lastOpened();
  EXPECT_LT(address.size(), socialpages::kMaxAddressBytes);
  // One more character would take six bytes as "%C3%BC", so a cut at the last one that fits leaves
  // only a few bytes unused, well within 20.
  EXPECT_GT(address.size(), socialpages::kMaxAddressBytes - 20) << "as much text as fits";
  const std::string sent = textOf(address);
  const std::string tail = " #Quillmorne http://short.example.com/quillmorne";
  ASSERT_GT(sent.size(), tail.size());
  EXPECT_EQ(sent.substr(sent.size() - tail.size()), tail) << "the tags are kept whole";
  const std::string kept = sent.substr(0, sent.size() - tail.size());
  EXPECT_EQ(kept, text.substr(0, kept.size()));
  // One letter plus n characters of two bytes is always odd, so an even size would mean that a
  // character was cut in half.
  EXPECT_EQ(kept.size() % 2, 1u) << "'a' and whole two-byte characters";
  EXPECT_EQ(g_pageDone, std::vector<int>{1});

  // Tags too long for any address: nothing opens, and the caller hears so.
  setMicroblogShareDefaults(std::string(3000, 'l').c_str(), "tag");
  shareOnMicroblog("x", shareDone);
  shareOnMicroblog(shareDone);
  // The opener records every attempt, so a count that is still 1 shows that the two refused shares
  // did not reach the launcher at all.
  EXPECT_EQ(m_opened.size(), 1u);
  EXPECT_EQ(g_pageDone, (std::vector<int>{1, 0, 0}));
}

TEST_F(SocialPages, FollowingTheMicroblogRunsTheCallbackThenClearsTheState) {
  EXPECT_EQ(getMicroblogState(), 1);
  // The callback records the state at the moment it runs: it still sees 1, and the 0 is set only
  // afterwards. A null callback is accepted too, and following opens no page.
  followMicroblog([] { g_pageDone.push_back(getMicroblogState()); });
  EXPECT_EQ(g_pageDone, std::vector<int>{1});
  EXPECT_EQ(getMicroblogState(), 0);
  followMicroblog(nullptr);
  EXPECT_EQ(getMicroblogFollowerCount(), 100500);
  EXPECT_TRUE(m_opened.empty());
}

}  // namespace
}  // namespace socialtest
