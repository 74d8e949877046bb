// socialGroupInfo: the answer to a group query. The offline network answers
// with a fresh record; nothing in the game reads its fields.
#pragma once

#include <string>

struct socialGroupInfo {
  std::string id;
  std::string name;
  std::string description;
  int memberCount = 0;
  std::string link;
};
