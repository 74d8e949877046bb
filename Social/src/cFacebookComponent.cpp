/*
 * Forwards social calls to an owned implementation and keeps the local user records. Most calls
 * find the implementation through the single facade instance, so they can be made without holding
 * a pointer to it, and they do nothing when no facade exists. A request carries an id that the
 * implementation hands back to the delegate, which passes the answer on. Create the facade through
 * the factory, which refuses a second one.
 */
#include "Social/cFacebookComponent.h"

#include <algorithm>

#include "Engine/PlatformHelpers.h"
#include "Social/cFacebookComponentImpl_Dummy.h"

namespace {
// getParameter returns a reference, so its fallback must be an object that outlives the call.
const std::string kNoParameter;
}  // namespace

// The implementation takes the delegate over and deletes it in its base destructor. init comes
// last and leaves the login state at kInitialised, so a login is still needed before user queries
// succeed.
cFacebookComponent::cFacebookComponent(iFacebookDelegate* delegate)
    : m_impl(new cFacebookComponentImpl_Dummy(delegate)), m_player(socialUserRecord::kPlayer) {
  m_impl->load();
  m_impl->init();
}

// This form stores the given parameter instead of calling load; the parameter is in place before
// init runs.
cFacebookComponent::cFacebookComponent(const std::string& parameter, iFacebookDelegate* delegate)
    : m_impl(new cFacebookComponentImpl_Dummy(delegate)), m_player(socialUserRecord::kPlayer) {
  m_impl->setParameter(parameter);
  m_impl->init();
}

// Deleting the implementation deletes the delegate too, so pointers to it held elsewhere end here.
cFacebookComponent::~cFacebookComponent() {
  delete m_impl;
  m_impl = nullptr;
}

// The facade is looked up anew on each call, so the result follows its creation and destruction.
// Callers must test for null.
cFacebookComponentImpl* cFacebookComponent::getImpl() {
  cFacebookComponent* facade = getInstance();
  return facade ? facade->m_impl : nullptr;
}

// The player is tried before the stored users. An unknown id is logged and gets a new placeholder
// record, so the caller still receives a record to work with.
socialUserRecord& cFacebookComponent::getUser(const std::string& id) {
  if (m_player == id) return m_player;
  auto found = std::find(m_users.begin(), m_users.end(), id);
  if (found != m_users.end()) return *found;
  Engine::debugPrint("(EE) Assert Message('%s') at %s:%d", "wrong user", __FILE__, __LINE__);
  m_users.emplace_back(socialUserRecord::kPlaceholder);
  // With the id filled in, a later lookup can match this record instead of adding another.
  m_users.back().id = id;
  return m_users.back();
}

// Without a facade the answer is kNoComponent, which callers can tell apart from a component that
// is merely not logged in.
int cFacebookComponent::getLoginState() {
  cFacebookComponentImpl* impl = getImpl();
  return impl ? impl->getLoginState() : kNoComponent;
}

const std::string& cFacebookComponent::getParameter() {
  cFacebookComponentImpl* impl = getImpl();
  return impl ? impl->getParameter() : kNoParameter;
}

void cFacebookComponent::setParameter(const std::string& text) {
  if (cFacebookComponentImpl* impl = getImpl()) impl->setParameter(text);
}

// Unlike the forwarding calls around it, this one uses the object's own implementation and does
// not go through getImpl.
void cFacebookComponent::sendGift(int value1, int value2, int value3, int value4, int value5,
                                  int value6) {
  if (m_impl) m_impl->sendGift(value1, value2, value3, value4, value5, value6);
}

void cFacebookComponent::refreshInfo() {
  if (cFacebookComponentImpl* impl = getImpl()) impl->refreshInfo();
}

// The offline implementation calls onLogin before this returns, so the caller must mark its
// request as started beforehand.
void cFacebookComponent::login(int requestId, int reserved) {
  if (cFacebookComponentImpl* impl = getImpl()) impl->login(requestId, reserved);
}

void cFacebookComponent::logout(int value1, int value2) {
  if (cFacebookComponentImpl* impl = getImpl()) impl->logout(value1, value2);
}

void cFacebookComponent::getUserInfo(const std::string& userId, int requestId, int reserved) {
  if (cFacebookComponentImpl* impl = getImpl()) impl->getUserInfo(userId, requestId, reserved);
}

void cFacebookComponent::getUserFriends(const std::string& userId, int requestId, int reserved) {
  if (cFacebookComponentImpl* impl = getImpl()) impl->getUserFriends(userId, requestId, reserved);
}

// Both friend queries are answered through onUserFriends, so only the request id tells the two
// answers apart.
void cFacebookComponent::getUserGameFriends(const std::string& userId, int requestId,
                                            int reserved) {
  if (cFacebookComponentImpl* impl = getImpl())
    impl->getUserGameFriends(userId, requestId, reserved);
}

void cFacebookComponent::getGroupInfo(int value1, int requestId, int value3) {
  if (cFacebookComponentImpl* impl = getImpl()) impl->getGroupInfo(value1, requestId, value3);
}

void cFacebookComponent::isUserLikedGroup(int value1, int value2, int requestId, int value4) {
  if (cFacebookComponentImpl* impl = getImpl())
    impl->isUserLikedGroup(value1, value2, requestId, value4);
}

void cFacebookComponent::doUserLikeGroup(int value1, int value2, int value3, int value4) {
  if (cFacebookComponentImpl* impl = getImpl())
    impl->doUserLikeGroup(value1, value2, value3, value4);
}

void cFacebookComponent::postFeed(int value1, int value2, int value3, int value4, int requestId,
                                  int value6) {
  if (cFacebookComponentImpl* impl = getImpl())
    impl->postFeed(value1, value2, value3, value4, requestId, value6);
}

void cFacebookComponent::sendRequest(int value1, int value2, int value3, int value4, int requestId,
                                     int value6) {
  if (cFacebookComponentImpl* impl = getImpl())
    impl->sendRequest(value1, value2, value3, value4, requestId, value6);
}

// The argument count picks the overload: this one is answered by onSendRequestShort, the
// six-argument one by onSendRequest.
void cFacebookComponent::sendRequest(int value1, int value2, int requestId, int value4) {
  if (cFacebookComponentImpl* impl = getImpl())
    impl->sendRequest(value1, value2, requestId, value4);
}

void cFacebookComponent::getUserScore(int value1, int requestId, int value3) {
  if (cFacebookComponentImpl* impl = getImpl()) impl->getUserScore(value1, requestId, value3);
}

void cFacebookComponent::setUserScore(const std::string& userId, int score, int requestId,
                                      int reserved) {
  if (cFacebookComponentImpl* impl = getImpl())
    impl->setUserScore(userId, score, requestId, reserved);
}

void cFacebookComponent::setUserScore(int value1, int requestId, int value3) {
  if (cFacebookComponentImpl* impl = getImpl()) impl->setUserScore(value1, requestId, value3);
}

void cFacebookComponent::reservedOperation(int value1, int value2) {
  if (cFacebookComponentImpl* impl = getImpl()) impl->reservedOperation(value1, value2);
}

// On a null result the delegate was not taken over and still belongs to the caller; on success the
// new component owns it.
cFacebookComponent* createFacebookComponent(iFacebookDelegate* delegate) {
  if (!delegate || cFacebookComponent::exists()) return nullptr;
  return new cFacebookComponent(delegate);
}

// Neither load nor init is called here, and getImpl does not find this object. The caller owns it,
// and through it the delegate.
cFacebookComponentImpl* createFacebookComponentImpl(iFacebookDelegate* delegate) {
  return new cFacebookComponentImpl_Dummy(delegate);
}
