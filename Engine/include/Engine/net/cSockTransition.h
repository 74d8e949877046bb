// The socket transport: a request/reply client over one TCP connection to a
// dotted IPv4 address and port, stepped without blocking by `poll` once per
// frame (the frame tick polls the instance when one exists; the standard
// start-up creates none).
//
// Requests are answered in queue order: the front request is sent, the next
// incoming message whose kind byte is 0 answers it; messages of another kind
// are pushes and go to the push handler. The first request of a connection is
// the handshake: its callback hears 1 without a reply when the server answered
// at all. Time-outs (15 s, on the injectable clock) and failures reach the
// callback as -1, however busy the peer keeps the socket meanwhile. Callbacks
// and handlers run inside `poll`; they may queue requests, reconnect
// (`connectTo`) or `shutdown`, but must not delete the transport.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Engine/cSingleton.h"
#include "Engine/net/cSockRecvPacket.h"
#include "Engine/net/cSockSendPacket.h"
#include "Engine/net/cSocket.h"

namespace Engine {

class cSockTransition : public cSingleton<cSockTransition> {
 public:
  class cRecvPacket;
  // status 1: an answer (`reply` stands after its kind byte; null for the
  // handshake); status -1: no answer (`reply` null).
  using Callback = void (*)(int requestId, int requestParameter, cRecvPacket* reply, int status);

  class cSendPacket : public cSockSendPacket {
   public:
    int requestId = 0;
    int requestParameter = 0;
    Callback callback = nullptr;
    std::int64_t time = 0;  // seconds since 1970
  };

  class cRecvPacket : public cSockRecvPacket {
   public:
    std::int64_t time = 0;  // when the packet last started waiting
  };

  struct SockRequest {
    cSendPacket requestPacket;
    cSendPacket tunnelPacket;
    cRecvPacket replyPacket;
    bool sent = false;
    bool throughProxy = false;
    bool tunnelSent = false;
    bool restartClockOnConnect = false;
    bool requeueOnFailure = false;
    std::int64_t connectTime = 0;
    bool sendingStarted = false;
    std::string name;
  };

  using RequeueHandler = void (*)(SockRequest* copy);
  using ErrorHandler = void (*)(bool connectionLost);
  using PushHandler = void (*)(unsigned char kind, cRecvPacket* message);

  // Seconds after which a send or an answer has timed out.
  static constexpr std::int64_t kTimeoutSeconds = 15;
  // Response-time samples kept between averages.
  static constexpr int kMaxSamples = 10;

  cSockTransition();
  ~cSockTransition();

  // Closes any connection, drops the queue (no callbacks), reads the proxy
  // settings and enables the transport. The connection is made by the next
  // poll that finds a request.
  void connectTo(const std::string& host, int port);
  // The caller writes the request's bytes into the returned request packet.
  // `callback` must not be null.
  SockRequest& addRequest(int requestId, int requestParameter, bool requeueOnFailure,
                          Callback callback, bool restartClockOnConnect);
  SockRequest& addUrgentRequest(int requestId, int requestParameter, bool requeueOnFailure,
                                Callback callback, bool restartClockOnConnect);
  // Throws "0 == EDefaultAddress for cNetAddrIn" when the host is not a
  // dotted address and a connection is due.
  void poll();
  // Closes the socket, drops the queue (no callbacks) and disables.
  void shutdown();
  void resetRequest(SockRequest& request);
  // The tunnel exchange with the proxy for the front request.
  void proxyStep(SockRequest& request);

  RequeueHandler requeueHandler = nullptr;
  ErrorHandler errorHandler = nullptr;
  PushHandler pushHandler = nullptr;
  std::string requestName;

  bool isEnabled() const { return m_enabled; }
  bool isHandshakeDone() const { return m_handshakeDone; }
  bool isProxyEnabled() const { return m_proxyEnabled; }
  std::size_t getQueueSize() const { return m_queue.size(); }
  float getAverageResponseTime() const { return m_averageResponseTime; }
  const cSocket& getSocket() const { return m_socket; }
  const std::string& getProxyHost() const { return m_proxyHost; }
  int getProxyPort() const { return m_proxyPort; }
  // Adds a response-time sample in seconds, or averages when the store is full.
  void addSample(float seconds);
  // Averages the samples (and the request in flight) and clears them.
  void recomputeAverage();

 private:
  static std::int64_t now();
  static bool isOld(std::int64_t since);
  static bool isLostConnectionError(int error);

  void connect(SockRequest& request);
  void handshakeStep(SockRequest& request);
  void requestStep(SockRequest& request);
  void idleReceive();
  // `request` null: a message that arrived while no request waited.
  void deliver(SockRequest* request, cRecvPacket* reply, int status);
  void timeOut();
  void handshakeFailed();
  void socketFailure(int error);
  void closeSocket();
  void dropQueue();
  void requeueFront();
  void readProxySettings();

  std::list<SockRequest> m_queue;
  cSocket m_socket;
  int m_port = 0;
  std::string m_host;
  int m_proxyPort = 0;
  std::string m_proxyHost;
  bool m_proxyEnabled = false;
  bool m_handshakeDone = false;
  bool m_helloSent = false;
  bool m_receivingPush = false;
  cRecvPacket m_pushPacket;
  bool m_enabled = false;
  std::uint64_t m_dropCount = 0;  // counts dropQueue calls
  int m_sampleCount = 0;
  float m_samples[kMaxSamples] = {};
  float m_averageResponseTime = 0.0f;
  float m_statisticsCountdown = 5.0f;
  float m_statisticsPeriod = 5.0f;
};

}  // namespace Engine
