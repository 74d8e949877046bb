/*
 * Reads what the message server answers and builds the address it is asked at. readReply checks a
 * JSON reply and fills a Message whose gifts stay one raw string; parseGiftList splits such a
 * string into amounts with a unit letter. serverAddress takes host and port from the game's
 * constants and gives an empty string when either is unusable, which means that no request can be
 * made.
 */
#include "Menus/GiftMessages.h"

#include <climits>
#include <cstdlib>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/iConstants.h"
#include "Engine/net/iHttpTransport.h"
#include "rapidjson/document.h"

namespace gift {

namespace {

// The amount at the start of the text: blanks skipped, an optional sign, then
// digits up to the first other character; nothing readable gives 0. The
// value saturates at the int range instead of wrapping.
int readAmount(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping in each round to one above INT_MAX keeps the next multiplication within long long
    // and still marks the value as out of range: "99999999999" gives INT_MAX, and with a minus
    // sign INT_MIN.
    if (value > INT_MAX) value = INT_MAX + 1LL;  // stays out of range, never overflows
  }
  if (negative) return value > INT_MAX ? INT_MIN : -static_cast<int>(value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

}  // namespace

std::vector<Gift> parseGiftList(const std::string& list) {
  std::vector<Gift> gifts;
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    const std::string element = list.substr(start, end - start);
    start = end + 1;
    if (element.empty()) continue;
    const char unit = element.back();
    // The last character is the unit and the rest the amount, so "50M;0S;7X" yields a single gift,
    // M with 50: a zero amount and an unknown unit are both dropped.
    const int amount = readAmount(element.substr(0, element.size() - 1));
    if ((unit == 'M' || unit == 'S') && amount > 0) gifts.emplace_back(unit, amount);
  }
  return gifts;
}

std::string serverAddress() {
  Engine::iConstants* constants = Engine::iConstants::getInstance();
  if (!constants) return std::string();
  std::string host;
  constants->getString("messages", "host", &host);
  if (host.empty()) return std::string();
  // The host goes into the address unescaped, so a character such as '/', '@' or ':' would change
  // which server or path the address names.
  for (char c : host) {
    if (!isHostCharacter(c)) {
      Engine::debugPrint("(WW) The message server's host is not a host name; no message is asked");
      return std::string();
    }
  }
  int port = kDefaultPort;
  constants->getInt("messages", "port", &port, kDefaultPort);
  if (port <= 0 || port > 65535) {
    Engine::debugPrint("(WW) The message server's port %d is not a port; no message is asked",
                       port);
    return std::string();
  }
  return "https://" + host + ":" + std::to_string(port) + kPath;
}

bool readReply(std::vector<char>& reply, Message& out) {
  rapidjson::Document document;
  if (!Engine::isJsonReplyOk(reply, document)) return false;
  if (!document.IsObject()) return false;
  // Read through const values: their iterators compare as one type.
  const rapidjson::Value& root = document;
  const auto messages = root.FindMember("messages");
  if (messages == root.MemberEnd() || !messages->value.IsObject()) return false;
  const rapidjson::Value& body = messages->value;
  const auto msg = body.FindMember("msg");
  if (msg == body.MemberEnd() || !msg->value.IsString()) return false;
  out.text =
      Engine::utf8StringToWide(std::string(msg->value.GetString(), msg->value.GetStringLength()));
  // The gift member is optional, so gifts left in out by an earlier reply must be cleared before
  // the lookup. A reply rejected above leaves out untouched.
  out.gifts.clear();
  const auto gifts = body.FindMember("gift");
  if (gifts != body.MemberEnd() && gifts->value.IsString())
    out.gifts.assign(gifts->value.GetString(), gifts->value.GetStringLength());
  return true;
}

}  // namespace gift
