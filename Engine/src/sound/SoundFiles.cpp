#include "Engine/SoundFiles.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/iAudioDevice.h"
#include "Engine/iFileManager.h"
#include "logic/DebugMute.h"

namespace Engine {

namespace {

// The largest sound file read into memory.
constexpr std::uint32_t kMaxSoundFileBytes = std::uint32_t(1) << 28;

bool readWhole(const std::string& name, std::vector<unsigned char>& bytes) {
  iFileManager* files = iFileManager::getInstance();
  if (!files) return false;
  std::unique_ptr<iFile> file;
  try {
    file.reset(files->openRead(name, kFileAccessRead));
  } catch (...) {
    debugPrint("(EE) Sound: cannot open \"%s\".", name.c_str());
    return false;
  }
  if (!file) {
    debugPrint("(WW) Sound: no file \"%s\".", name.c_str());
    return false;
  }
  const std::uint32_t size = file->getSize();
  if (size > kMaxSoundFileBytes) {
    debugPrint("(EE) Sound: \"%s\" is too large (%u bytes).", name.c_str(), unsigned(size));
    return false;
  }
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const std::uint32_t got = size ? file->read(bytes.data(), size) : 0;
  bytes.resize(got);
  return true;
}

// Cuts 24- and 32-bit little-endian samples to their upper 16 bits, in place.
void narrowTo16Bits(cPcmData& pcm) {
  const std::uint32_t width = pcm.bits / 8;
  const std::uint32_t count = pcm.size / width;
  unsigned char* p = pcm.samples.get();
  for (std::uint32_t i = 0; i < count; ++i) {
    const unsigned char* from = p + std::size_t(i) * width + (width - 2);
    p[std::size_t(i) * 2] = from[0];
    p[std::size_t(i) * 2 + 1] = from[1];
  }
  pcm.size = count * 2;
  pcm.bits = 16;
}

bool suitDevice(cPcmData& pcm, const std::string& name) {
  if (pcm.channels > 2) {
    debugPrint("(EE) Sound: \"%s\" has %u channels; mono or stereo only.", name.c_str(),
               unsigned(pcm.channels));
    pcm.clear();
    return false;
  }
  if ((pcm.bits == 24 || pcm.bits == 32) && pcm.samples) narrowTo16Bits(pcm);
  return true;
}

// Decoding ahead -----------------------------------------------------------------
//
// One job per prefetched name, in a map by name and, until a helper takes it,
// in the queue. The helpers only decode bytes in memory (with their debug
// output muted); reading the files, the checks that log and the hand-over all
// stay on the engine's thread.

// Helpers beside the engine's thread, at most.
constexpr unsigned kMaxHelpers = 4;

struct PrefetchJob {
  enum State { kQueued, kDecoding, kDone } state = kQueued;
  std::vector<unsigned char> bytes;
  cPcmData pcm;
  bool ok = false;
};

class cSoundPrefetch {
 public:
  ~cSoundPrefetch() { stop(); }

  void add(const std::string& name, std::vector<unsigned char> bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_jobs.count(name)) return;
    auto job = std::make_shared<PrefetchJob>();
    job->bytes = std::move(bytes);
    m_jobs.emplace(name, job);
    m_queue.push_back(job);
    if (m_helpers.size() < helperCount()) m_helpers.emplace_back([this] { work(); });
    m_wake.notify_one();
  }

  bool has(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.count(name) != 0;
  }

  // The job of that name, taken out and finished: decoded here when no helper
  // started it, waited for when one did. Null when the name was not prefetched.
  std::shared_ptr<PrefetchJob> take(const std::string& name) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto found = m_jobs.find(name);
    if (found == m_jobs.end()) return nullptr;
    std::shared_ptr<PrefetchJob> job = found->second;
    m_jobs.erase(found);
    if (job->state == PrefetchJob::kQueued) {
      m_queue.erase(std::find(m_queue.begin(), m_queue.end(), job));
      lock.unlock();
      decode(*job);
      return job;
    }
    m_done.wait(lock, [&] { return job->state == PrefetchJob::kDone; });
    return job;
  }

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
  static unsigned helperCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxHelpers);
  }

  // Muted as on a helper: a failure is logged once, by loadSoundData(name).
  static void decode(PrefetchJob& job) {
    setThreadDebugMuted(true);
    job.ok = loadSoundData(job.pcm, job.bytes.data(), job.bytes.size());
    setThreadDebugMuted(false);
    job.bytes = std::vector<unsigned char>();
    job.state = PrefetchJob::kDone;
  }

  void work() {
    setThreadDebugMuted(true);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
      if (m_stopping) return;
      std::shared_ptr<PrefetchJob> job = m_queue.front();
      m_queue.pop_front();
      job->state = PrefetchJob::kDecoding;
      lock.unlock();
      cPcmData pcm;
      const bool ok = loadSoundData(pcm, job->bytes.data(), job->bytes.size());
      lock.lock();
      job->pcm = std::move(pcm);
      job->ok = ok;
      job->bytes = std::vector<unsigned char>();
      job->state = PrefetchJob::kDone;
      m_done.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  std::map<std::string, std::shared_ptr<PrefetchJob>> m_jobs;
  std::deque<std::shared_ptr<PrefetchJob>> m_queue;
  std::vector<std::thread> m_helpers;
  bool m_stopping = false;
};

std::unique_ptr<cSoundPrefetch> g_prefetch;

}  // namespace

void prefetchSoundData(const std::vector<std::string>& names) {
  if (!getAudioDevice()) return;
  for (const std::string& name : names) {
    if (name.empty() || (g_prefetch && g_prefetch->has(name))) continue;
    std::vector<unsigned char> bytes;
    // A file that cannot be read is left to loadSoundData, which says so.
    setThreadDebugMuted(true);
    const bool read = readWhole(name, bytes);
    setThreadDebugMuted(false);
    if (!read) continue;
    if (!g_prefetch) g_prefetch = std::make_unique<cSoundPrefetch>();
    g_prefetch->add(name, std::move(bytes));
  }
}

void dropPrefetchedSoundData() { g_prefetch.reset(); }

bool loadSoundData(cPcmData& pcm, const std::string& name) {
  pcm.clear();
  if (std::shared_ptr<PrefetchJob> job = g_prefetch ? g_prefetch->take(name) : nullptr) {
    if (job->ok) {
      pcm = std::move(job->pcm);
      return suitDevice(pcm, name);
    }
    // The failure is decoded once more below, where it is logged.
  }
  std::vector<unsigned char> bytes;
  if (!readWhole(name, bytes)) return false;
  if (!loadSoundData(pcm, bytes.data(), bytes.size())) {
    debugPrint("(EE) Sound: \"%s\" is neither PCM WAVE nor Ogg Vorbis.", name.c_str());
    return false;
  }
  return suitDevice(pcm, name);
}

bool parsePcmWave(cPcmData& pcm, const std::string& name) { return loadSoundData(pcm, name); }

}  // namespace Engine
