/*
 * Turns image files, image bytes or decoded pixels into device textures and keeps the graphics
 * memory counter in step with them. The loading paths create the texture through
 * iGraphResourceCreator and end in adoptCreated(), which reads the real size and books the bytes;
 * releaseDeviceTexture() gives those bytes back. A decoder error is logged and leaves the object
 * without a device texture, so users have to expect none.
 */
#include "Engine/cTexture.h"

#include <algorithm>

#include "Engine/DocumentRead.h"
#include "Engine/EngineErrors.h"
#include "Engine/ImagePrefetch.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/iFileManager.h"
#include "Engine/iGraphics.h"
#include "Platform/device/gfxDevice.h"

namespace Engine {

cTexture::cTexture(const std::string& name) : cResource(name) { loadFromFile(name); }

cTexture::cTexture(pf::gfx::Texture* texture) : cResource(std::string()), m_texture(texture) {}

cTexture::cTexture(std::shared_ptr<unsigned char[]> data, unsigned size)
    : cResource(std::string()) {
  loadFromMemory(std::move(data), size);
}

cTexture::~cTexture() {
  // Noted before the release, which clears m_texture; the message appears only if a texture was
  // held. A 256x128 texture is reported as 256 * 128 * 4 / 1024 = 128kb.
  const bool held = m_texture != nullptr;
  releaseDeviceTexture();
  if (held)
    debugPrint("(II) UnLoaded texture '%s' [%dx%d]=%dkb", m_name.c_str(),
               static_cast<int>(m_textureWidth), static_cast<int>(m_textureHeight),
               static_cast<int>(m_textureWidth * m_textureHeight * 4 / 1024));
}

void cTexture::releaseDeviceTexture() {
  if (!m_texture) return;
  // Subtracts the amount booked in adoptCreated() rather than working it out again, so the counter
  // gets back exactly what was added.
  if (iGraphics* graphics = iGraphics::getInstance())
    graphics->subtractTextureMemory(static_cast<int>(m_countedBytes));
  m_countedBytes = 0;
  m_texture->release();
  m_texture = nullptr;
}

// Takes over the caller's reference: none is added here, yet releaseDeviceTexture() later releases
// one. The adopted texture's bytes are not added to the memory counter.
void cTexture::adoptDeviceTexture(pf::gfx::Texture* texture) {
  releaseDeviceTexture();
  m_texture = texture;
}

void cTexture::unload() { releaseDeviceTexture(); }

void cTexture::load() { loadFromFile(m_name); }

void cTexture::loadFromFile(const std::string& name) {
  iFileManager* files = iFileManager::getInstance();
  if (!files) return;
  iGraphics* graphics = iGraphics::getInstance();
  const unsigned before = graphics ? graphics->getTextureMemory() : 0;
  cDecodedImage decoded;
  // The file is read only when no prefetched image exists or loadFromDecoded() returns false.
  if (!takePrefetchedImage(name, decoded) || !loadFromDecoded(decoded)) {
    iFile* file = files->openRead(name, kFileAccessRead);
    if (!file) return;
    const std::uint32_t size = file->getSize();
    std::shared_ptr<unsigned char[]> data(new unsigned char[size ? size : 1]);
    const std::uint32_t got = size ? file->read(data.get(), size) : 0;
    delete file;
    loadFromMemory(std::move(data), got);
  }
  const unsigned after = graphics ? graphics->getTextureMemory() : 0;
  debugPrint("(II) Loaded texture '%s' [%dx%d]=%dkb", name.c_str(),
             static_cast<int>(m_textureWidth), static_cast<int>(m_textureHeight),
             static_cast<int>((after - before) >> 10));
}

void cTexture::loadFromMemory(std::shared_ptr<unsigned char[]> data, unsigned size) {
  // Loading over a held texture releases it first, so neither the device
  // texture nor its bytes in the memory counter are left behind.
  releaseDeviceTexture();
  iGraphResourceCreator* creator = iGraphResourceCreator::getInstance();
  if (!creator || !data) return;
  // createTexture takes the length as an int, so larger sizes are capped at its maximum.
  const int length = static_cast<int>(std::min<unsigned>(size, 0x7FFFFFFFu));
  int imageSize[2] = {0, 0};
  // What the decoders say about the picture names its file.
  const ReadingFile reading(m_name);
  try {
    creator->createTexture(data.get(), &length, &m_texture, pf::gfx::Pool::Managed, imageSize, 0,
                           0);
  } catch (const cError& error) {
    debugPrint("(EE) Texture '%s' cannot be decoded: %s", m_name.c_str(), error.what());
    // m_texture was handed out as the output pointer, so it is reset in case it was written before
    // the throw.
    m_texture = nullptr;
    return;  // said once, with the reason
  }
  adoptCreated(imageSize);
}

// Returns false only while the held texture is still untouched, which lets the caller fall back to
// the file. A creation failure other than NotAvailable returns true with no texture, so the image
// is not loaded a second time.
bool cTexture::loadFromDecoded(const cDecodedImage& image) {
  iGraphResourceCreator* creator = iGraphResourceCreator::getInstance();
  if (!creator || !image.pixels) return false;
  pf::gfx::Texture* made = nullptr;
  int imageSize[2] = {0, 0};
  const pf::gfx::Result r = creator->createTextureFromDecoded(image.pixels.get(), image.width,
                                                              image.height, &made, imageSize);
  if (r == pf::gfx::Result::NotAvailable) return false;
  releaseDeviceTexture();
  m_texture = pf::gfx::succeeded(r) ? made : nullptr;
  adoptCreated(imageSize);
  return true;
}

void cTexture::adoptCreated(const int imageSize[2]) {
  if (!m_texture) {
    debugPrint("(EE) Texture '%s' holds no image the device can use.", m_name.c_str());
    return;
  }
  pf::gfx::SurfaceDesc desc;
  m_texture->getLevelDesc(0, desc);
  // Both sizes are divisors below, so a texture without an area is dropped here.
  if (desc.width == 0 || desc.height == 0) {
    m_texture->release();
    m_texture = nullptr;
    return;
  }
  m_textureWidth = desc.width;
  m_textureHeight = desc.height;
  m_imageWidth = static_cast<unsigned>(imageSize[0]);
  m_imageHeight = static_cast<unsigned>(imageSize[1]);
  // The device texture can be larger than the image, and these factors map image coordinates onto
  // the part it fills. A 100x60 image in a 128x64 texture gives 100 / 128 = 0.78125 and 60 / 64 =
  // 0.9375, with a half texel of 0.5 / 128 across.
  m_uScale = static_cast<float>(m_imageWidth) / static_cast<float>(m_textureWidth);
  m_vScale = static_cast<float>(m_imageHeight) / static_cast<float>(m_textureHeight);
  m_halfTexelU = 0.5f / static_cast<float>(m_textureWidth);
  m_halfTexelV = 0.5f / static_cast<float>(m_textureHeight);
  if (iGraphics* graphics = iGraphics::getInstance()) {
    // Counts four bytes per texel of level 0, whatever the real format or mip chain; 128x64 books
    // 32768 bytes.
    m_countedBytes = m_textureWidth * m_textureHeight * 4;
    graphics->addTextureMemory(static_cast<int>(m_countedBytes));
  }
}

// Must not be called on an atlas, which the assertion checks; the same holds for the height.
unsigned cTexture::getImageWidth() const {
  ENGINE_ASSERT(!isAtlas());
  return m_imageWidth;
}

unsigned cTexture::getImageHeight() const {
  ENGINE_ASSERT(!isAtlas());
  return m_imageHeight;
}

}  // namespace Engine
