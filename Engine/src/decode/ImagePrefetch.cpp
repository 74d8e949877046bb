#include "Engine/ImagePrefetch.h"

#include <memory>
#include <new>

#include "Engine/ImageDecoders.h"
#include "Engine/iFile.h"
#include "Engine/iFileManager.h"
#include "decode/DecodeAhead.h"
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

// The decoders throw what they cannot read; a failure is logged once, when
// the texture loads the file itself.
bool decodeImage(const std::vector<unsigned char>& bytes, cDecodedImage& image) {
  try {
    return decodeTextureImage(bytes.data(), bytes.size(), image);
  } catch (...) {
    return false;
  }
}

using cImagePrefetch = cDecodeAhead<cDecodedImage>;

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
    if (!g_prefetch) g_prefetch = std::make_unique<cImagePrefetch>(decodeImage, kMaxHelpers);
    g_prefetch->add(name, std::move(bytes));
  }
}

bool takePrefetchedImage(const std::string& file, cDecodedImage& out) {
  std::shared_ptr<cImagePrefetch::Job> job = g_prefetch ? g_prefetch->take(file) : nullptr;
  if (!job || !job->ok) return false;
  out = std::move(job->decoded);
  return true;
}

void dropPrefetchedImageData() { g_prefetch.reset(); }

}  // namespace Engine
