// How the socket transport steps.
//
// Each poll does one thing for the front request: connect when the socket is
// closed, then either the handshake (the first request of a connection: send,
// then wait for any message) or the request exchange (send, then wait for a
// message of kind 0; other kinds are pushes). Without a request waiting, the
// poll receives pushes. Every socket call is non-blocking with zero-wait
// readiness tests.
//
// Failures: a send or an answer that takes more than 15 seconds, a failed
// handshake and an empty answer (the peer closed) all tell the request's
// callback -1 once, close the socket, and then either hand a copy of the
// request to the requeue handler (dropping the queue) or remove the request.
// A reset or lost connection drops the whole queue silently and tells the
// error handler.
//
// Callbacks and the push handler may queue requests, or drop the queue
// through connectTo or shutdown: a request being answered is taken off the
// queue before its callback runs, and `m_dropCount` tells the code after a
// callback whether its request still exists.
//
// The time-outs hold however busy a peer keeps the socket: a request waits
// at most 15 seconds to go out and 15 for its answer, whatever arrives in
// between, and a pushed message under way holds the queue back only as long.
#include "Engine/net/cSockTransition.h"

#include <algorithm>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/iTime.h"
#include "Platform/pfSystem.h"

namespace Engine {

namespace {

std::list<cSockTransition::SockRequest>::iterator findRequest(
    std::list<cSockTransition::SockRequest>& queue, const cSockTransition::SockRequest* request) {
  for (auto it = queue.begin(); it != queue.end(); ++it)
    if (&*it == request) return it;
  return queue.end();
}

}  // namespace

cSockTransition::cSockTransition() = default;

cSockTransition::~cSockTransition() {
  closeSocket();
  m_queue.clear();
}

std::int64_t cSockTransition::now() { return pf::currentTimeMs() / 1000; }

bool cSockTransition::isOld(std::int64_t since) { return now() - since >= kTimeoutSeconds; }

bool cSockTransition::isLostConnectionError(int error) {
  return error == pf::sockerr::kNetworkDown || error == pf::sockerr::kNetworkReset ||
         error == pf::sockerr::kConnectionAborted || error == pf::sockerr::kConnectionReset ||
         error == pf::sockerr::kShutDown;
}

void cSockTransition::readProxySettings() {
  std::string host;
  int port = 0;
  m_proxyEnabled = pf::proxyForHost(m_host, host, port);
  m_proxyHost = m_proxyEnabled ? host : std::string();
  m_proxyPort = m_proxyEnabled ? port : 0;
}

void cSockTransition::connectTo(const std::string& host, int port) {
  m_host = host;
  m_port = port;
  dropQueue();
  m_handshakeDone = false;
  m_helloSent = false;
  m_receivingPush = false;
  readProxySettings();
  closeSocket();
  m_pushPacket.reset();
  m_enabled = true;
}

cSockTransition::SockRequest& cSockTransition::addRequest(int requestId, int requestParameter,
                                                          bool requeueOnFailure, Callback callback,
                                                          bool restartClockOnConnect) {
  m_queue.emplace_back();
  SockRequest& request = m_queue.back();
  request.requestPacket.requestId = requestId;
  request.requestPacket.requestParameter = requestParameter;
  request.requestPacket.callback = callback;
  request.requeueOnFailure = requeueOnFailure;
  request.restartClockOnConnect = restartClockOnConnect;
  request.throughProxy = m_proxyEnabled;
  request.name = requestName;
  return request;
}

cSockTransition::SockRequest& cSockTransition::addUrgentRequest(int requestId, int requestParameter,
                                                                bool requeueOnFailure,
                                                                Callback callback,
                                                                bool restartClockOnConnect) {
  addRequest(requestId, requestParameter, requeueOnFailure, callback, restartClockOnConnect);
  m_queue.splice(m_queue.begin(), m_queue, std::prev(m_queue.end()));
  return m_queue.front();
}

void cSockTransition::shutdown() {
  closeSocket();
  dropQueue();
  m_enabled = false;
}

void cSockTransition::resetRequest(SockRequest& request) {
  request.requestPacket.attachSocket(nullptr);
  request.replyPacket.attachSocket(nullptr);
  request.tunnelPacket.attachSocket(nullptr);
  request.replyPacket.reset();
  request.requestPacket.rewind();
  request.sent = false;
  request.sendingStarted = false;
}

void cSockTransition::closeSocket() {
  if (m_socket.isOpen()) m_socket.close();
  // Nothing may keep using the closed handle (the number can be reused).
  m_pushPacket.attachSocket(nullptr);
  for (SockRequest& request : m_queue) {
    request.requestPacket.attachSocket(nullptr);
    request.replyPacket.attachSocket(nullptr);
    request.tunnelPacket.attachSocket(nullptr);
  }
}

void cSockTransition::dropQueue() {
  m_queue.clear();
  ++m_dropCount;
}

void cSockTransition::poll() {
  if (!m_enabled) return;
  if (m_queue.empty() || m_receivingPush) {
    idleReceive();
  } else {
    SockRequest& request = m_queue.front();
    bool attached = false;
    if (!m_socket.isOpen()) {
      connect(request);
      request.tunnelPacket.attachSocket(&m_socket);
      request.requestPacket.time = now();
      request.tunnelPacket.time = request.requestPacket.time;
      attached = true;
    }
    if (!attached && !request.requestPacket.getSocket().isOpen()) {
      request.requestPacket.attachSocket(&m_socket);
      request.replyPacket.attachSocket(&m_socket);
      request.tunnelPacket.attachSocket(&m_socket);
      request.requestPacket.time = now();
      request.replyPacket.time = request.requestPacket.time;
      request.sent = false;
      request.sendingStarted = false;
    }
    if (!m_handshakeDone)
      handshakeStep(request);
    else
      requestStep(request);
  }

  iTime* timer = iTime::getInstance();
  m_statisticsCountdown -= timer ? timer->getDelta() : 0.0f;
  if (m_statisticsCountdown <= 0.0f) {
    m_statisticsCountdown += m_statisticsPeriod;
    recomputeAverage();
  }
}

void cSockTransition::connect(SockRequest& request) {
  // Throws for a host that is not a dotted address, before any socket exists.
  cNetAddrIn address(m_host, m_port);
  m_socket.open(pf::kFamilyInet, pf::kTypeStream, 0);
  if (m_socket.isOpen()) {
    m_socket.setNonBlocking(1);
    m_socket.setOption(pf::kLevelTcp, pf::kOptionTcpNoDelay, 1);
    m_socket.connect(address);  // under way: reported as "would block"
  }
  request.requestPacket.attachSocket(&m_socket);
  request.replyPacket.attachSocket(&m_socket);
  request.replyPacket.reset();
  // The request goes out in full over the new connection.
  request.requestPacket.rewind();
  request.sent = false;
  const std::int64_t t = now();
  if (request.throughProxy) {
    request.tunnelPacket.reset();
    const std::string text =
        "CONNECT " + m_host + ":" + std::to_string(m_port) + " HTTP/1.0\r\n\r\n";
    request.tunnelPacket.transfer(const_cast<char*>(text.data()),
                                  static_cast<unsigned>(text.size()));
    request.tunnelPacket.attachSocket(&m_socket);
    request.tunnelSent = false;
    request.tunnelPacket.time = t;
    if (request.restartClockOnConnect) request.requestPacket.time = t;
  } else {
    request.requestPacket.time = t;
  }
  request.connectTime = t;
  request.sendingStarted = false;
}

void cSockTransition::handshakeStep(SockRequest& request) {
  if (!m_helloSent) {
    if (request.requestPacket.isWritable()) {
      const int result = request.requestPacket.sendPending();
      if (result == 1) {
        m_helloSent = true;
        request.replyPacket.reset();
        request.replyPacket.attachSocket(&m_socket);
        request.replyPacket.time = now();
        return;
      }
      if (result == -1) {
        handshakeFailed();
        return;
      }
    } else {
      const int error = request.requestPacket.getSocket().getLastError();
      if (error != pf::sockerr::kWouldBlock && error != 0) {
        handshakeFailed();
        return;
      }
    }
    // Also while a peer reads so slowly that the socket is writable again and
    // again without the hello ever going out whole.
    if (isOld(request.requestPacket.time)) handshakeFailed();
    return;
  }

  if (request.replyPacket.isReadable()) {
    const int result = request.replyPacket.receiveStep();
    if (result == 1) {
      if (request.replyPacket.getSize() == 0) {
        handshakeFailed();  // the server closed without answering
        return;
      }
      m_handshakeDone = true;
      if (request.replyPacket.getSize() == 1) m_proxyEnabled = false;
      deliver(&request, nullptr, 1);
      return;
    }
    if (result == -1 &&
        request.replyPacket.getSocket().getLastError() != pf::sockerr::kWouldBlock) {
      handshakeFailed();
      return;
    }
  }
  // Also while a peer keeps the socket busy without a whole message (empty
  // messages, a trickle of bytes).
  if (isOld(request.replyPacket.time)) handshakeFailed();
}

void cSockTransition::requestStep(SockRequest& request) {
  if (!request.sent) {
    if (request.requestPacket.isWritable()) {
      request.sendingStarted = true;
      const int result = request.requestPacket.sendPending();
      if (result == 1) {
        request.sent = true;
        request.replyPacket.reset();
        request.replyPacket.time = now();
        return;
      }
      if (result == -1) {
        const int error = request.requestPacket.getSocket().getLastError();
        if (error != pf::sockerr::kWouldBlock && error != 0) {
          socketFailure(error);
          return;
        }
      }
    }
    if (isOld(request.requestPacket.time)) timeOut();
    return;
  }

  if (request.replyPacket.isReadable()) {
    const int result = request.replyPacket.receiveStep();
    const int error = request.replyPacket.getSocket().getLastError();
    if (result == 1) {
      if (!request.requestPacket.callback) return;
      if (request.replyPacket.getSize() == 0) {
        timeOut();  // an empty answer is no answer
        return;
      }
      const std::uint64_t drops = m_dropCount;
      deliver(&request, &request.replyPacket, 1);
      // An answer took the request off the queue; after a push it still
      // waits at the front, unless the push handler dropped the queue.
      if (drops != m_dropCount || m_queue.empty() || &m_queue.front() != &request) return;
    } else if (result == -1 && error != pf::sockerr::kWouldBlock) {
      socketFailure(error);
      return;
    } else if (result == 0 && isLostConnectionError(error)) {
      socketFailure(error);
      return;
    }
  }
  // Also while a peer keeps the socket busy with empty messages or pushes
  // and never answers.
  if (isOld(request.replyPacket.time)) timeOut();
}

void cSockTransition::idleReceive() {
  m_receivingPush = true;
  if (!m_pushPacket.getSocket().isOpen()) {
    if (!m_socket.isOpen()) {
      m_receivingPush = false;
      return;
    }
    m_pushPacket.attachSocket(&m_socket);
    m_pushPacket.reset();
  }
  const bool started = m_pushPacket.hasLength();
  if (m_pushPacket.isReadable()) {
    const int result = m_pushPacket.receiveStep();
    const int error = m_pushPacket.getSocket().getLastError();
    if (result == 1) {
      m_receivingPush = false;
      if (m_pushPacket.getSize() == 0) {
        debugPrint("(II) receive zero size packet, order to close");
        deliver(nullptr, nullptr, -1);
      } else {
        deliver(nullptr, &m_pushPacket, 1);
      }
      m_pushPacket.reset();
      return;
    }
    if (result == -1 || (result == 0 && isLostConnectionError(error))) {
      m_receivingPush = false;
      if (result == -1) closeSocket();
      return;
    }
  }
  // Only a message under way holds the requests back (an empty message
  // announces nothing), and only for the time-out: a peer that never
  // finishes it loses the connection.
  if (!m_pushPacket.hasLength()) {
    m_receivingPush = false;
  } else if (!started) {
    m_pushPacket.time = now();
  } else if (isOld(m_pushPacket.time)) {
    debugPrint("(WW) A pushed message did not arrive whole in time; the connection is closed.");
    m_receivingPush = false;
    closeSocket();
    m_pushPacket.reset();
  }
}

void cSockTransition::deliver(SockRequest* request, cRecvPacket* reply, int status) {
  const Callback callback = request ? request->requestPacket.callback : nullptr;
  const int id = request ? request->requestPacket.requestId : 0;
  const int parameter = request ? request->requestPacket.requestParameter : 0;
  const float elapsed = request ? static_cast<float>(now() - request->requestPacket.time) : 0.0f;

  if (status == -1) {
    if (callback) {
      callback(id, parameter, nullptr, -1);
      if (request && !m_queue.empty()) addSample(elapsed);
    }
    closeSocket();
    return;
  }

  if (reply) {
    unsigned char kind = 0;
    Engine::transfer(*reply, kind);
    if (kind != 0) {
      // The handler may shut the transport down or reconnect, which drops
      // the queue and with it a request's reply packet.
      const std::uint64_t drops = m_dropCount;
      if (pushHandler) pushHandler(kind, reply);
      if (drops == m_dropCount) reply->reset();  // the request, if any, goes on waiting
      return;
    }
  }
  // A message of kind 0 that no request waits for is dropped.
  if (!request) return;
  // Off the queue before the callback, which may queue or drop requests.
  std::list<SockRequest> answered;
  const auto it = findRequest(m_queue, request);
  if (it != m_queue.end()) answered.splice(answered.begin(), m_queue, it);
  if (callback) {
    callback(id, parameter, reply, 1);
    addSample(elapsed);
  }
}

void cSockTransition::timeOut() {
  if (m_queue.empty()) return;
  SockRequest& request = m_queue.front();
  const std::uint64_t drops = m_dropCount;
  if (request.requestPacket.callback)
    request.requestPacket.callback(request.requestPacket.requestId,
                                   request.requestPacket.requestParameter, nullptr, -1);
  closeSocket();
  if (drops != m_dropCount) return;
  const auto it = findRequest(m_queue, &request);
  if (it == m_queue.end()) return;
  if (it->requeueOnFailure) {
    SockRequest copy = *it;
    dropQueue();
    if (requeueHandler) requeueHandler(&copy);
  } else {
    m_queue.erase(it);
  }
}

void cSockTransition::handshakeFailed() {
  // The next connection starts with a handshake again.
  m_helloSent = false;
  timeOut();
}

void cSockTransition::socketFailure(int error) {
  closeSocket();
  dropQueue();
  if (errorHandler) errorHandler(isLostConnectionError(error));
}

void cSockTransition::addSample(float seconds) {
  if (m_sampleCount < kMaxSamples)
    m_samples[m_sampleCount++] = seconds;
  else
    recomputeAverage();
}

void cSockTransition::recomputeAverage() {
  float sum = 0.0f;
  int count = m_sampleCount;
  for (int i = 0; i < m_sampleCount; ++i) sum += m_samples[i];
  if (!m_queue.empty() && m_queue.front().sendingStarted) {
    sum += static_cast<float>(now() - m_queue.front().requestPacket.time);
    ++count;
  }
  if (count > 0) m_averageResponseTime = sum / static_cast<float>(count);
  m_statisticsCountdown = m_statisticsPeriod;
  m_sampleCount = 0;
}

void cSockTransition::proxyStep(SockRequest& request) {
  const auto failTunnel = [this, &request]() {
    deliver(&request, nullptr, -1);
    shutdown();
  };
  if (!request.tunnelSent) {
    if (request.tunnelPacket.isWritable()) {
      const int result = request.tunnelPacket.sendPending();
      if (result == 1) {
        request.tunnelSent = true;
        request.replyPacket.reset();
        request.replyPacket.time = now();
      } else if (result == -1) {
        const int error = request.tunnelPacket.getSocket().getLastError();
        if (error != pf::sockerr::kWouldBlock && error != 0) failTunnel();
      }
    } else if (isOld(request.tunnelPacket.time)) {
      failTunnel();
    }
    return;
  }
  if (request.replyPacket.isReadable()) {
    const int result = request.replyPacket.receiveStep();
    if (result == -1 && request.replyPacket.getSocket().getLastError() != pf::sockerr::kWouldBlock)
      failTunnel();
    return;
  }
  if (request.replyPacket.getReceived() > 0) {
    request.replyPacket.takeReceivedAsMessage();
    request.throughProxy = false;
    const std::vector<char>& buffer = request.replyPacket.getBuffer();
    const std::size_t length = std::min<std::size_t>(
        buffer.size(), static_cast<std::size_t>(request.replyPacket.getSize()));
    const std::string answer(buffer.data(), length);
    if (answer.find(" 200") != std::string::npos)
      request.requestPacket.time = now();  // the tunnel is open
    else
      failTunnel();
    return;
  }
  if (isOld(request.replyPacket.time)) failTunnel();
}

}  // namespace Engine
