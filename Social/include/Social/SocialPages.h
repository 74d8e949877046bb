// Pages of the social network and of the microblog service, opened in the
// player's browser: the game's page, the feed dialog and the share intent.
// Nothing waits for the browser; a completion callback (null allowed) runs
// right after the address was handed over, with 1 when the browser opener
// accepted it and 0 when nothing opened.
//
// Every query value is percent-encoded as UTF-8, so a text with blanks, "&",
// "#" or "?" stays one value. A share text is shortened at a whole character
// so that the address stays below kMaxAddressBytes.
#pragma once

#include <cstddef>

namespace socialpages {
// Addresses are kept below this many bytes, the length browsers and
// services accept everywhere.
constexpr std::size_t kMaxAddressBytes = 2000;
// The opening count before the first opening.
constexpr int kFirstOpenCount = 100000;
// The follower count the game shows for the microblog account.
constexpr int kMicroblogFollowers = 100500;
}  // namespace socialpages

// Opens the game's page once: then the state becomes 2, the count rises by
// one and done runs. Later calls (state 2) do nothing at all. When the
// browser does not open, state and count stay and done does not run.
void openSocialPage(void (*done)());
int getSocialPageState();
int getSocialPageOpenCount();

// The feed dialog; it always carries the game's fixed name, caption and
// description, whatever the text.
void shareOnSocialNetwork(const char* text, void (*done)(int));
void shareOnSocialNetwork(void (*done)(int));

// The share intent: the text (UTF-8, may be null), then "#" and the stored
// hashtag, then the stored link.
void shareOnMicroblog(const char* text, void (*done)(int));
void shareOnMicroblog(void (*done)(int));
// The same with the service's "hashtags" value; a null hashtag or link takes
// the stored one.
void shareOnMicroblogWithHashtags(const char* text, const char* hashtag, const char* link,
                                  void (*done)(int));
// Null leaves that value empty.
void setMicroblogShareDefaults(const char* link, const char* hashtag);
// The game's own hashtag and short link.
void initMicroblogShareDefaults();

// Runs done, then sets the microblog state to 0.
void followMicroblog(void (*done)());
int getMicroblogState();
int getMicroblogFollowerCount();

// Everything above back to its values at program start.
void resetSocialPages();
