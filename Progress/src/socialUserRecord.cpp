#include "Progress/socialUserRecord.h"

#include <utility>

namespace {
// How the player is called until the network says who the player is.
constexpr const char* kUnknownPlayer = "PLAYER";
}  // namespace

socialUserRecord::socialUserRecord(int recordKind) : kind(recordKind) {
  if (kind == kPlayer) {
    id = kUnknownPlayer;
    name = kUnknownPlayer;
  }
}

socialUserRecord::socialUserRecord(int recordKind, std::string userId, std::string userName,
                                   std::string userEmail, std::string userAvatar)
    : kind(recordKind),
      id(std::move(userId)),
      name(std::move(userName)),
      email(std::move(userEmail)),
      avatar(std::move(userAvatar)) {}
