// Engine::cTexture: a texture resource, one device texture made from an image
// file (RAW, PNG, JNG or JPEG) read through the file manager.
//
// The device texture's sides are powers of two, so it can be larger than the
// image; the u and v scales give the part the image covers. The texture
// counts its bytes (texture width x height x 4) in the graphics device's
// texture-memory counter while it holds a device texture. A missing file or
// unreadable image leaves the texture empty (no device texture, scales 1.0).
// Created and deleted by the resource manager; the graphics device must
// outlive every texture that holds a device texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/cResource.h"

namespace pf::gfx {
class Texture;
}

namespace Engine {

struct cDecodedImage;

class cTexture : public cResource {
 public:
  // Loads the named file at once.
  explicit cTexture(const std::string& name);
  // Takes over one reference of the given device texture (sizes stay 0).
  explicit cTexture(pf::gfx::Texture* texture);
  // Builds the texture from image bytes (the image loader's path).
  cTexture(std::shared_ptr<unsigned char[]> data, unsigned size);
  ~cTexture() override;

  int getType() override { return kResourceTexture; }
  // Frees the device texture; the sizes keep their values.
  void unload() override;
  // Loads the texture again from its name (replacing a device texture it holds).
  void load() override;

  // Loads the named file; pixels decoded ahead for that file (ImagePrefetch.h)
  // are taken instead of decoding the file again.
  void loadFromFile(const std::string& name);
  // Creates the device texture from image bytes, first releasing one that is
  // held. Data no decoder can read leaves the texture empty.
  void loadFromMemory(std::shared_ptr<unsigned char[]> data, unsigned size);

  pf::gfx::Texture* getTexture() const { return m_texture; }
  float getUScale() const { return m_uScale; }
  float getVScale() const { return m_vScale; }
  float getHalfTexelU() const { return m_halfTexelU; }
  float getHalfTexelV() const { return m_halfTexelV; }
  unsigned getTextureWidth() const { return m_textureWidth; }
  unsigned getTextureHeight() const { return m_textureHeight; }
  // The image's own size; asking it of an atlas sheet is a programming error.
  unsigned getImageWidth() const;
  unsigned getImageHeight() const;
  bool isAtlas() const { return m_isAtlas; }
  // Set by the resource manager for textures that are atlas sheets.
  void setAtlas(bool atlas) { m_isAtlas = atlas; }

 protected:
  // Shows the given device texture (one reference taken over) in place of the
  // held one; it is not counted as texture memory.
  void adoptDeviceTexture(pf::gfx::Texture* texture);

 private:
  void releaseDeviceTexture();
  // The texture of pixels decoded ahead for this file; false, with the held
  // texture kept, when the graphics device cannot make it from them.
  bool loadFromDecoded(const cDecodedImage& image);
  // Takes the sizes of the device texture just made into m_texture.
  void adoptCreated(const int imageSize[2]);

  pf::gfx::Texture* m_texture = nullptr;
  float m_uScale = 1.0f;
  float m_vScale = 1.0f;
  float m_halfTexelU = 0.0f;
  float m_halfTexelV = 0.0f;
  unsigned m_textureWidth = 0;
  unsigned m_textureHeight = 0;
  unsigned m_imageWidth = 0;
  unsigned m_imageHeight = 0;
  bool m_isAtlas = false;
  // Bytes this texture added to the memory counter for the held device texture.
  unsigned m_countedBytes = 0;
};

}  // namespace Engine
