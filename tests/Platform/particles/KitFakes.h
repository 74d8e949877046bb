// A device that keeps what the particle kit draws, and a file reader over text.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "Platform/pfParticlesLibrary.h"

namespace kittest {

using namespace pf::particles;

// Stands in for the graphics device and the file under the particle kit, so tests can inspect what
// was drawn and load libraries from strings. The kit writes vertices into a byte buffer through
// update, and renderQuads reads them back as this struct, so its 24 bytes (three floats, a colour,
// two floats) must match the layout the kit writes. Calls are noted in a text log in the order
// they arrive, which lets tests check batching as well as positions.
struct Vertex {
  float x, y, z;
  std::uint32_t color;
  float u, v;
};

class CaptureDevice : public iDevice {
 public:
  struct Buffer : iVertexBuffer {
    std::vector<std::uint8_t> bytes;
    std::int32_t update(const void* data, std::uint32_t offset, std::uint32_t n) override {
      // A write past the end is refused whole, with nothing copied.
      if (offset + n > bytes.size()) return -1;
      std::memcpy(bytes.data() + offset, data, n);
      return 0;
    }
  };
  struct Texture : iTexture {
    int width, height;
    Texture(int w, int h) : width(w), height(h) {}
  };

  std::int32_t setRenderState(int state, int value) override {
    log.push_back("state " + std::to_string(state) + "=" + std::to_string(value));
    return 0;
  }
  std::int32_t setBlendMode(int s, int d) override {
    log.push_back("blend " + std::to_string(s) + "," + std::to_string(d));
    return 0;
  }
  std::int32_t createVertexBuffer(iVertexBuffer** out, std::uint32_t count, std::uint32_t size,
                                  std::uint32_t flags) override {
    // Fails before anything is allocated or stored; a test sets the flag before initialise and
    // expects this -2 back.
    if (failBuffers) return -2;
    auto* b = new Buffer;
    b->bytes.resize(count * size);
    vertexFlags = flags;
    buffer = b;
    *out = b;
    return 0;
  }
  std::int32_t createIndexBuffer(iIndexBuffer**, std::uint32_t) override { return -1; }
  std::int32_t createTexture(iTexture** out, const Bitmap& bitmap) override {
    *out = new Texture(bitmap.width, bitmap.height);
    ++textures;
    return 0;
  }
  std::int32_t setTexture(int stage, iTexture* t) override {
    texture = t;
    return 0;
  }
  std::int32_t renderQuads(iVertexBuffer* b, std::uint32_t first, std::uint32_t count) override {
    const auto* v = reinterpret_cast<const Vertex*>(static_cast<Buffer*>(b)->bytes.data());
    // first counts quads, so quad 2 starts at vertex 8. The vertices are copied out, so later
    // writes to the buffer leave drawn as it was.
    for (std::uint32_t i = 0; i < count * 4; ++i) drawn.push_back(v[first * 4 + i]);
    log.push_back("quads " + std::to_string(count));
    return 0;
  }
  // Centre of drawn quad i.
  std::pair<float, float> centre(std::size_t i) const {
    float x = 0, y = 0;
    for (int k = 0; k < 4; ++k) x += drawn[i * 4 + k].x / 4, y += drawn[i * 4 + k].y / 4;
    return {x, y};
  }

  std::vector<std::string> log;
  std::vector<Vertex> drawn;
  // The buffer made last, for tests to look at; the device does not delete it.
  Buffer* buffer = nullptr;
  iTexture* texture = nullptr;
  std::uint32_t vertexFlags = 0;
  int textures = 0;
  bool failBuffers = false;
};

class TextReader : public iFileReader {
 public:
  explicit TextReader(std::string text) : m_text(std::move(text)) {}
  std::uint32_t read(void* buffer, std::uint32_t count) override {
    // m_pos never passes the end, so the subtraction cannot wrap; at the end of the text the read
    // returns 0.
    const std::size_t n = std::min<std::size_t>(count, m_text.size() - m_pos);
    std::memcpy(buffer, m_text.data() + m_pos, n);
    m_pos += n;
    return static_cast<std::uint32_t>(n);
  }
  std::uint32_t write(const void*, std::uint32_t) override { return 0; }
  std::int32_t seek(std::int32_t, int) override { return -1; }
  std::int32_t tell() override { return static_cast<std::int32_t>(m_pos); }
  bool isOpen() override { return true; }

 private:
  std::string m_text;
  std::size_t m_pos = 0;
};

inline std::string library(const std::string& emitters) {
  return "<?xml version=\"1.0\"?>\n<particles version=\"1\">\n" + emitters + "\n</particles>\n";
}

}  // namespace kittest
