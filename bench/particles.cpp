// Particle kit: update and draw per frame through the real adapter on the
// recording device. Counters: particles per millisecond of CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "Platform/pfParticlesLibrary.h"

namespace {

using namespace pf::particles;

// Turns an address into a number from 0 to 96, used to spread the emitters during the fill. It
// depends on where the allocator put each emitter, so it can differ between runs.
float i2f(const void* p) { return static_cast<float>(reinterpret_cast<std::uintptr_t>(p) % 97); }

class TextReader : public iFileReader {
 public:
  explicit TextReader(std::string t) : m_text(std::move(t)) {}
  std::uint32_t read(void* b, std::uint32_t n) override {
    // Cuts the request to what is left: a 10-byte text read 8 bytes at a time gives 8, then 2,
    // then 0 at the end.
    n = static_cast<std::uint32_t>(std::min<std::size_t>(n, m_text.size() - m_pos));
    std::memcpy(b, m_text.data() + m_pos, n);
    m_pos += n;
    return n;
  }
  std::uint32_t write(const void*, std::uint32_t) override { return 0; }
  // Refuses and leaves the position alone, so the text can only be read forwards.
  std::int32_t seek(std::int32_t, int) override { return -1; }
  std::int32_t tell() override { return static_cast<std::int32_t>(m_pos); }
  bool isOpen() override { return true; }

 private:
  std::string m_text;
  std::size_t m_pos = 0;
};

// A device that takes the batches and drops them (vertex upload included).
class NullDevice : public iDevice {
  struct Buffer : iVertexBuffer {
    std::vector<char> bytes;
    // Really copies the bytes, so the upload cost stays in the figure. The caller must keep o + n
    // within the size set by createVertexBuffer().
    std::int32_t update(const void* d, std::uint32_t o, std::uint32_t n) override {
      std::memcpy(bytes.data() + o, d, n);
      return 0;
    }
  };
  struct Tex : iTexture {};

 public:
  std::int32_t setRenderState(int, int) override { return 0; }
  std::int32_t setBlendMode(int, int) override { return 0; }
  std::int32_t createVertexBuffer(iVertexBuffer** out, std::uint32_t c, std::uint32_t s,
                                  std::uint32_t) override {
    auto* b = new Buffer;
    // Widening before the multiplication keeps a large count times stride from wrapping at 32
    // bits.
    b->bytes.resize(std::size_t(c) * s);
    *out = b;
    return 0;
  }
  std::int32_t createIndexBuffer(iIndexBuffer**, std::uint32_t) override { return -1; }
  std::int32_t createTexture(iTexture** out, const Bitmap&) override {
    *out = new Tex;
    return 0;
  }
  std::int32_t setTexture(int, iTexture*) override { return 0; }
  std::int32_t renderQuads(iVertexBuffer*, std::uint32_t, std::uint32_t) override { return 0; }
};

// `emitters` emitters with `perEmitter` live particles each, spinning, with
// gravity and colour curves; one frame = update 1/60 s + draw all.
void run(benchmark::State& state, int emitters, int perEmitter) {
  // Must match life="2" in the text below. The rate is derived from it so that births fill the
  // layer exactly: 40 / 2 = 20 per second, each living 2 s, gives 40 alive.
  const float life = 2.0f;
  const std::string lib =
      "<particles><emitter name=\"e\" loop=\"1\" duration=\"1\"><layer max=\"" +
      std::to_string(perEmitter) + "\" rate=\"" + std::to_string(perEmitter / life) +
      "\" life=\"2\" speed=\"50\" speed_var=\"20\" spin_var=\"90\" gravity=\"0,30\""
      " size=\"0:4 1:12\" color=\"0:FFFF00 1:FF0000\" alpha=\"0:1 1:0\"/></emitter></particles>";
  NullDevice device;
  std::unique_ptr<Library> library(createLibrary(kInterfaceVersion, kOptionColorTexVertices));
  library->initialise(&device, nullptr);
  TextReader reader(lib);
  std::unique_ptr<File> file(library->loadFile(reader));
  file->createTextures();
  std::vector<std::unique_ptr<Emitter>> list;
  for (int i = 0; i < emitters; ++i) list.emplace_back(file->createEmitter("e"));
  float t = 0;
  // 180 steps are 3 s, longer than the 2 s life, so the first particles have already died and the
  // count has levelled off before timing starts.
  for (int f = 0; f < 180; ++f, t += 1.0f / 60)  // fill up to the steady state
    for (auto& e : list) e->prepare(t, 1.0f / 60, 100.0f + i2f(e.get()), 100, 0, true);
  std::uint64_t particles = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    for (auto& e : list) {
      e->prepare(t, 1.0f / 60, 100, 100, 0, true);
      e->renderAll();
      particles += e->liveParticleCount();
    }
    // Runs once per frame after the last emitter, inside the timed loop, so work still pending is
    // paid for in its own frame.
    library->flush();
  }
  // The sum covers all iterations, so dividing gives the mean per frame, about 2000 for 50
  // emitters of 40.
  state.counters["live"] = static_cast<double>(particles) / state.iterations();
  // kIsRate divides by the elapsed seconds, and the 1000 turns that into milliseconds: 2,000,000
  // particles in 1 s show as 2000.
  state.counters["particles_per_ms"] =
      benchmark::Counter(static_cast<double>(particles) / 1000.0, benchmark::Counter::kIsRate);
  // Emitters go before the file that created them. The library and then the device follow at the
  // end of the scope, in reverse order of declaration.
  list.clear();
  file.reset();
}

void BM_Particles_50Emitters_2000Live(benchmark::State& s) { run(s, 50, 40); }
void BM_Particles_100000Live(benchmark::State& s) { run(s, 50, 2000); }
BENCHMARK(BM_Particles_50Emitters_2000Live)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles_100000Live)->Unit(benchmark::kMillisecond);

}  // namespace

GAME_BENCHMARK_MAIN()
