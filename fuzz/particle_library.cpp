// Particle library files of any bytes: the kit loads them or refuses them
// with its Error; every emitter of a library it loads is created, run with
// short and long steps, drawn whole and in part, and restarted.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Platform/pfParticlesLibrary.h"

namespace {

using namespace pf::particles;

class Reader : public iFileReader {
 public:
  // Keeps the pointer without copying, so the input must outlive the reader.
  Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  std::uint32_t read(void* buffer, std::uint32_t count) override {
    // The count is capped at what is left, so m_position never passes m_size and the subtraction
    // cannot wrap. At the end n is 0, and so is the result.
    const std::size_t n = std::min<std::size_t>(count, m_size - m_position);
    if (n) std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return static_cast<std::uint32_t>(n);
  }
  std::uint32_t write(const void*, std::uint32_t) override { return 0; }
  // Refuses to move and leaves the position alone, so loading can only go forward.
  std::int32_t seek(std::int32_t, int) override { return -1; }
  std::int32_t tell() override { return static_cast<std::int32_t>(m_position); }
  bool isOpen() override { return true; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
};

// Takes every call; the vertex buffer checks that the kit stays inside it.
class Device : public iDevice {
 public:
  struct Buffer : iVertexBuffer {
    std::vector<std::uint8_t> bytes;
    std::int32_t update(const void* data, std::uint32_t offset, std::uint32_t n) override {
      // Adding as size_t keeps a huge offset from wrapping back into range. With 100 bytes, offset
      // 96 and n 8 reach 104 and trap, while n 4 just fits.
      if (std::size_t(offset) + n > bytes.size()) __builtin_trap();
      std::memcpy(bytes.data() + offset, data, n);
      return 0;
    }
  };
  std::int32_t setRenderState(int, int) override { return 0; }
  std::int32_t setBlendMode(int, int) override { return 0; }
  std::int32_t createVertexBuffer(iVertexBuffer** out, std::uint32_t count, std::uint32_t size,
                                  std::uint32_t) override {
    auto* b = new Buffer;
    b->bytes.resize(std::size_t(count) * size);
    *out = b;
    return 0;
  }
  // Reports failure and leaves the out pointer unset, so the kit has to run without an index
  // buffer.
  std::int32_t createIndexBuffer(iIndexBuffer**, std::uint32_t) override { return -1; }
  // Hands out an empty texture object; the bitmap's pixels are not looked at.
  std::int32_t createTexture(iTexture** out, const Bitmap&) override {
    *out = new iTexture;
    return 0;
  }
  std::int32_t setTexture(int, iTexture*) override { return 0; }
  std::int32_t renderQuads(iVertexBuffer*, std::uint32_t, std::uint32_t) override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The library keeps working with this device across inputs, so both are static and are set up on
  // the first call only.
  static Device device;
  static Library* library = [] {
    Library* l = createLibrary(kInterfaceVersion, kOptionColorTexVertices);
    l->initialise(&device, nullptr);
    return l;
  }();
  Reader reader(data, size);
  std::unique_ptr<File> file;
  try {
    file.reset(library->loadFile(reader));
  } catch (const Error&) {
    // Nothing to undo here: the textures are made only after a successful load.
    return 0;
  }
  file->createTextures();
  const float transform[12] = {0.5f, 0.1f, 0, 10, -0.1f, 2.0f, 0, 20, 0, 0, 1, 0};
  for (int i = 0; i < file->getEmitterCount(); ++i) {
    // The emitter is freed at the end of each pass, so none is left when the textures are
    // destroyed below.
    std::unique_ptr<Emitter> emitter(file->createEmitter(file->getEmitterName(i)));
    // The name came from the file's own list, so getting no emitter for it is a failure.
    if (!emitter) __builtin_trap();
    emitter->setTransform(transform);
    emitter->setOffset(3, -4, 0);
    emitter->setDirection(0.7f);
    float time = 0;
    // Two frames of 1/60 s and then a jump of 0.25 s bring time to about 0.283, which puts the
    // emitter near x 11.3, y -8.5.
    for (float step : {1.0f / 60, 1.0f / 60, 0.25f}) {
      time += step;
      emitter->prepare(time, step, time * 40, -time * 30, 0, true);
    }
    emitter->renderAll();
    // The division drops the remainder: 10 live particles give 3, and 2 give 0.
    emitter->renderPart(static_cast<int>(emitter->liveParticleCount() / 3), 0);
    emitter->move(time + 1.5f, 1.5f);
    emitter->renderAll();
    emitter->restart();
    // Time starts over at 0.1 after the restart, and the last flag is now false, unlike in the
    // steps above.
    emitter->prepare(0.1f, 0.1f, 5, 5, 0, false);
    emitter->renderAll();
  }
  library->flush();
  file->destroyTextures();
  return 0;
}
