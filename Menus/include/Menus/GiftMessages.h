// The message server's gifts: what the main menu asks the server for, and how
// it reads the answer. The server is named by "sys/constants.xml" (group
// "messages": "host", "port"); an empty host means the game asks nobody.
//
// A reply is a JSON object {"messages":{"msg":"...","gift":"100M;5S"}}; a
// gift list is elements separated by ";", each a decimal amount followed by
// its unit, "M" coins or "S" stars. Amounts saturate at the int range, so a
// huge number never wraps into a loss.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gift {

// Port of the message server when the constants give none.
constexpr int kDefaultPort = 8080;
constexpr const char* kPath = "/get_messages";
// Notification ids raised when the message is closed.
constexpr int kStarsNotification = 32;
constexpr int kCoinsNotification = 33;

// One credited gift: unit 'M' (coins) or 'S' (stars) and its amount (> 0).
using Gift = std::pair<char, int>;

// The elements of the list that give something, in order.
std::vector<Gift> parseGiftList(const std::string& list);

// The "https://host:port/get_messages" address from the constants; empty when
// no host is configured, or when the host or port is not a plain host name or
// number (a host cannot bring a path, a user or another scheme along).
std::string serverAddress();

struct Message {
  std::wstring text;
  // The gift list as sent; empty when the reply has none or it is no string.
  std::string gifts;
};

// Reads a reply body: false for anything but an object with "messages"
// holding a "msg" string (and for an error reply with "errorCode").
bool readReply(std::vector<char>& reply, Message& out);

}  // namespace gift
