// Files decoded ahead on helper threads, for the pictures and the sounds a
// screen is about to load.
//
// One job per name, in a map by name and, until a helper takes it, in the
// queue. The helpers only decode bytes in memory, with their debug output
// muted; reading the files, the checks that log and the hand-over all stay on
// the engine's thread. A job taken before a helper started it is decoded by
// the taker; one a helper is on is waited for.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "logic/DebugMute.h"

namespace Engine {

template <class Decoded>
class cDecodeAhead {
 public:
  struct Job {
    enum State { kQueued, kDecoding, kDone } state = kQueued;
    std::vector<unsigned char> bytes;  // freed once decoded
    Decoded decoded;
    bool ok = false;
  };
  // Decodes a file's bytes; false when they do not decode. Must not throw.
  using Decode = bool (*)(const std::vector<unsigned char>& bytes, Decoded& out);

  cDecodeAhead(Decode decode, unsigned maxHelpers) : m_decode(decode), m_maxHelpers(maxHelpers) {}
  ~cDecodeAhead() { stop(); }
  cDecodeAhead(const cDecodeAhead&) = delete;
  cDecodeAhead& operator=(const cDecodeAhead&) = delete;

  bool has(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.count(name) != 0;
  }

  // A name already waiting keeps its first bytes.
  void add(const std::string& name, std::vector<unsigned char> bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_jobs.count(name)) return;
    auto job = std::make_shared<Job>();
    job->bytes = std::move(bytes);
    m_jobs.emplace(name, job);
    m_queue.push_back(job);
    if (m_helpers.size() < helperCount()) m_helpers.emplace_back([this] { work(); });
    m_wake.notify_one();
  }

  // The job of that name, taken out and finished; null when the name was not
  // added (or taken already).
  std::shared_ptr<Job> take(const std::string& name) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto found = m_jobs.find(name);
    if (found == m_jobs.end()) return nullptr;
    std::shared_ptr<Job> job = found->second;
    m_jobs.erase(found);
    if (job->state == Job::kQueued) {
      m_queue.erase(std::find(m_queue.begin(), m_queue.end(), job));
      lock.unlock();
      job->ok = decodeQuietly(*job, job->decoded);
      job->bytes = std::vector<unsigned char>();
      job->state = Job::kDone;
      return job;
    }
    m_done.wait(lock, [&] { return job->state == Job::kDone; });
    return job;
  }

  // Ends the helpers (a job a helper is on is finished first) and drops every
  // job nobody took.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
      m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread& helper : m_helpers) helper.join();
    m_helpers.clear();
    m_jobs.clear();
    m_stopping = false;
  }

 private:
  unsigned helperCount() const {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, m_maxHelpers);
  }

  bool decodeQuietly(const Job& job, Decoded& out) const {
    setThreadDebugMuted(true);
    const bool ok = m_decode(job.bytes, out);
    setThreadDebugMuted(false);
    return ok;
  }

  void work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
      if (m_stopping) return;
      std::shared_ptr<Job> job = m_queue.front();
      m_queue.pop_front();
      job->state = Job::kDecoding;
      lock.unlock();
      Decoded decoded;
      const bool ok = decodeQuietly(*job, decoded);
      lock.lock();
      job->decoded = std::move(decoded);
      job->ok = ok;
      job->bytes = std::vector<unsigned char>();
      job->state = Job::kDone;
      m_done.notify_all();
    }
  }

  const Decode m_decode;
  const unsigned m_maxHelpers;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  std::map<std::string, std::shared_ptr<Job>> m_jobs;
  std::deque<std::shared_ptr<Job>> m_queue;
  std::vector<std::thread> m_helpers;
  bool m_stopping = false;
};

}  // namespace Engine
