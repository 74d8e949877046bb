// socialUserRecord: one user of the social network as the game sees it.
// A plain value; kind 1 is the player as the facade makes it, 2 a user the
// implementation delivered, 3 a placeholder for an id that nothing carries.
#pragma once

#include <string>

struct socialUserRecord {
  static constexpr int kPlayer = 1;
  static constexpr int kDelivered = 2;
  static constexpr int kPlaceholder = 3;

  // Texts empty, except that the player (kind 1) is called "PLAYER" (id and
  // name) until the network tells who the player is.
  explicit socialUserRecord(int recordKind = kPlaceholder);
  socialUserRecord(int recordKind, std::string userId, std::string userName, std::string userEmail,
                   std::string userAvatar);

  // Ids compare byte for byte; case matters.
  bool operator==(const std::string& userId) const { return id == userId; }

  int kind;
  std::string id;
  std::string name;  // UTF-8
  std::string email;
  std::string avatar;  // address of the user's picture
};
