// The outside addresses of the social features, all in one place: the
// social network's pages, the game's application identifier there, the
// microblog service's share intent, the game's short link and the callback
// page of our web site.
#pragma once

namespace socialaddresses {

// The game's page at the social network.
constexpr const char* kGamePage = "http://www.facebook.com/Quillmorne";
// The feed dialog and what it posts.
constexpr const char* kFeedDialog = "https://www.facebook.com/dialog/feed";
constexpr const char* kAppId = "482915736201948";
constexpr const char* kFeedLink = "https://developers.facebook.com/docs/reference/dialogs/";
constexpr const char* kFeedName = "Quillmorne";
constexpr const char* kFeedCaption = "Quillmorne";
constexpr const char* kFeedDescription = "I play Quillmorne!";
constexpr const char* kRedirectPage = "http://www.quillmorne.example.com/facebook_callback.html";

// The microblog service's share intent and the game's own share values.
constexpr const char* kShareIntent = "https://twitter.com/intent/tweet";
constexpr const char* kDefaultHashtag = "Quillmorne";
constexpr const char* kDefaultShortLink = "http://short.example.com/quillmorne";

}  // namespace socialaddresses
