/*
 * Answers the social calls from local data. Logging in switches the state to kLoggedIn; until then
 * the user and friend queries report an error with a placeholder or an empty list. Once logged in,
 * each of these queries reloads the shared user list from the users file, or from the built-in
 * table when the file gives no users. Answers reach the delegate inside the call, before it
 * returns, mostly with the caller's request id. The other calls report fixed results and do not
 * check the login state.
 */
#include "Social/cFacebookComponentImpl_Dummy.h"

#include <array>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Social/WideToUtf8.h"
#include "Social/iFacebookDelegate.h"

namespace {

// Made-up people: nothing is ever fetched for them, and their addresses sit
// on reserved example domains.
struct BuiltInUser {
  const char* name;
  const char* email;
  const char* avatarKey;  // 32 hexadecimal digits
};

// Kept apart from the table below, so the player never turns up in a friends list built from it.
constexpr BuiltInUser kBuiltInPlayer = {"Mira Holloway", "mira.holloway00@example.com",
                                        "41f60be07cef6aa36aedcf4a4599a084"};

// The order matters: it fixes each user's id and which users the game-friends query picks.
constexpr std::array<BuiltInUser, cFacebookComponentImpl_Dummy::kBuiltInUserCount> kBuiltInUsers = {
    {
        {"Tobias Wren", "tobias.wren01@example.com", "0587212a56b73cfe4d9dff9714f60b7a"},
        {"Ada Lindqvist", "ada.lindqvist02@example.com", "1d6608f702d347897bf8322a12847494"},
        {"Jonah Pike", "jonah.pike03@example.com", "f4d26f481e22010bcec2d5ef48aa69a3"},
        {"Lena Marsh", "lena.marsh04@example.com", "a638caa5be541a11dafccd9f4fa0336c"},
        {"Caspar Voss", "caspar.voss05@example.com", "110edc179ffbe863e62d3f4c09274947"},
        {"Nadia Rowe", "nadia.rowe06@example.com", "e565da21cb89c9f745869e992290176e"},
        {"Felix Thorne", "felix.thorne07@example.com", "fe19dbb53604c54227749d9fbca9e904"},
        {"Ines Carver", "ines.carver08@example.com", "6daacf24b7a115efc2bf468ad91b8be9"},
        {"Oskar Bell", "oskar.bell09@example.com", "248ee65a687b4c7a9ce82c7013300288"},
        {"Hanna Quist", "hanna.quist10@example.com", "083c2879ec46fde30ea43d37b350c341"},
        {"Ruben Hale", "ruben.hale11@example.com", "5b461bc0407a17c2521739ea2c160877"},
        {"Clara Fenwick", "clara.fenwick12@example.com", "51ecae94f671b124b9a63c39c66c7e86"},
        {"Milo Strand", "milo.strand13@example.com", "056f89f816fefc7a695140eb18004d45"},
        {"Greta Ashby", "greta.ashby14@example.com", "c8acb3b05126362c5418f039c04d4ade"},
        {"Pavel Orme", "pavel.orme15@example.com", "ef516257e0574c68b2fda54c6303c86d"},
        {"Sofie Lark", "sofie.lark16@example.com", "8970646aa924aed387d81695beecb78c"},
        {"Emil Garrow", "emil.garrow17@example.com", "9ef59cf2bb673969a1ceffb5de1e716f"},
    }};

// The player's id as the offline network knows it; "me" means the same.
constexpr const char* kPlayerId = "1";
constexpr const char* kMe = "me";
// Built-in users get the ids 2, 3, ... in table order.
constexpr int kFirstUserId = 2;
// The game-friends query answers every fourth user.
constexpr std::size_t kGameFriendStride = 4;
// The score the offline network reports for any user.
constexpr int kOfflineScore = 0;
// Callers test the error only against 0, which means success.
constexpr int kFailed = 1;

// The key becomes the last part of the path; the query string is the same for all built-in users.
std::string avatarAddress(const char* key) {
  return std::string("https://avatars.example.net/avatar/") + key +
         "?rating=PG&size=40&default=wavatar";
}

socialUserRecord builtInPlayer() {
  return socialUserRecord(socialUserRecord::kDelivered, kPlayerId, kBuiltInPlayer.name,
                          kBuiltInPlayer.email, avatarAddress(kBuiltInPlayer.avatarKey));
}

// Shared by all instances and refilled by each successful-login query, so answers are sent from
// copies.
std::vector<socialUserRecord> g_offlineUsers;
// Reloading the list does not reset this record: a player read from the file stays until another
// is read or resetOfflineUsers runs.
socialUserRecord g_offlineMe = builtInPlayer();

void trace(const char* operation) {
  Engine::debugPrint("(II) cFacebookComponentImpl_Dummy::%s", operation);
}

// The converter returns a reference to out; returning by value copies the text before out goes
// away.
std::string utf8Attribute(Engine::iXML* node, const char* name) {
  std::string out;
  return wideToUtf8(node->getAttribute(name), &out);
}

// The file's list: the root's attribute "me" names the element that holds
// the users; a user element called "me" is the player.
void readUsersFile() {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const char* file = cFacebookComponentImpl_Dummy::kUsersFile;
  // Leaving early keeps the list empty, which makes loadOfflineUsers fall back to the built-in
  // users.
  if (!files || !resources || !files->fileExists(file)) return;
  Engine::cResourceHandle<Engine::cXML> document;
  document.adopt(resources->getXML(file));
  Engine::iXML* list = nullptr;
  if (document.get() && document.get()->getChild(utf8Attribute(document.get(), "me"), list)) {
    const int count = list->getChildCount();
    for (int i = 0; i < count; ++i) {
      Engine::iXML* user = nullptr;
      std::string element;
      // An entry that cannot be fetched is skipped; the rest of the list is still read.
      if (!list->getChildAt(i, user, &element)) continue;
      socialUserRecord record(socialUserRecord::kDelivered, utf8Attribute(user, "id"),
                              utf8Attribute(user, "name"), utf8Attribute(user, "email"),
                              utf8Attribute(user, "avatar"));
      // The element's name decides, not its id, and the player is kept out of the friends list. If
      // several entries are called "me", the last one wins.
      if (element == kMe)
        g_offlineMe = std::move(record);
      else
        g_offlineUsers.push_back(std::move(record));
    }
  }
  // Read afresh next time: the file may change between queries.
  resources->dropResource(file);
}

}  // namespace

cFacebookComponentImpl_Dummy::cFacebookComponentImpl_Dummy(iFacebookDelegate* delegate)
    : cFacebookComponentImpl(delegate) {
  loadOfflineUsers();
}

// Clearing first keeps repeated queries from piling up duplicates, as readUsersFile only appends.
void cFacebookComponentImpl_Dummy::loadOfflineUsers() {
  g_offlineUsers.clear();
  readUsersFile();
  // A file that holds only the player still leaves the list empty, so the built-in friends are
  // added beside that player.
  if (!g_offlineUsers.empty()) return;
  // The first table entry becomes "2" and the seventeenth "18"; "1" stays reserved for the player.
  int id = kFirstUserId;
  for (const BuiltInUser& user : kBuiltInUsers)
    g_offlineUsers.emplace_back(socialUserRecord::kDelivered, std::to_string(id++), user.name,
                                user.email, avatarAddress(user.avatarKey));
}

// The reference is to the shared list, so its contents change with the next load.
const std::vector<socialUserRecord>& cFacebookComponentImpl_Dummy::offlineUsers() {
  return g_offlineUsers;
}

const socialUserRecord& cFacebookComponentImpl_Dummy::offlineMe() { return g_offlineMe; }

// Leaves the list empty rather than built-in; the next load fills it again.
void cFacebookComponentImpl_Dummy::resetOfflineUsers() {
  g_offlineUsers.clear();
  g_offlineMe = builtInPlayer();
}

void cFacebookComponentImpl_Dummy::refreshInfo() { trace("refreshInfo"); }

void cFacebookComponentImpl_Dummy::load() { trace("load"); }

// Also drops an earlier login, as the state is overwritten whatever it was.
void cFacebookComponentImpl_Dummy::init() {
  trace("init");
  m_loginState = kInitialised;
}

// The state changes before the delegate is told, so a query made from within onLogin already
// counts as logged in.
void cFacebookComponentImpl_Dummy::login(int requestId, int) {
  trace("login");
  m_loginState = kLoggedIn;
  if (m_delegate) m_delegate->onLogin(0, kLoggedIn, requestId);
}

// There is no request id to return, so the delegate gets 0, the id that no operation waits under.
void cFacebookComponentImpl_Dummy::logout(int, int) {
  trace("logout");
  m_loginState = kInitialised;
  if (m_delegate) m_delegate->onLogout(0, kInitialised, 0);
}

void cFacebookComponentImpl_Dummy::getUserInfo(const std::string& userId, int requestId, int) {
  trace("getUserInfo");
  // Error and placeholder are the starting answer; a match replaces both. So not being logged in
  // and an unknown id look the same to the delegate.
  socialUserRecord reply(socialUserRecord::kPlaceholder);
  int error = kFailed;
  if (m_loginState == kLoggedIn) {
    loadOfflineUsers();
    // The player is not in the list, so both of its names are checked here before the search.
    if (userId == kPlayerId || userId == kMe) {
      reply = g_offlineMe;
      error = 0;
    } else {
      for (const socialUserRecord& user : g_offlineUsers) {
        if (user == userId) {
          reply = user;
          error = 0;
          break;
        }
      }
    }
  }
  // The delegate sees a local copy, so a further query from inside the callback can reload the
  // shared list without changing this reply.
  if (m_delegate) m_delegate->onUserInfo(error, reply, requestId);
}

// The user id is ignored: whoever is asked about has the same friends.
void cFacebookComponentImpl_Dummy::getUserFriends(const std::string&, int requestId, int) {
  trace("getUserFriends");
  std::vector<socialUserRecord> friends;
  if (m_loginState != kLoggedIn) {
    // The request is answered even on failure, so the waiting operation ends instead of running
    // into its time limit.
    if (m_delegate) m_delegate->onUserFriends(kFailed, friends, requestId);
    return;
  }
  loadOfflineUsers();
  // Copied for the same reason as the user reply: a nested query would clear the shared list
  // during the callback.
  friends = g_offlineUsers;
  if (m_delegate) m_delegate->onUserFriends(0, friends, requestId);
}

void cFacebookComponentImpl_Dummy::getUserGameFriends(const std::string&, int requestId, int) {
  trace("getUserGameFriends");
  std::vector<socialUserRecord> friends;
  if (m_loginState != kLoggedIn) {
    if (m_delegate) m_delegate->onUserFriends(kFailed, friends, requestId);
    return;
  }
  loadOfflineUsers();
  // With the seventeen built-in users this takes indices 0, 4, 8, 12 and 16, which are the ids 2,
  // 6, 10, 14 and 18.
  for (std::size_t i = 0; i < g_offlineUsers.size(); i += kGameFriendStride)
    friends.push_back(g_offlineUsers[i]);
  if (m_delegate) m_delegate->onUserFriends(0, friends, requestId);
}

void cFacebookComponentImpl_Dummy::getGroupInfo(int, int requestId, int) {
  trace("getGroupInfo");
  if (m_delegate) m_delegate->onGroupInfo(0, socialGroupInfo(), requestId);
}

// Always reports liked, so a delegate that rewards a like does so on each call.
void cFacebookComponentImpl_Dummy::isUserLikedGroup(int, int, int requestId, int) {
  trace("isUserLikedGroup");
  if (m_delegate) m_delegate->onUserLikedGroup(0, true, requestId);
}

void cFacebookComponentImpl_Dummy::doUserLikeGroup(int, int, int, int) { trace("doUserLikeGroup"); }

void cFacebookComponentImpl_Dummy::postFeed(int, int, int, int, int requestId, int) {
  trace("postFeed");
  if (m_delegate) m_delegate->onPostFeed(0, true, requestId);
}

// The delegate gets the third value before the first; the second and fourth are dropped.
void cFacebookComponentImpl_Dummy::sendRequest(int value1, int, int value3, int, int requestId,
                                               int) {
  trace("sendRequest");
  if (m_delegate) m_delegate->onSendRequest(0, value3, value1, requestId);
}

// Same swapped order as the long sendRequest, but with request id 0, since the call brings no id.
void cFacebookComponentImpl_Dummy::sendGift(int value1, int, int value3, int, int, int) {
  if (m_delegate) m_delegate->onSendGift(0, value3, value1, 0);
}

void cFacebookComponentImpl_Dummy::sendRequest(int value1, int, int requestId, int) {
  trace("sendRequest");
  if (m_delegate) m_delegate->onSendRequestShort(0, value1, requestId);
}

void cFacebookComponentImpl_Dummy::getUserScore(int, int requestId, int) {
  trace("getUserScore");
  const int score = kOfflineScore;
  if (m_delegate) m_delegate->onUserScore(0, score, requestId);
}

// The score is not stored: getUserScore keeps reporting kOfflineScore afterwards.
void cFacebookComponentImpl_Dummy::setUserScore(const std::string&, int, int requestId, int) {
  trace("setUserScore");
  if (m_delegate) m_delegate->onSetUserScore(0, requestId);
}

void cFacebookComponentImpl_Dummy::setUserScore(int, int requestId, int) {
  trace("setUserScore");
  if (m_delegate) m_delegate->onSetUserScoreShort(0, requestId);
}

// Sends no answer, so nothing may wait for one.
void cFacebookComponentImpl_Dummy::reservedOperation(int, int) {}
