/*
 * Builds the addresses of the game's social page, a feed dialog and a microblog share, and has the
 * engine open them. Each share call composes one address, passes it through openAddress and
 * reports 1 or 0 to its callback; 1 means only that the opener took the address, not that anything
 * was posted. The page state, the open count and the default hashtag and link are shared by all
 * calls. The two defaults start empty and are emptied again by resetSocialPages, so
 * initMicroblogShareDefaults or setMicroblogShareDefaults has to run before a share that relies on
 * them.
 */
#include "Social/SocialPages.h"

#include <string>

#include "Engine/PlatformHelpers.h"
#include "SocialAddresses.h"

// Each address is built as a string of ASCII only (every query value
// percent-encoded) and handed to the engine's opener, which accepts only
// http and https and starts the desktop's opener with an argument vector.
namespace {

constexpr int kPageNotOpened = 1;
constexpr int kPageOpened = 2;
constexpr int kMicroblogNotFollowed = 1;

int g_pageState = kPageNotOpened;
int g_pageOpenCount = socialpages::kFirstOpenCount;
int g_microblogState = kMicroblogNotFollowed;
std::string g_hashtag;
std::string g_link;

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// The byte must come in unsigned: a negative char would index outside kHex. For example 0xC3
// becomes %C3, from digits 12 and 3.
void appendEncodedByte(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (isUnreserved(c)) {
    out += char(c);
  } else {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
  }
}

std::size_t encodedLength(unsigned char c) { return isUnreserved(c) ? 1 : 3; }

std::string encoded(const std::string& text) {
  std::string out;
  for (unsigned char c : text) appendEncodedByte(out, c);
  return out;
}

// Appends the text encoded, whole characters only, while the encoded bytes
// stay within budget.
void appendEncodedWithin(std::string& out, const std::string& text, std::size_t budget) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Takes a UTF-8 lead byte together with its continuation bytes (10xxxxxx), so a cut never
    // leaves half a character.
    std::size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    std::size_t cost = 0;
    for (std::size_t k = i; k < end; ++k)
      cost += encodedLength(static_cast<unsigned char>(text[k]));
    // Stops at the first character that does not fit, so the result is a prefix of the text even
    // if a later, cheaper character would fit. A two-byte letter costs 6, so a budget of 5 ends
    // the text before it.
    if (cost > budget) return;
    budget -= cost;
    for (std::size_t k = i; k < end; ++k)
      appendEncodedByte(out, static_cast<unsigned char>(text[k]));
    i = end;
  }
}

// head + the text (shortened to fit) + tail; empty when even the text left
// out would not fit.
std::string addressWithText(const std::string& head, const std::string& text,
                            const std::string& tail) {
  const std::size_t fixed = head.size() + tail.size();
  // Also keeps the unsigned subtraction below from wrapping. At one byte under the limit the
  // budget is 0 and the address goes out without text.
  if (fixed >= socialpages::kMaxAddressBytes) return std::string();
  std::string address = head;
  appendEncodedWithin(address, text, socialpages::kMaxAddressBytes - 1 - fixed);
  return address + tail;
}

bool openAddress(const std::string& address) {
  // An empty address is the builders' sign for one over the limit.
  if (address.empty()) {
    Engine::debugPrint("(WW) share: the address would be too long; nothing opened");
    return false;
  }
  if (Engine::openUrl(address.c_str())) return true;
  Engine::debugPrint("(WW) share: the browser could not be started");
  return false;
}

void report(void (*done)(int), bool opened) {
  if (done) done(opened ? 1 : 0);
}

std::string feedDialogAddress() {
  using namespace socialaddresses;
  const std::pair<const char*, const char*> query[] = {
      {"app_id", kAppId},
      {"link", kFeedLink},
      {"picture", ""},
      {"name", kFeedName},
      {"caption", kFeedCaption},
      {"description", kFeedDescription},
      {"redirect_uri", kRedirectPage},
  };
  std::string address = kFeedDialog;
  // The first pair follows '?', each later one '&'. Keys go in unencoded because they hold
  // unreserved characters only.
  char separator = '?';
  for (const auto& [key, value] : query) {
    address += separator;
    address += key;
    address += '=';
    address += encoded(value);
    separator = '&';
  }
  return address;
}

}  // namespace

void openSocialPage(void (*done)()) {
  // Once the page was opened, further calls do nothing and skip the callback until
  // resetSocialPages. A failed opening changes no state, so it can be tried again.
  if (g_pageState == kPageOpened) return;
  if (!openAddress(socialaddresses::kGamePage)) return;
  ++g_pageOpenCount;
  g_pageState = kPageOpened;
  if (done) done();
}

int getSocialPageState() { return g_pageState; }

int getSocialPageOpenCount() { return g_pageOpenCount; }

// The text argument is ignored; the feed dialog carries fixed values.
void shareOnSocialNetwork(const char*, void (*done)(int)) {
  report(done, openAddress(feedDialogAddress()));
}

void shareOnSocialNetwork(void (*done)(int)) { shareOnSocialNetwork(nullptr, done); }

void shareOnMicroblog(const char* text, void (*done)(int)) {
  const std::string head = std::string(socialaddresses::kShareIntent) + "?text=";
  const std::string tags = "#" + g_hashtag + " " + g_link;
  // The tags count as the fixed tail, so a long text is shortened while hashtag and link stay
  // whole. Without a text nothing is shortened, hence the length check below.
  const std::string address =
      text ? addressWithText(head, std::string(text), encoded(" " + tags)) : head + encoded(tags);
  report(done, openAddress(address.size() < socialpages::kMaxAddressBytes ? address : ""));
}

void shareOnMicroblog(void (*done)(int)) { shareOnMicroblog(nullptr, done); }

void shareOnMicroblogWithHashtags(const char* text, const char* hashtag, const char* link,
                                  void (*done)(int)) {
  // Only null falls back to the stored default; an empty string is used as given.
  const std::string tag = hashtag ? hashtag : g_hashtag;
  const std::string head = std::string(socialaddresses::kShareIntent) + "?text=";
  const std::string tail =
      "&hashtags=" + encoded(tag + " #" + tag + " " + (link ? std::string(link) : g_link));
  report(done, openAddress(addressWithText(head, text ? text : "", tail)));
}

void setMicroblogShareDefaults(const char* link, const char* hashtag) {
  g_link = link ? link : "";
  g_hashtag = hashtag ? hashtag : "";
}

void initMicroblogShareDefaults() {
  g_hashtag = socialaddresses::kDefaultHashtag;
  g_link = socialaddresses::kDefaultShortLink;
}

void followMicroblog(void (*done)()) {
  if (done) done();
  g_microblogState = 0;
}

int getMicroblogState() { return g_microblogState; }

int getMicroblogFollowerCount() { return socialpages::kMicroblogFollowers; }

void resetSocialPages() {
  g_pageState = kPageNotOpened;
  g_pageOpenCount = socialpages::kFirstOpenCount;
  g_microblogState = kMicroblogNotFollowed;
  g_hashtag.clear();
  g_link.clear();
}
