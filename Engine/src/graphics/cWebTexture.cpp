/*
 * A texture whose image is downloaded from a URL and swapped in when it arrives. Until then it
 * shows what the base class loaded under that name or the texture it was given. Requests go
 * through cImageLoader with retry on and come back to the static onImageData().
 */
#include "Engine/cWebTexture.h"

#include <cstring>
#include <memory>

#include "Engine/iGraphics.h"

namespace Engine {

cWebTexture::cWebTexture(const std::string& url) : cTexture(url), m_url(url) { request(); }

cWebTexture::cWebTexture(const std::string& url, pf::gfx::Texture* texture)
    : cTexture(texture), m_url(url) {
  // This base constructor leaves the name empty, and the log messages identify the texture by it.
  m_name = url;
  request();
}

cWebTexture::~cWebTexture() {
  // The queued request holds a raw pointer to this object, so it must be cancelled before the
  // object goes.
  if (cImageLoader* loader = cImageLoader::getInstance())
    loader->cancelRequests(&cWebTexture::onImageData, this);
  m_url.clear();
}

void cWebTexture::request() {
  if (cImageLoader* loader = cImageLoader::getInstance())
    loader->requestData(m_url, &cWebTexture::onImageData, this, true);
}

void cWebTexture::setUrl(const std::string& url, pf::gfx::Texture* texture) {
  unload();
  adoptDeviceTexture(texture);
  m_url = url;
  request();
}

void cWebTexture::unload() {
  m_arrived = false;
  cTexture::unload();
}

void cWebTexture::load() { request(); }

void cWebTexture::onImageData(const cImageLoader::ByteRange* data, void* webTexture) {
  auto* self = static_cast<cWebTexture*>(webTexture);
  const std::size_t size =
      data && data->begin ? static_cast<std::size_t>(data->end - data->begin) : 0;
  iGraphics* graphics = iGraphics::getInstance();
  if (size > 0 && size <= 0x7FFFFFFFu && graphics &&
      graphics->isImageData(data->begin, static_cast<int>(size))) {
    std::shared_ptr<unsigned char[]> copy(new unsigned char[size]);
    std::memcpy(copy.get(), data->begin, size);
    self->loadFromMemory(std::move(copy), static_cast<unsigned>(size));
    self->notifyListeners();
  }
  // Also set when the reply was not an image, so it does not prove that a texture exists.
  self->m_arrived = true;
}

}  // namespace Engine
