// The OpenGL device's own cost: sprites drawn through gfxRenderer onto the
// device, beside a bare OpenGL loop on the same context that draws the same
// quads in the same order (one streamed vertex buffer uploaded once a frame,
// a static index buffer, one draw per texture change). Each iteration draws
// one frame each way, alternately, so that both see the same machine load;
// every frame ends with glFinish, so the rasteriser's work is counted too.
// Frames are timed by the CPU time of the benchmark's thread, and llvmpipe
// rasterises in that thread unless LP_NUM_THREADS says otherwise.
//
// Cases: 50,000 quads of one texture (a few large batches) and 50,000 quads
// cycling through 8 textures (a texture change, and so a draw, at every quad).
// Counters: device_ms and bare_ms per frame and `ratio` = bare time / device
// time (the device's throughput relative to the bare loop), each the median
// over the iterations; draw calls per frame of each; extra_us_per_draw, the
// device's time beyond the bare loop's per draw call (median), which shows
// the device's own cost where the rasteriser's work hides it in the ratio.
// Runs under SDL's offscreen video driver when no display is set.
#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cTexture.h"
#include "Gfx/render/gfxRenderer.h"
#include "Platform/device/gfxDevice.h"
#include "Platform/pfWindow.h"
#include "graphics/cGraphics.h"

namespace {

constexpr int kQuads = 50000;
constexpr int kWidth = 800, kHeight = 600;
constexpr int kTextureSide = 64;
constexpr float kQuadW = 8.0f, kQuadH = 6.0f;

pf::LResult proc(pf::WindowHandle w, unsigned m, pf::WParam wp, pf::LParam lp) {
  return pf::defWindowProc(w, m, wp, lp);
}

struct GlCalls {
  PFNGLGENBUFFERSPROC genBuffers = nullptr;
  PFNGLDELETEBUFFERSPROC deleteBuffers = nullptr;
  PFNGLBINDBUFFERPROC bindBuffer = nullptr;
  PFNGLBUFFERDATAPROC bufferData = nullptr;
  PFNGLBUFFERSUBDATAPROC bufferSubData = nullptr;
  PFNGLDRAWELEMENTSBASEVERTEXPROC drawElementsBaseVertex = nullptr;
  PFNGLACTIVETEXTUREPROC activeTexture = nullptr;
  PFNGLCLIENTACTIVETEXTUREARBPROC clientActiveTexture = nullptr;

  bool load() {
    auto get = [](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
      return fn != nullptr;
    };
    return get(genBuffers, "glGenBuffers") && get(deleteBuffers, "glDeleteBuffers") &&
           get(bindBuffer, "glBindBuffer") && get(bufferData, "glBufferData") &&
           get(bufferSubData, "glBufferSubData") &&
           get(drawElementsBaseVertex, "glDrawElementsBaseVertex") &&
           get(activeTexture, "glActiveTexture") &&
           get(clientActiveTexture, "glClientActiveTexture");
  }
};

std::uint32_t texel(int t, int x, int y) {
  const std::uint32_t c = 0x20u + 0x1Cu * std::uint32_t(t);
  return ((x ^ y) & 8) ? 0xFF000000u | c << 16 | 0xFFu << 8 | (255 - c)
                       : 0x80000000u | (255 - c) << 16 | c << 8 | 0x40u;
}

// The quads both loops draw: a grid of small sprites over the whole screen,
// each textured with texture `textureOf(i)`.
struct Quads {
  std::vector<gfxVertex> vertices;  // 4 per quad, corners TL, TR, BL, BR
  int textures = 1;
  int textureOf(int i) const { return i % textures; }

  explicit Quads(int textureCount) : textures(textureCount) {
    vertices.reserve(std::size_t(kQuads) * 4);
    const int columns = int(kWidth / kQuadW);
    const int rows = int(kHeight / kQuadH);
    for (int i = 0; i < kQuads; ++i) {
      const int cell = i % (columns * rows);
      const float x = float(cell % columns) * kQuadW;
      const float y = float(cell / columns) * kQuadH;
      const std::uint32_t tint = 0xFF000000u | (0x00FFFFFFu - 0x00020202u * std::uint32_t(i % 64));
      const float xs[4] = {x, x + kQuadW, x, x + kQuadW};
      const float ys[4] = {y, y, y + kQuadH, y + kQuadH};
      for (int k = 0; k < 4; ++k)
        vertices.push_back({xs[k], ys[k], 0.0f, tint, float(k & 1), float(k >> 1)});
    }
  }
};

// The device with gfxRenderer on it, and the bare loop's own GL objects on
// the device's context.
struct Scene {
  pf::WindowClass wc;
  pf::WindowHandle window = nullptr;
  std::unique_ptr<Engine::cGraphics> graphics;
  pf::gfx::Device* device = nullptr;
  std::vector<std::unique_ptr<Engine::cTexture>> textures;
  gfxRenderer* renderer = nullptr;
  GlCalls gl;
  std::vector<GLuint> glTextures;
  GLuint vertexBuffer = 0, indexBuffer = 0;
  bool ok = false;

  Scene() {
    wc.proc = proc;
    wc.name = L"bench_device_draw";
    pf::registerClass(wc);
    window = pf::createWindow(wc.name, L"bench", pf::STYLE_CAPTION);
    EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
    record.window = window;
    graphics = std::make_unique<Engine::cGraphics>(&record);
    device = graphics->getDevice();
    if (!graphics->hasPixels() || !device) return;
    if (!gl.load()) return;
    std::vector<std::uint32_t> pixels(kTextureSide * kTextureSide);
    for (int t = 0; t < 8; ++t) {
      for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x)
          pixels[std::size_t(y * kTextureSide + x)] = texel(t, x, y);
      pf::gfx::Texture* texture = nullptr;
      device->createTexture(kTextureSide, kTextureSide, 1, 0, pf::gfx::Format::A8R8G8B8,
                            pf::gfx::Pool::Managed, &texture);
      pf::gfx::LockedRect locked;
      texture->lockRect(0, locked, nullptr, 0);
      for (int y = 0; y < kTextureSide; ++y)
        std::memcpy(static_cast<char*>(locked.bits) + y * locked.pitch,
                    &pixels[std::size_t(y) * kTextureSide], kTextureSide * 4);
      texture->unlockRect(0);
      textures.push_back(std::make_unique<Engine::cTexture>(texture));

      GLuint name = 0;
      glGenTextures(1, &name);
      glBindTexture(GL_TEXTURE_2D, name);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSide, kTextureSide, 0, GL_BGRA,
                   GL_UNSIGNED_BYTE, pixels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTextures.push_back(name);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The quad pattern for every quad of a frame, 32-bit so that one draw
    // can cover the whole frame.
    std::vector<GLuint> indices;
    indices.reserve(std::size_t(kQuads) * 6);
    for (GLuint q = 0; q < GLuint(kQuads); ++q)
      for (GLuint k : {0u, 1u, 2u, 1u, 2u, 3u}) indices.push_back(4 * q + k);
    gl.genBuffers(1, &vertexBuffer);
    gl.genBuffers(1, &indexBuffer);
    GLint oldElements = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &oldElements);
    gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl.bufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)),
                  indices.data(), GL_STATIC_DRAW);
    gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(oldElements));

    renderer = new gfxRenderer(device);
    renderer->init(20000, kWidth, kHeight);
    ok = true;
  }

  ~Scene() {
    gfxRenderer::destroyInstance();
    textures.clear();
    if (device) {
      if (!glTextures.empty()) glDeleteTextures(GLsizei(glTextures.size()), glTextures.data());
      if (vertexBuffer) gl.deleteBuffers(1, &vertexBuffer);
      if (indexBuffer) gl.deleteBuffers(1, &indexBuffer);
    }
    graphics.reset();
    if (window) pf::destroyWindow(window);
    pf::unregisterClass(wc.name, nullptr);
  }

  // One frame through gfxRenderer and the device; returns its draw calls.
  std::uint64_t deviceFrame(const Quads& quads) {
    device->resetStats();
    renderer->beginFrame();
    renderer->clear(0, 0, 0, 1);
    renderer->applyViewTransform();
    gfxQuad q;
    for (int i = 0; i < kQuads; ++i) {
      std::memcpy(q.vertex, &quads.vertices[std::size_t(i) * 4], sizeof q.vertex);
      q.texture = textures[std::size_t(quads.textureOf(i))].get();
      renderer->addQuad(q);
    }
    renderer->endFrame();
    glFinish();
    return device->stats().drawCalls;
  }

  // The same frame in plain OpenGL: the device's state is saved around it and
  // put back, so the device's own record of the GL state stays true.
  std::uint64_t bareFrame(const Quads& quads) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    gl.activeTexture(GL_TEXTURE0);
    gl.clientActiveTexture(GL_TEXTURE0);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Pixel centres on whole coordinates, y down, and nudged up by the same
    // 1/256 pixel as the device's projection (which settles edges lying on
    // a row of pixel centres the y-down way), so both draw the same picture.
    constexpr double kNudge = 1.0 / 256.0;
    glOrtho(-0.5, kWidth - 0.5, kHeight - 0.5 + kNudge, -0.5 + kNudge, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    const std::size_t bytes = quads.vertices.size() * sizeof(gfxVertex);
    gl.bindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl.bufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
    gl.bufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), quads.vertices.data());
    gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(gfxVertex), reinterpret_cast<void*>(0));
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(gfxVertex), reinterpret_cast<void*>(12));
    glTexCoordPointer(2, GL_FLOAT, sizeof(gfxVertex), reinterpret_cast<void*>(16));

    std::uint64_t draws = 0;
    int runStart = 0;
    for (int i = 1; i <= kQuads; ++i) {
      if (i < kQuads && quads.textureOf(i) == quads.textureOf(runStart)) continue;
      glBindTexture(GL_TEXTURE_2D, glTextures[std::size_t(quads.textureOf(runStart))]);
      gl.drawElementsBaseVertex(GL_TRIANGLES, GLsizei(6 * (i - runStart)), GL_UNSIGNED_INT, nullptr,
                                GLint(4 * runStart));
      ++draws;
      runStart = i;
    }
    glFinish();

    gl.bindBuffer(GL_ARRAY_BUFFER, 0);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    return draws;
  }
};

// CPU time of the calling thread, in milliseconds. With the rasteriser
// running in the calling thread (LP_NUM_THREADS=0) this is the whole cost of
// a frame, and other processes on the machine barely move it.
double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

void sideBySide(benchmark::State& state, int textureCount) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("no OpenGL device (SDL_VIDEODRIVER=offscreen expected)");
    return;
  }
  const Quads quads(textureCount);
  // One frame each way first, so that neither pays for first use; both must
  // leave the same picture.
  std::vector<std::uint32_t> devicePixels, barePixels;
  std::uint32_t w = 0, h = 0;
  scene.deviceFrame(quads);
  scene.device->readBackBuffer(devicePixels, w, h);
  scene.bareFrame(quads);
  scene.device->readBackBuffer(barePixels, w, h);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < devicePixels.size() && i < barePixels.size(); ++i) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(int((devicePixels[i] >> s) & 0xFF) - int((barePixels[i] >> s) & 0xFF)) > 2) {
        ++differing;
        break;
      }
  }
  if (devicePixels.empty() || devicePixels.size() != barePixels.size() || differing > 0) {
    state.SkipWithError(("the device and the bare loop drew different pictures (" +
                         std::to_string(differing) + " pixels differ)")
                            .c_str());
    return;
  }
  std::vector<double> deviceMs, bareMs, ratios, extraUs;
  std::uint64_t deviceDraws = 0, bareDraws = 0;
  for (auto _ : state) {
    double start = threadMs();
    deviceDraws = scene.deviceFrame(quads);
    deviceMs.push_back(threadMs() - start);
    start = threadMs();
    bareDraws = scene.bareFrame(quads);
    bareMs.push_back(threadMs() - start);
    ratios.push_back(bareMs.back() / deviceMs.back());
    extraUs.push_back((deviceMs.back() - bareMs.back()) * 1e3 /
                      double(std::max<std::uint64_t>(deviceDraws, 1)));
  }
  // Medians: a frame that another process interrupted does not move them.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["device_ms"] = median(deviceMs);
  state.counters["bare_ms"] = median(bareMs);
  state.counters["ratio"] = median(ratios);
  state.counters["extra_us_per_draw"] = median(extraUs);
  state.counters["device_draws"] = double(deviceDraws);
  state.counters["bare_draws"] = double(bareDraws);
  state.SetItemsProcessed(state.iterations() * kQuads * 2);
}

BENCHMARK_CAPTURE(sideBySide, one_texture, 1)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK_CAPTURE(sideBySide, eight_interleaved, 8)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace

#include "SdlBenchMain.h"

int main(int argc, char** argv) {
  // llvmpipe draws on this thread, without worker threads.
  ::setenv("LP_NUM_THREADS", "0", 0);
  return runWindowBenchmarks(argc, argv);
}
