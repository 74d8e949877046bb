// Image bytes of any kind made into textures on the recording device: as a
// texture resource from memory (the download path) and through the graphics
// service's own image readers (hit masks and colour masks from a file). A
// texture made must hold the whole image.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Engine/DXColor.h"
#include "Engine/cTexture.h"
#include "Engine/iEngine.h"
#include "FuzzSupport.h"
#include "Platform/device/gfxDevice.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "Platform/pfWindow.h"
#include "file/cFileManager.h"
#include "graphics/cGraphics.h"

namespace {

constexpr const char* kImageFile = "image.bin";
// Masks are built per pixel in memory; the game's mask images are small.
constexpr unsigned kMaxMaskPixels = 1u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Engine::cGraphics* graphics = [] {
    pf::selectBackend(pf::Backend::Headless);
    fuzz::writeFile(fuzz::root() / "data" / kImageFile, "");
    new Engine::cFileManager(fuzz::root().wstring(), "pack");
    EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
    return new Engine::cGraphics(&record);
  }();
  // The headless device records every call: the previous input's calls go,
  // or one process would hold millions of them.
  if (auto* device = dynamic_cast<pf::gfx::RecordingDevice*>(graphics->getDevice()))
    device->clearCalls();

  std::shared_ptr<unsigned char[]> bytes(new unsigned char[size ? size : 1]);
  if (size) std::memcpy(bytes.get(), data, size);
  unsigned width = 0, height = 0;
  {
    Engine::cTexture texture(bytes, static_cast<unsigned>(size));
    if (texture.getTexture()) {
      width = texture.getImageWidth();
      height = texture.getImageHeight();
      if (width == 0 || height == 0 || width > texture.getTextureWidth() ||
          height > texture.getTextureHeight())
        __builtin_trap();
    }
  }
  if (!width || std::uint64_t(width) * height > kMaxMaskPixels) return 0;

  fuzz::writeFile(fuzz::root() / "data" / kImageFile,
                  std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::vector<bool>> columns;
  graphics->readImageFile(kImageFile, columns);
  // Files in the data folder may be stored signed; those read differently.
  const bool plain = size < 4 || std::memcmp(data, "SECF", 4) != 0;
  if (plain && !columns.empty() && (columns.size() != width || columns[0].size() != height))
    __builtin_trap();
  std::vector<DXColor> colors;
  int maskWidth = 0, maskHeight = 0;
  graphics->getColorMask(kImageFile, colors, &maskWidth, &maskHeight);
  return 0;
}
