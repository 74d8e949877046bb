#include "Engine/ImagePrefetch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <thread>

#include "Engine/ImageDecoders.h"
#include "Engine/iFile.h"
#include "Engine/iFileManager.h"
#include "logic/DebugMute.h"

namespace Engine {

bool decodeTextureImage(const unsigned char* data, std::size_t size, cDecodedImage& out) {
  if (!data || size > 0xFFFFFFFFu) return false;
  unsigned width = 0, height = 0;
  unsigned char* pixels = nullptr;
  switch (classifyImage(data, size)) {
    case eImageKind::Jpeg:
      decodeJpeg(data, static_cast<unsigned>(size), &width, &height, &pixels);
      break;
    case eImageKind::Png:
    case eImageKind::Jng:
      decodeMng(data, static_cast<unsigned>(size), &width, &height, &pixels);
      break;
    default:
      return false;
  }
  if (!pixels) return false;
  out.pixels.reset(pixels);
  out.width = width;
  out.height = height;
  return true;
}

namespace {

// Helpers beside the engine's thread, at most: the sounds decode ahead on
// helpers of their own at the same time.
constexpr unsigned kMaxHelpers = 2;

struct ImageJob {
  enum State { kQueued, kDecoding, kDone } state = kQueued;
  std::vector<unsigned char> bytes;
  cDecodedImage image;
  bool ok = false;
};

// Muted: a failure is logged once, when the texture loads the file itself.
// The decoders throw what they cannot read.
bool decodeQuietly(ImageJob& job, cDecodedImage& image) {
  setThreadDebugMuted(true);
  bool ok = false;
  try {
    ok = decodeTextureImage(job.bytes.data(), job.bytes.size(), image);
  } catch (...) {
    ok = false;
  }
  setThreadDebugMuted(false);
  return ok;
}

class cImagePrefetch {
 public:
  ~cImagePrefetch() { stop(); }

  bool has(const std::string& file) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.count(file) != 0;
  }

  void add(const std::string& file, std::vector<unsigned char> bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_jobs.count(file)) return;
    auto job = std::make_shared<ImageJob>();
    job->bytes = std::move(bytes);
    m_jobs.emplace(file, job);
    m_queue.push_back(job);
    if (m_helpers.size() < helperCount()) m_helpers.emplace_back([this] { work(); });
    m_wake.notify_one();
  }

  std::shared_ptr<ImageJob> take(const std::string& file) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto found = m_jobs.find(file);
    if (found == m_jobs.end()) return nullptr;
    std::shared_ptr<ImageJob> job = found->second;
    m_jobs.erase(found);
    if (job->state == ImageJob::kQueued) {
      m_queue.erase(std::find(m_queue.begin(), m_queue.end(), job));
      lock.unlock();
      job->ok = decodeQuietly(*job, job->image);
      job->state = ImageJob::kDone;
      return job;
    }
    m_done.wait(lock, [&] { return job->state == ImageJob::kDone; });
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

  void work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
      if (m_stopping) return;
      std::shared_ptr<ImageJob> job = m_queue.front();
      m_queue.pop_front();
      job->state = ImageJob::kDecoding;
      lock.unlock();
      cDecodedImage image;
      const bool ok = decodeQuietly(*job, image);
      lock.lock();
      job->image = std::move(image);
      job->ok = ok;
      job->state = ImageJob::kDone;
      m_done.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_done;
  std::map<std::string, std::shared_ptr<ImageJob>> m_jobs;
  std::deque<std::shared_ptr<ImageJob>> m_queue;
  std::vector<std::thread> m_helpers;
  bool m_stopping = false;
};

std::unique_ptr<cImagePrefetch> g_prefetch;

// The whole file, or false when it cannot be opened or read in full.
bool readFile(iFileManager& files, const std::string& name, std::vector<unsigned char>& bytes) {
  std::unique_ptr<iFile> file;
  setThreadDebugMuted(true);
  try {
    file.reset(files.openRead(name, kFileAccessRead));
  } catch (...) {
    file.reset();
  }
  setThreadDebugMuted(false);
  if (!file) return false;
  const std::uint32_t size = file->getSize();
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return size != 0 && file->read(bytes.data(), size) == size;
}

}  // namespace

void prefetchImageData(const std::vector<std::string>& files) {
  iFileManager* fileManager = iFileManager::getInstance();
  if (!fileManager) return;
  for (const std::string& name : files) {
    if (name.empty() || (g_prefetch && g_prefetch->has(name))) continue;
    std::vector<unsigned char> bytes;
    if (!readFile(*fileManager, name, bytes)) continue;
    const eImageKind kind = classifyImage(bytes.data(), bytes.size());
    if (kind != eImageKind::Jpeg && kind != eImageKind::Png && kind != eImageKind::Jng) continue;
    if (!g_prefetch) g_prefetch = std::make_unique<cImagePrefetch>();
    g_prefetch->add(name, std::move(bytes));
  }
}

bool takePrefetchedImage(const std::string& file, cDecodedImage& out) {
  std::shared_ptr<ImageJob> job = g_prefetch ? g_prefetch->take(file) : nullptr;
  if (!job || !job->ok) return false;
  out = std::move(job->image);
  return true;
}

void dropPrefetchedImageData() { g_prefetch.reset(); }

}  // namespace Engine
