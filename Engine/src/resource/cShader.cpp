#include "Engine/cShader.h"

#include <cstring>

#include "Engine/FileSeam.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cError.h"
#include "Engine/iGraphics.h"

namespace Engine {

cShader::cShader(const std::string& name) : cResource(name) {
  std::vector<unsigned char> bytes;
  if (!fileSeam::readWholeFile(name, bytes)) throw cError("Can't open shader file");
  m_bytes.assign(bytes.begin(), bytes.end());
  load();
}

cShader::cShader(const std::string& name, const void* data, std::size_t size) : cResource(name) {
  if (data && size)
    m_bytes.assign(static_cast<const std::uint8_t*>(data),
                   static_cast<const std::uint8_t*>(data) + size);
  load();
}

cShader* cShader::createEmpty(const std::string& name) { return new cShader(name, EmptyTag{}); }

void cShader::unload() {
  if (m_handle == 0) return;
  if (iGraphResourceCreator* creator = iGraphResourceCreator::getInstance())
    creator->deleteVertexShader(&m_handle);
  m_handle = 0;
}

void cShader::load() {
  if (m_handle != 0 || m_bytes.empty()) return;
  iGraphResourceCreator* creator = iGraphResourceCreator::getInstance();
  if (!creator || m_bytes.size() > 0x7FFFFFFFu) return;
  // The tokens are handed over with their byte count and are never
  // interpreted: the device keeps the bytes and gives back a non-zero handle
  // for any non-empty token stream. Drawing with such a handle uses the
  // fixed-function path over the engine's quad vertex (as for vertex format
  // 0x142). The copy keeps the tokens 4-byte aligned whatever the file size.
  std::vector<std::uint32_t> tokens((m_bytes.size() + 3) / 4, 0u);
  std::memcpy(tokens.data(), m_bytes.data(), m_bytes.size());
  const int byteCount = static_cast<int>(m_bytes.size());
  std::uint32_t handle = 0;
  if (pf::gfx::failed(creator->createVertexShader(tokens.data(), &byteCount, &handle)) ||
      handle == 0) {
    debugPrint("(EE) Vertex shader '%s' cannot be created.", m_name.c_str());
    return;
  }
  m_handle = handle;
}

}  // namespace Engine
