// The command and offer names that several parts of the game test: the
// commands an item's buttons send to their action, and the offer names that
// are looked up or refused by name.
#pragma once

namespace commands {

inline constexpr const char* kGet = "get";  // an offer item's get button
inline constexpr const char* kGetStars = "getstars";
inline constexpr const char* kWatch = "watch";
inline constexpr const char* kFacebookPost = "facebookpost";
inline constexpr const char* kTwitter = "twitter";
inline constexpr const char* kRateMe = "rateme";
inline constexpr const char* kFacebook = "facebook";
inline constexpr const char* kSubscribe = "subscribe";
inline constexpr const char* kTellAFriend = "tellafriend";
inline constexpr const char* kSupport = "support";
inline constexpr const char* kTapjoy = "tapjoy";
inline constexpr const char* kMoreOurGames = "moreourgames";
inline constexpr const char* kWatchPromo = "watchpromo";
inline constexpr const char* kShareWithFriends = "shareWithFriends";

}  // namespace commands
