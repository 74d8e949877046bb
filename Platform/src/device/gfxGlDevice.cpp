// The OpenGL backend (compatibility profile, fixed-function pipeline).
//
// How it maps the device:
// - The back buffer is a framebuffer object of exactly the presentation size
//   with a 24-bit depth and 8-bit stencil buffer, whatever the window offers.
//   present() blits it to the window and swaps; a drawable of another size
//   gets it scaled with its aspect kept and centred (fitPicture), black
//   around it. Screenshots read the framebuffer object.
// - Screen space is y-down with pixel centres on whole coordinates. The GL
//   projection is the caller's projection followed by a fix-up matrix that
//   maps depth 0..1 to GL's -1..1 and shifts by half a pixel, so geometry lands
//   on the same pixels as on a y-down device with that convention. Culling
//   by screen winding is translated to GL's y-up winding.
// - Pre-transformed vertices get a projection that maps screen pixels of the
//   viewport straight to clip space; lighting is off for them.
// - Each draw copies the vertices it reads (and its indices) into a stream
//   buffer that stays mapped (a ring, fenced in a few segments so that
//   writing never overtakes a draw still reading) and draws from there with
//   a base vertex, so the vertex pointers stay put from draw to draw.
//   Blended (skinned) vertices are transformed on the CPU with the world
//   matrices and drawn from memory under the view transform.
// - Render states go to GL when they change. Everything a draw needs besides
//   (vertex arrays, lighting, texturing and bindings of each stage, samplers,
//   combiners, current values) is compared with what GL was last given and
//   sent only when it differs; a reset forgets it all, so the next draw sends
//   it again.
// - Lights are set with the view matrix loaded, so they live in world space.
// - With skipUnchanged, a frame is recorded rather than sent (FrameRecord) and
//   goes to GL at present, unless it is exactly the frame shown and drawing
//   it again is known to leave its picture as it is: then neither it nor the
//   present reaches GL (see "frames shown again" below).
// - Saved back buffers (saveBackBuffer) are colour renderbuffers of the back
//   buffer's size in framebuffers of their own, filled and copied back by
//   blits of equal size; a reset frees them with the back buffer.
#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Platform/device/gfxMath.h"
#include "gfxDeviceBase.h"
#include "gfxFrameRecord.h"
#include "gfxSdlGl.h"

namespace pf::gfx {

namespace {

struct GlFunctions {
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
  PFNGLACTIVETEXTUREPROC activeTexture = nullptr;
  PFNGLCLIENTACTIVETEXTUREARBPROC clientActiveTexture = nullptr;
  PFNGLBLENDEQUATIONPROC blendEquation = nullptr;
  // Optional (draws without it let the driver scan the indices).
  PFNGLDRAWRANGEELEMENTSPROC drawRangeElements = nullptr;
  // Optional: without all of these, draws read caller memory.
  PFNGLGENBUFFERSPROC genBuffers = nullptr;
  PFNGLDELETEBUFFERSPROC deleteBuffers = nullptr;
  PFNGLBINDBUFFERPROC bindBuffer = nullptr;
  PFNGLBUFFERSTORAGEPROC bufferStorage = nullptr;
  PFNGLMAPBUFFERRANGEPROC mapBufferRange = nullptr;
  PFNGLFENCESYNCPROC fenceSync = nullptr;
  PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
  PFNGLDELETESYNCPROC deleteSync = nullptr;
  PFNGLDRAWRANGEELEMENTSBASEVERTEXPROC drawRangeElementsBaseVertex = nullptr;

  bool loadStreaming() {
    auto get = [](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
      return fn != nullptr;
    };
    return get(genBuffers, "glGenBuffers") && get(deleteBuffers, "glDeleteBuffers") &&
           get(bindBuffer, "glBindBuffer") && get(bufferStorage, "glBufferStorage") &&
           get(mapBufferRange, "glMapBufferRange") && get(fenceSync, "glFenceSync") &&
           get(clientWaitSync, "glClientWaitSync") && get(deleteSync, "glDeleteSync") &&
           get(drawRangeElementsBaseVertex, "glDrawRangeElementsBaseVertex");
  }

  bool load() {
    auto get = [](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
      return fn != nullptr;
    };
    return get(genFramebuffers, "glGenFramebuffers") &&
           get(deleteFramebuffers, "glDeleteFramebuffers") &&
           get(bindFramebuffer, "glBindFramebuffer") &&
           get(framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           get(checkFramebufferStatus, "glCheckFramebufferStatus") &&
           get(genRenderbuffers, "glGenRenderbuffers") &&
           get(deleteRenderbuffers, "glDeleteRenderbuffers") &&
           get(bindRenderbuffer, "glBindRenderbuffer") &&
           get(renderbufferStorage, "glRenderbufferStorage") &&
           get(blitFramebuffer, "glBlitFramebuffer") && get(activeTexture, "glActiveTexture") &&
           get(clientActiveTexture, "glClientActiveTexture") &&
           get(blendEquation, "glBlendEquation");
  }
};

template <typename E>
std::uint32_t u(E e) {
  return static_cast<std::uint32_t>(e);
}

GLenum glCmp(std::uint32_t c) {
  switch (static_cast<Cmp>(c)) {
    case Cmp::Never:
      return GL_NEVER;
    case Cmp::Less:
      return GL_LESS;
    case Cmp::Equal:
      return GL_EQUAL;
    case Cmp::LessEqual:
      return GL_LEQUAL;
    case Cmp::Greater:
      return GL_GREATER;
    case Cmp::NotEqual:
      return GL_NOTEQUAL;
    case Cmp::GreaterEqual:
      return GL_GEQUAL;
    case Cmp::Always:
      return GL_ALWAYS;
  }
  return GL_ALWAYS;
}

GLenum glBlend(std::uint32_t b) {
  switch (static_cast<Blend>(b)) {
    case Blend::Zero:
      return GL_ZERO;
    case Blend::One:
      return GL_ONE;
    case Blend::SrcColor:
      return GL_SRC_COLOR;
    case Blend::InvSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha:
      return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha:
      return GL_DST_ALPHA;
    case Blend::InvDestAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor:
      return GL_DST_COLOR;
    case Blend::InvDestColor:
      return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat:
      return GL_SRC_ALPHA_SATURATE;
  }
  return GL_ONE;
}

GLenum glStencilOpOf(std::uint32_t op) {
  switch (static_cast<StencilOp>(op)) {
    case StencilOp::Keep:
      return GL_KEEP;
    case StencilOp::Zero:
      return GL_ZERO;
    case StencilOp::Replace:
      return GL_REPLACE;
    case StencilOp::IncrSat:
      return GL_INCR;
    case StencilOp::DecrSat:
      return GL_DECR;
    case StencilOp::Invert:
      return GL_INVERT;
    case StencilOp::Incr:
      return GL_INCR_WRAP;
    case StencilOp::Decr:
      return GL_DECR_WRAP;
  }
  return GL_KEEP;
}

GLenum glPrimitive(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::PointList:
      return GL_POINTS;
    case PrimitiveType::LineList:
      return GL_LINES;
    case PrimitiveType::LineStrip:
      return GL_LINE_STRIP;
    case PrimitiveType::TriangleList:
      return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip:
      return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan:
      return GL_TRIANGLE_FAN;
  }
  return GL_TRIANGLES;
}

struct GlFormat {
  GLint internal;
  GLenum format;
  GLenum type;
  bool alphaOnly;
};

GlFormat glFormatOf(Format f) {
  switch (f) {
    case Format::A8R8G8B8:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    case Format::X8R8G8B8:
      return {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    case Format::R5G6B5:
      return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
    case Format::A1R5G5B5:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
    case Format::A4R4G4B4:
      return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
    case Format::A8:
      return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, true};
    case Format::Unknown:
      break;
  }
  return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
}

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

void setColor4(GLenum face, GLenum what, const ColorValue& c) {
  const GLfloat v[4] = {c.r, c.g, c.b, c.a};
  glMaterialfv(face, what, v);
}

enum class MatrixMode { Unknown, Transformed, Pretransformed, Skinned };

// Size each stream buffer starts at. A buffer that comes round to a part
// written fewer than kLapPresents presents ago (so that writing on could
// wait for the driver to finish reading it) doubles instead, up to
// kStreamBytes: a game that streams little keeps a small buffer.
constexpr std::size_t kFirstStreamBytes = 1u * 1024u * 1024u;
constexpr std::uint64_t kLapPresents = 2;
// Size up to which a stream buffer grows rather than waits; a draw larger
// than the buffer grows it to at least this.
constexpr std::size_t kStreamBytes = 4u * 1024u * 1024u;
// Draws larger than this are drawn from caller memory instead of streamed.
constexpr std::size_t kMaxStreamBytes = 64u * 1024u * 1024u;
// Parts of a stream buffer fenced on their own: writing a part waits only
// for the draws that read it one lap of the ring earlier.
constexpr std::size_t kStreamSegments = 4;

// A buffer mapped once for good and written front to back, draw after draw,
// starting again at the front when full.
struct StreamRing {
  GLuint name = 0;
  std::uint8_t* mapped = nullptr;
  std::size_t capacity = 0;
  std::size_t used = 0;                          // next free byte
  std::size_t segment = 0;                       // segment of the last write
  std::array<GLsync, kStreamSegments> fences{};  // set when writing left the segment
  std::array<std::uint64_t, kStreamSegments> fencePresents{};  // presents made by then
};

// Where a draw's streamed data went.
struct StreamedDraw {
  std::uintptr_t indexOffset = 0;  // bytes into the index stream buffer
  GLint baseVertex = 0;            // added to every index (or first vertex drawn)
};

// The vertex arrays as last sent: their source and the offset of each field
// (-1: array off).
static_assert(kMaxTextureStages == 4, "ArrayKey lists one texture coordinate per stage");
struct ArrayKey {
  const std::uint8_t* base = nullptr;  // caller memory holding vertex 0; null with a buffer
  GLuint buffer = 0;                   // array buffer the pointers read (0: caller memory)
  std::uint32_t stride = 0;
  int position = 0, normal = -1, diffuse = -1;
  std::array<int, kMaxTextureStages> texCoord{-1, -1, -1, -1};
  bool skinned = false;  // positions and normals from the skinning arrays
  bool operator==(const ArrayKey&) const = default;
};

// Memory of its own pages, given back to the system whole when it goes: a
// picture is read back only now and then, and pages of the heap would stay
// with the process. Size 0 when none could be had.
class PageMemory {
 public:
  explicit PageMemory(std::size_t bytes) {
    void* p = bytes
                  ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                  : MAP_FAILED;
    if (p == MAP_FAILED) return;
    m_data = static_cast<std::uint8_t*>(p);
    m_size = bytes;
  }
  ~PageMemory() {
    if (m_data) munmap(m_data, m_size);
  }
  PageMemory(const PageMemory&) = delete;
  PageMemory& operator=(const PageMemory&) = delete;
  std::uint8_t* data() const { return m_data; }
  std::size_t size() const { return m_size; }

 private:
  std::uint8_t* m_data = nullptr;
  std::size_t m_size = 0;
};

class cGlDevice final : public DeviceBase, private FrameRecord::Player {
 public:
  cGlDevice(const PresentParams& params, SDL_Window* window, bool ownsWindow, bool ownsVideo)
      : DeviceBase(params), m_window(window), m_ownsWindow(ownsWindow), m_ownsVideo(ownsVideo) {}

  ~cGlDevice() override {
    m_recordingFrame = false;  // a frame never presented is never drawn
    SDL_DelEventWatch(watchWindow, this);
    if (m_context) {
      makeCurrent();
      detachAllResources();
      destroyFramebuffer();
      freeRing(m_vertexRing);
      freeRing(m_indexRing);
      if (SDL_GL_GetCurrentContext() == m_context) SDL_GL_MakeCurrent(m_window, nullptr);
      SDL_GL_DeleteContext(m_context);
    }
    if (m_ownsWindow && m_window) SDL_DestroyWindow(m_window);
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  Result init() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) return Result::NotAvailable;
    if (!makeCurrent() || !m_gl.load()) return Result::NotAvailable;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    m_maxTextureSize =
        std::min<unsigned>(kMaxTextureSize, static_cast<unsigned>(std::max(maxSize, 64)));
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    m_stages = std::min<unsigned>(kMaxTextureStages, static_cast<unsigned>(std::max(units, 1)));
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (ext && std::strstr(ext, "GL_EXT_texture_filter_anisotropic")) {
      GLfloat a = 1;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &a);
      m_maxAnisotropy = std::max(1.0f, a);
    }
    m_gl.drawRangeElements =
        reinterpret_cast<PFNGLDRAWRANGEELEMENTSPROC>(SDL_GL_GetProcAddress("glDrawRangeElements"));
    m_streaming = m_gl.loadStreaming() &&
                  makeRing(m_vertexRing, GL_ARRAY_BUFFER, kFirstStreamBytes) &&
                  makeRing(m_indexRing, GL_ELEMENT_ARRAY_BUFFER, kFirstStreamBytes);
    bindArrayBuffer(0);
    bindElementBuffer(0);
    glGetError();
    const Result r = configure(m_params);
    if (failed(r)) return r;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_FOG);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    applyAllState();
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    m_canAskDiscard = major >= 3;
    glGetError();
    checkErrors("init");
    m_windowId = SDL_GetWindowID(m_window);
    SDL_AddEventWatch(watchWindow, this);
    m_skipUnchanged = m_params.skipUnchanged;
    if (m_skipUnchanged) beginFrameRecord();
    return Result::Ok;
  }

  Result present() override {
    // A lost device shows nothing: the frame goes to GL as drawn, not kept.
    if (m_recordingFrame && testCooperativeLevel() != Result::Ok) sendFrame();
    return DeviceBase::present();
  }

  Result reset(const PresentParams& params) override {
    sendFrame();
    const Result r = DeviceBase::reset(params);
    m_skipUnchanged = m_params.skipUnchanged;
    m_shownValid = false;
    m_mustShow = true;
    if (m_skipUnchanged && succeeded(r)) beginFrameRecord();
    return r;
  }

 protected:
  // --- presentation -----------------------------------------------------------
  Result doReset(const PresentParams& params) override {
    if (!makeCurrent()) return Result::DeviceLost;
    return configure(params);
  }

  Result doPresent() override {
    if (!makeCurrent()) return Result::DeviceLost;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(m_window, &dw, &dh);
    if (m_skipUnchanged && !finishFrame(dw, dh)) {
      ++m_stats.presentsSkipped;
      return Result::Ok;
    }
    const int w = static_cast<int>(m_params.backBufferWidth);
    const int h = static_cast<int>(m_params.backBufferHeight);
    if (dw > 0 && dh > 0) {
      // Aspect kept: a window of another shape gets black bars.
      const Rect to = fitPicture(w, h, dw, dh);
      m_stats.presentArea = to;
      m_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
      m_gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      if (to.right - to.left != dw || to.bottom - to.top != dh) clearWindowToBlack();
      m_gl.blitFramebuffer(
          0, 0, w, h, to.left, dh - to.bottom, to.right, dh - to.top, GL_COLOR_BUFFER_BIT,
          (to.right - to.left == w && to.bottom - to.top == h) ? GL_NEAREST : GL_LINEAR);
      SDL_GL_SwapWindow(m_window);
      m_gl.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    }
    const GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
      ++m_stats.backendErrors;
      std::fprintf(stderr, "(EE) OpenGL error 0x%04X seen at present\n", e);
    }
    return Result::Ok;
  }

  // The bound draw framebuffer (the window's) all black, whatever the
  // colour mask and clear colour the drawing left behind.
  void clearWindowToBlack() {
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLfloat colour[4] = {0, 0, 0, 0};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
  }

  Result doClear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                 std::uint32_t argb, float z, std::uint32_t stencil) override {
    if (m_recordingFrame) {
      m_frame.clear(rectCount, rects, flags, argb, z, stencil);
      return Result::Ok;
    }
    if (!makeCurrent()) return Result::DeviceLost;
    GLbitfield bits = 0;
    if (flags & CLEAR_TARGET) bits |= GL_COLOR_BUFFER_BIT;
    if (flags & CLEAR_ZBUFFER) bits |= GL_DEPTH_BUFFER_BIT;
    if (flags & CLEAR_STENCIL) bits |= GL_STENCIL_BUFFER_BIT;
    if (!bits) return Result::Ok;
    const ColorValue c = unpackColor(argb);
    glClearColor(c.r, c.g, c.b, c.a);
    glClearDepth(z);
    glClearStencil(static_cast<GLint>(stencil & 0xFF));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glEnable(GL_SCISSOR_TEST);
    const Viewport& vp = m_viewport;
    const Rect whole{static_cast<std::int32_t>(vp.x), static_cast<std::int32_t>(vp.y),
                     static_cast<std::int32_t>(vp.x + vp.width),
                     static_cast<std::int32_t>(vp.y + vp.height)};
    auto clearRect = [&](const Rect& r) {
      const std::int32_t l = std::max(r.left, whole.left), t = std::max(r.top, whole.top);
      const std::int32_t rr = std::min(r.right, whole.right), b = std::min(r.bottom, whole.bottom);
      if (l >= rr || t >= b) return;
      glScissor(l, static_cast<GLint>(m_params.backBufferHeight) - b, rr - l, b - t);
      glClear(bits);
    };
    if (rectCount == 0) {
      clearRect(whole);
    } else {
      for (std::uint32_t i = 0; i < rectCount; ++i) clearRect(rects[i]);
    }
    glDisable(GL_SCISSOR_TEST);
    applyRenderState(RenderState::ColorWriteEnable,
                     m_renderStates[u(RenderState::ColorWriteEnable)]);
    applyRenderState(RenderState::ZWriteEnable, m_renderStates[u(RenderState::ZWriteEnable)]);
    applyRenderState(RenderState::StencilWriteMask,
                     m_renderStates[u(RenderState::StencilWriteMask)]);
    checkErrors("clear");
    return Result::Ok;
  }

  void applyViewport() override {
    if (m_recordingFrame) return m_frame.viewport(m_viewport);
    if (!makeCurrent()) return;
    const Viewport& vp = m_viewport;
    glViewport(static_cast<GLint>(vp.x),
               static_cast<GLint>(m_params.backBufferHeight - vp.y - vp.height),
               static_cast<GLsizei>(vp.width), static_cast<GLsizei>(vp.height));
    glDepthRange(vp.minZ, vp.maxZ);
    m_matrixMode = MatrixMode::Unknown;
  }

  Result doReadBackBuffer(std::vector<std::uint32_t>& argb, std::uint32_t& width,
                          std::uint32_t& height) override {
    // What the frame recorded so far is in the picture read.
    if (m_recordingFrame && m_frame.hasEntries()) sendFrame();
    if (!makeCurrent()) return Result::DeviceLost;
    width = m_params.backBufferWidth;
    height = m_params.backBufferHeight;
    argb.resize(std::size_t(width) * height);
    m_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    // GL's rows run from the bottom up: turned over in place, without a
    // second screenful.
    for (std::uint32_t y = 0; y < height / 2; ++y) {
      std::uint32_t* top = argb.data() + std::size_t(y) * width;
      std::swap_ranges(top, top + width, argb.data() + std::size_t(height - 1 - y) * width);
    }
    if (m_params.backBufferFormat != Format::A8R8G8B8)
      for (std::uint32_t& pixel : argb) pixel |= 0xFF000000u;
    checkErrors("readBackBuffer");
    return Result::Ok;
  }

  // Saved back buffers: each slot is a colour renderbuffer of the back
  // buffer's size and format in a framebuffer of its own; saving and
  // restoring are framebuffer blits of equal size and format, which copy the
  // pixels unchanged (a driver may do them as a plain memory copy).
  // Saving works on the pixels, which a recorded frame has not made yet: a
  // frame being recorded is sent first, and the rest of it goes to GL as
  // drawn (such a frame is never taken for the one shown). A restore is
  // recorded like a draw, with the number of what the slot holds, so a frame
  // that copies the same saved picture back compares equal.
  Result doSaveBackBuffer(unsigned slot) override {
    if (!makeCurrent()) return Result::DeviceLost;
    sendFrame();
    SavedPicture& saved = m_savedPictures[slot];
    const auto w = static_cast<GLsizei>(m_params.backBufferWidth);
    const auto h = static_cast<GLsizei>(m_params.backBufferHeight);
    if (!saved.fbo || saved.width != w || saved.height != h) {
      freeSavedPicture(saved);
      m_gl.genFramebuffers(1, &saved.fbo);
      m_gl.bindFramebuffer(GL_FRAMEBUFFER, saved.fbo);
      m_gl.genRenderbuffers(1, &saved.color);
      m_gl.bindRenderbuffer(GL_RENDERBUFFER, saved.color);
      m_gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
      m_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                   saved.color);
      const bool complete = m_gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
      m_gl.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
      if (!complete) {
        freeSavedPicture(saved);
        glGetError();
        return Result::OutOfVideoMemory;
      }
      saved.width = w;
      saved.height = h;
    }
    copyPicture(m_fbo, saved.fbo, w, h);
    saved.filled = true;
    saved.generation = ++m_pictureGenerations;
    checkErrors("saveBackBuffer");
    return Result::Ok;
  }

  Result doRestoreBackBuffer(unsigned slot) override {
    if (!makeCurrent()) return Result::DeviceLost;
    const SavedPicture& saved = m_savedPictures[slot];
    if (!saved.filled) return Result::InvalidCall;
    if (m_recordingFrame) {
      m_frame.restorePicture(slot, saved.generation);
      return Result::Ok;
    }
    copyPicture(saved.fbo, m_fbo, saved.width, saved.height);
    checkErrors("restoreBackBuffer");
    return Result::Ok;
  }

  void doReleaseBackBuffer(unsigned slot) override {
    if (m_recordingFrame && m_frame.hasEntries()) sendFrame();  // may copy it back
    if (makeCurrent()) freeSavedPicture(m_savedPictures[slot]);
  }

  Caps backendCaps() const override {
    Caps c = DeviceBase::backendCaps();
    c.maxTextureWidth = c.maxTextureHeight = m_maxTextureSize;
    c.maxTextureStages = m_stages;
    c.maxAnisotropy = static_cast<unsigned>(m_maxAnisotropy);
    return c;
  }

  // --- textures ---------------------------------------------------------------
  void onTextureCreated(MemTexture& t) override {
    if (!makeCurrent()) return;
    GLuint name = 0;
    glGenTextures(1, &name);
    t.backendName = name;
    bindForUpload(t);
    const GlFormat f = glFormatOf(t.format());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(t.levelCount() - 1));
    if (f.alphaOnly) {
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    for (unsigned i = 0; i < t.levelCount(); ++i) {
      const auto& l = t.level(i);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), f.internal, static_cast<GLsizei>(l.width),
                   static_cast<GLsizei>(l.height), 0, f.format, f.type, l.bytes.data());
    }
    t.backendSampler = {GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT, 1};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    checkErrors("createTexture");
  }

  void onTextureUnlocked(MemTexture& t, unsigned level, const Rect& r) override {
    textureChanged();
    if (!t.backendName || !makeCurrent()) return;
    bindForUpload(t);
    const GlFormat f = glFormatOf(t.format());
    const auto& l = t.level(level);
    const std::size_t bpp = bytesPerPixel(t.format());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(l.width));
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), r.left, r.top, r.right - r.left,
                    r.bottom - r.top, f.format, f.type,
                    l.bytes.data() + (std::size_t(r.top) * l.width + std::size_t(r.left)) * bpp);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    checkErrors("unlockRect");
  }

  // The GL texture keeps the pixels: a level's memory copy goes after its
  // upload, and a later lock reads it back. Not for X8R8G8B8, whose unused
  // byte GL does not store.
  bool holdsTextureCopy(const MemTexture& t) const override {
    return t.format() != Format::X8R8G8B8;
  }

  bool readTextureLevel(const MemTexture& t, unsigned level,
                        std::vector<std::uint8_t>& bytes) override {
    if (!t.backendName || !makeCurrent()) return false;
    bindForUpload(t);
    const GlFormat f = glFormatOf(t.format());
    glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), f.format, f.type, bytes.data());
    checkErrors("readTextureLevel");
    return true;
  }

  void onTextureDestroyed(MemTexture& t) override {
    textureChanged();
    if (!t.backendName) return;
    if (makeCurrent()) {
      GLuint name = t.backendName;
      glDeleteTextures(1, &name);
    }
    for (auto& b : m_boundNames)
      if (b == t.backendName) b = 0;
    t.backendName = 0;
  }

  // --- state ------------------------------------------------------------------
  void applyRenderState(RenderState state, std::uint32_t value) override {
    if (m_recordingFrame) return m_frame.renderState(state, value);
    if (!makeCurrent()) return;
    const auto& r = m_renderStates;
    auto on = [](GLenum cap, bool enable) { enable ? glEnable(cap) : glDisable(cap); };
    ++m_stats.backendStateCalls;
    switch (state) {
      case RenderState::ZEnable:
        on(GL_DEPTH_TEST, value != 0 && m_hasDepth);
        break;
      case RenderState::FillMode:
        glPolygonMode(GL_FRONT_AND_BACK, value == u(Fill::Point)       ? GL_POINT
                                         : value == u(Fill::Wireframe) ? GL_LINE
                                                                       : GL_FILL);
        break;
      case RenderState::ShadeMode:
        glShadeModel(value == u(Shade::Flat) ? GL_FLAT : GL_SMOOTH);
        break;
      case RenderState::ZWriteEnable:
        glDepthMask(value ? GL_TRUE : GL_FALSE);
        break;
      case RenderState::AlphaTestEnable:
        on(GL_ALPHA_TEST, value != 0);
        break;
      case RenderState::SrcBlend:
      case RenderState::DestBlend:
        glBlendFunc(glBlend(r[u(RenderState::SrcBlend)]), glBlend(r[u(RenderState::DestBlend)]));
        break;
      case RenderState::CullMode:
        if (value == u(Cull::None)) {
          glDisable(GL_CULL_FACE);
        } else {
          // Screen winding is mirrored in GL's y-up window space.
          glEnable(GL_CULL_FACE);
          glCullFace(GL_BACK);
          glFrontFace(value == u(Cull::Clockwise) ? GL_CW : GL_CCW);
        }
        break;
      case RenderState::ZFunc:
        glDepthFunc(glCmp(value));
        break;
      case RenderState::AlphaRef:
      case RenderState::AlphaFunc:
        glAlphaFunc(glCmp(r[u(RenderState::AlphaFunc)]),
                    static_cast<float>(r[u(RenderState::AlphaRef)] & 0xFF) / 255.0f);
        break;
      case RenderState::DitherEnable:
        on(GL_DITHER, value != 0);
        break;
      case RenderState::AlphaBlendEnable:
        on(GL_BLEND, value != 0);
        break;
      case RenderState::FogEnable:
        break;  // fog is never drawn
      case RenderState::SpecularEnable:
        applyMaterial();
        break;
      case RenderState::StencilEnable:
        on(GL_STENCIL_TEST, value != 0 && m_hasDepth);
        break;
      case RenderState::StencilFail:
      case RenderState::StencilZFail:
      case RenderState::StencilPass:
        glStencilOp(glStencilOpOf(r[u(RenderState::StencilFail)]),
                    glStencilOpOf(r[u(RenderState::StencilZFail)]),
                    glStencilOpOf(r[u(RenderState::StencilPass)]));
        break;
      case RenderState::StencilFunc:
      case RenderState::StencilRef:
      case RenderState::StencilMask:
        glStencilFunc(glCmp(r[u(RenderState::StencilFunc)]),
                      static_cast<GLint>(r[u(RenderState::StencilRef)] & 0xFF),
                      r[u(RenderState::StencilMask)]);
        break;
      case RenderState::StencilWriteMask:
        glStencilMask(value);
        break;
      case RenderState::TextureFactor:
        m_stageDirty.fill(true);
        break;
      case RenderState::Lighting:
      case RenderState::ColorVertex:
      case RenderState::VertexBlend:
      case RenderState::IndexedVertexBlendEnable:
        break;  // applied at the next draw
      case RenderState::Ambient: {
        const ColorValue c = unpackColor(value);
        const GLfloat v[4] = {c.r, c.g, c.b, c.a};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, v);
        break;
      }
      case RenderState::NormalizeNormals:
        on(GL_NORMALIZE, value != 0);
        break;
      case RenderState::ColorWriteEnable:
        glColorMask((value & COLORWRITE_RED) != 0, (value & COLORWRITE_GREEN) != 0,
                    (value & COLORWRITE_BLUE) != 0, (value & COLORWRITE_ALPHA) != 0);
        break;
      case RenderState::BlendOp: {
        GLenum e = GL_FUNC_ADD;
        switch (static_cast<BlendOp>(value)) {
          case BlendOp::Add:
            e = GL_FUNC_ADD;
            break;
          case BlendOp::Subtract:
            e = GL_FUNC_SUBTRACT;
            break;
          case BlendOp::RevSubtract:
            e = GL_FUNC_REVERSE_SUBTRACT;
            break;
          case BlendOp::Min:
            e = GL_MIN;
            break;
          case BlendOp::Max:
            e = GL_MAX;
            break;
        }
        m_gl.blendEquation(e);
        break;
      }
      case RenderState::Count:
        break;
    }
    checkErrors("setRenderState");
  }

  void applyStageState(std::uint32_t stage, StageState state, std::uint32_t value) override {
    if (m_recordingFrame) return m_frame.stageState(stage, state, value);
    if (stage < m_stageDirty.size()) m_stageDirty[stage] = true;
  }

  // The stage's combiner does not depend on the texture bound; setupStages
  // binds it.
  void applyTexture(std::uint32_t stage, MemTexture* texture) override {
    if (m_recordingFrame) m_frame.texture(stage, texture);
  }

  void applyTransform(TransformState state, const Matrix& matrix) override {
    if (m_recordingFrame) return m_frame.transform(state, matrix);
    if (state == TransformState::View) m_lightsDirty = true;
    m_matrixMode = MatrixMode::Unknown;
  }

  void applyLight(std::uint32_t index) override {
    if (m_recordingFrame) return m_frame.light(index, lightAt(index));
    m_lightsDirty = true;
  }
  void applyLightEnable(std::uint32_t index, bool enable) override {
    if (m_recordingFrame) return m_frame.lightEnable(index, enable, lightAt(index));
    m_lightsDirty = true;
  }

  void applyMaterial() override {
    if (m_recordingFrame) return m_frame.material(m_material);
    if (!makeCurrent()) return;
    const Material& m = m_material;
    setColor4(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse);
    setColor4(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient);
    setColor4(GL_FRONT_AND_BACK, GL_SPECULAR,
              m_renderStates[u(RenderState::SpecularEnable)] ? m.specular : ColorValue{});
    setColor4(GL_FRONT_AND_BACK, GL_EMISSION, m.emissive);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
  }

  // --- drawing ----------------------------------------------------------------
  Result doDraw(const DrawRequest& d) override {
    if (m_recordingFrame) {
      m_frame.draw(d);
      return Result::Ok;
    }
    if (!makeCurrent()) return Result::DeviceLost;
    const VertexLayout& l = d.layout;
    const bool skinned = l.weights >= 0 && !l.pretransformed &&
                         m_renderStates[u(RenderState::VertexBlend)] != u(VertexBlend::Disable);
    if (skinned) skin(d);
    updateLights();
    applyMatrices(l.pretransformed ? MatrixMode::Pretransformed
                  : skinned        ? MatrixMode::Skinned
                                   : MatrixMode::Transformed);
    applyLighting(l);
    const std::array<MemTexture*, kMaxTextureStages> textures = stageTextures();

    // Where the draw reads its vertices and indices: the stream buffers, or
    // caller memory for skinned vertices (computed here) and when streaming
    // is not available.
    ArrayKey key = arrayKey(d, textures);
    StreamedDraw streamed;
    const bool stream = m_streaming && !skinned && streamDraw(d, streamed);
    if (stream) {
      key.buffer = m_vertexRing.name;
    } else {
      key.base = d.vertices;
      key.skinned = skinned;
    }
    applyArrays(key, d.stride);
    applyStages(textures, key);

    const unsigned count = verticesForPrimitives(d.type, d.primitiveCount);
    if (stream && d.indices) {
      bindElementBuffer(m_indexRing.name);
      m_gl.drawRangeElementsBaseVertex(glPrimitive(d.type), d.minIndex, d.maxIndex,
                                       static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                                       reinterpret_cast<const void*>(streamed.indexOffset),
                                       streamed.baseVertex);
    } else if (stream) {
      glDrawArrays(glPrimitive(d.type), streamed.baseVertex, static_cast<GLsizei>(count));
    } else if (d.indices) {
      bindElementBuffer(0);
      if (m_gl.drawRangeElements)
        m_gl.drawRangeElements(glPrimitive(d.type), d.minIndex, d.maxIndex,
                               static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, d.indices);
      else
        glDrawElements(glPrimitive(d.type), static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                       d.indices);
    } else {
      glDrawArrays(glPrimitive(d.type), static_cast<GLint>(d.firstVertex),
                   static_cast<GLsizei>(count));
    }
    afterDraw(key);
    checkErrors("draw");
    return Result::Ok;
  }

 private:
  bool makeCurrent() {
    if (!m_context) return false;
    if (SDL_GL_GetCurrentContext() == m_context) return true;
    return SDL_GL_MakeCurrent(m_window, m_context) == 0;
  }

  void checkErrors(const char* where) {
#ifndef NDEBUG
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
      ++m_stats.backendErrors;
      std::fprintf(stderr, "(EE) OpenGL error 0x%04X in %s\n", e, where);
    }
#else
    (void)where;
#endif
  }

  struct SavedPicture {
    GLuint fbo = 0, color = 0;
    GLsizei width = 0, height = 0;
    bool filled = false;
    std::uint64_t generation = 0;  // of what it holds; no two fillings share one
  };

  void freeSavedPicture(SavedPicture& saved) {
    if (saved.fbo) m_gl.deleteFramebuffers(1, &saved.fbo);
    if (saved.color) m_gl.deleteRenderbuffers(1, &saved.color);
    saved = SavedPicture{};
  }

  // Copies every pixel of one framebuffer's colour into another of the same
  // size; no scissor is ever left on, and the write mask is opened for the copy.
  void copyPicture(GLuint from, GLuint to, GLsizei w, GLsizei h) {
    m_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, from);
    m_gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_gl.blitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    m_gl.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    applyRenderState(RenderState::ColorWriteEnable,
                     m_renderStates[u(RenderState::ColorWriteEnable)]);
  }

  void destroyFramebuffer() {
    for (SavedPicture& saved : m_savedPictures) freeSavedPicture(saved);
    if (m_fbo) m_gl.deleteFramebuffers(1, &m_fbo);
    if (m_colorBuffer) m_gl.deleteRenderbuffers(1, &m_colorBuffer);
    if (m_depthBuffer) m_gl.deleteRenderbuffers(1, &m_depthBuffer);
    m_fbo = m_colorBuffer = m_depthBuffer = 0;
  }

  Result configure(const PresentParams& p) {
    destroyFramebuffer();
    const auto w = static_cast<GLsizei>(p.backBufferWidth);
    const auto h = static_cast<GLsizei>(p.backBufferHeight);
    m_gl.genFramebuffers(1, &m_fbo);
    m_gl.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    m_gl.genRenderbuffers(1, &m_colorBuffer);
    m_gl.bindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    m_gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    m_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 m_colorBuffer);
    m_hasDepth = p.enableAutoDepthStencil;
    if (m_hasDepth) {
      m_gl.genRenderbuffers(1, &m_depthBuffer);
      m_gl.bindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
      m_gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
      m_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                   m_depthBuffer);
    }
    if (m_gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      destroyFramebuffer();
      glGetError();
      return Result::OutOfVideoMemory;
    }
    const bool fullscreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (fullscreen == p.windowed)
      SDL_SetWindowFullscreen(m_window, p.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Presenting waits for the display's refresh unless told not to. Where
    // the driver offers no swap control (a virtual X server, for one) the
    // request fails and presenting simply does not wait; the frame timer
    // still paces the game.
    SDL_GL_SetSwapInterval(p.interval == PresentInterval::Immediate ? 0 : 1);
    forgetDrawState();
    m_glLights = 0;
    glGetError();
    return Result::Ok;
  }

  void bindForUpload(const MemTexture& t) {
    activeUnit(0);
    glBindTexture(GL_TEXTURE_2D, t.backendName);
    m_boundNames[0] = t.backendName;
    m_stageDirty[0] = true;
  }

  void skin(const DrawRequest& d) {
    const VertexLayout& l = d.layout;
    const unsigned blendCount = m_renderStates[u(RenderState::VertexBlend)];  // weights used
    const bool indexed =
        m_renderStates[u(RenderState::IndexedVertexBlendEnable)] != 0 && l.matrixIndices >= 0;
    m_skinPositions.assign(std::size_t(d.vertexEnd) * 3, 0.0f);
    m_skinNormals.assign(std::size_t(d.vertexEnd) * 3, 0.0f);
    for (std::uint32_t i = 0; i < d.vertexEnd; ++i) {
      const std::uint8_t* v = d.vertices + std::size_t(i) * d.stride;
      float p[3], n[3] = {0, 0, 0}, w[4] = {0, 0, 0, 0};
      std::memcpy(p, v + l.position, sizeof p);
      if (l.normal >= 0) std::memcpy(n, v + l.normal, sizeof n);
      const unsigned stored = std::min<unsigned>(l.weightCount, 4);
      std::memcpy(w, v + l.weights, stored * sizeof(float));
      const unsigned used = std::min(blendCount, stored);
      float sum = 0;
      for (unsigned k = 0; k < used; ++k) sum += w[k];
      w[used] = 1.0f - sum;
      float* op = &m_skinPositions[std::size_t(i) * 3];
      float* on = &m_skinNormals[std::size_t(i) * 3];
      for (unsigned k = 0; k <= used; ++k) {
        const unsigned idx = indexed ? v[l.matrixIndices + k] : k;
        const Matrix& m = m_world[idx];
        for (int c = 0; c < 3; ++c) {
          op[c] += w[k] * (p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + m.m[3][c]);
          on[c] += w[k] * (n[0] * m.m[0][c] + n[1] * m.m[1][c] + n[2] * m.m[2][c]);
        }
      }
    }
  }

  // An edge that falls exactly on a row of pixel centres belongs to the shape
  // below it on a y-down device (the top row of a full-screen quad is drawn,
  // the row after its bottom edge is not); GL's own rule, seen through the y
  // flip, gives it to the shape above. A nudge up of a small fraction of a
  // pixel settles such ties the y-down way and moves nothing else.
  static constexpr float kTieNudgePixels = 1.0f / 256.0f;

  Matrix projectionFix() const {
    Matrix f;
    f.m[2][2] = 2.0f;
    f.m[3][0] = 1.0f / static_cast<float>(m_viewport.width);
    f.m[3][1] = (-1.0f + 2.0f * kTieNudgePixels) / static_cast<float>(m_viewport.height);
    f.m[3][2] = -1.0f;
    return f;
  }

  Matrix pretransformedProjection() const {
    const float vw = static_cast<float>(m_viewport.width);
    const float vh = static_cast<float>(m_viewport.height);
    Matrix p;
    p.m[0][0] = 2.0f / vw;
    p.m[1][1] = -2.0f / vh;
    p.m[2][2] = 2.0f;
    p.m[3][0] = (1.0f - 2.0f * static_cast<float>(m_viewport.x)) / vw - 1.0f;
    p.m[3][1] =
        1.0f + (2.0f * static_cast<float>(m_viewport.y) - 1.0f + 2.0f * kTieNudgePixels) / vh;
    p.m[3][2] = -1.0f;
    return p;
  }

  void applyMatrices(MatrixMode mode) {
    if (mode == m_matrixMode) return;
    m_matrixMode = mode;
    glMatrixMode(GL_PROJECTION);
    if (mode == MatrixMode::Pretransformed) {
      const Matrix p = pretransformedProjection();
      glLoadMatrixf(&p.m[0][0]);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      return;
    }
    const Matrix p = multiply(m_projection, projectionFix());
    glLoadMatrixf(&p.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    if (mode == MatrixMode::Skinned)
      glLoadMatrixf(&m_view.m[0][0]);
    else {
      const Matrix mv = multiply(m_world[0], m_view);
      glLoadMatrixf(&mv.m[0][0]);
    }
  }

  void updateLights() {
    if (!m_lightsDirty) return;
    m_lightsDirty = false;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&m_view.m[0][0]);
    m_matrixMode = MatrixMode::Unknown;
    unsigned k = 0;
    for (std::uint32_t index : m_enabledLights) {
      if (k >= kMaxActiveLights) break;
      const GLenum gl = GL_LIGHT0 + k;
      const Light& li = m_lights[index];
      auto color = [gl](GLenum what, const ColorValue& c) {
        const GLfloat v[4] = {c.r, c.g, c.b, c.a};
        glLightfv(gl, what, v);
      };
      color(GL_DIFFUSE, li.diffuse);
      color(GL_SPECULAR, li.specular);
      color(GL_AMBIENT, li.ambient);
      if (li.type == LightType::Directional) {
        const GLfloat pos[4] = {-li.direction.x, -li.direction.y, -li.direction.z, 0.0f};
        glLightfv(gl, GL_POSITION, pos);
        glLightf(gl, GL_SPOT_CUTOFF, 180.0f);
        glLightf(gl, GL_CONSTANT_ATTENUATION, 1.0f);
        glLightf(gl, GL_LINEAR_ATTENUATION, 0.0f);
        glLightf(gl, GL_QUADRATIC_ATTENUATION, 0.0f);
      } else {
        const GLfloat pos[4] = {li.position.x, li.position.y, li.position.z, 1.0f};
        glLightfv(gl, GL_POSITION, pos);
        const bool noAttenuation =
            li.attenuation0 == 0 && li.attenuation1 == 0 && li.attenuation2 == 0;
        glLightf(gl, GL_CONSTANT_ATTENUATION, noAttenuation ? 1.0f : li.attenuation0);
        glLightf(gl, GL_LINEAR_ATTENUATION, li.attenuation1);
        glLightf(gl, GL_QUADRATIC_ATTENUATION, li.attenuation2);
        if (li.type == LightType::Spot) {
          const GLfloat dir[3] = {li.direction.x, li.direction.y, li.direction.z};
          glLightfv(gl, GL_SPOT_DIRECTION, dir);
          const float cutoff = std::clamp(li.phi * 0.5f * 57.29578f, 0.0f, 90.0f);
          glLightf(gl, GL_SPOT_CUTOFF, cutoff);
          glLightf(gl, GL_SPOT_EXPONENT, std::clamp(li.falloff, 0.0f, 128.0f));
        } else {
          glLightf(gl, GL_SPOT_CUTOFF, 180.0f);
        }
      }
      glEnable(gl);
      ++k;
    }
    for (unsigned i = k; i < m_glLights; ++i) glDisable(GL_LIGHT0 + i);
    m_glLights = k;
  }

  static GLenum combineSource(std::uint32_t arg, std::uint32_t stage) {
    switch (arg & TA_SELECTMASK) {
      case TA_DIFFUSE:
        return GL_PRIMARY_COLOR;
      case TA_CURRENT:
        return stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
      case TA_TEXTURE:
        return GL_TEXTURE;
      case TA_TFACTOR:
        return GL_CONSTANT;
    }
    return GL_PREVIOUS;
  }

  static GLenum combineOperand(std::uint32_t arg, bool alpha) {
    const bool complement = (arg & TA_COMPLEMENT) != 0;
    if (alpha || (arg & TA_ALPHAREPLICATE))
      return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
  }

  // One half (colour or alpha) of a stage's combiner.
  void setCombiner(std::uint32_t stage, bool alpha, std::uint32_t op, std::uint32_t arg1,
                   std::uint32_t arg2) {
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum src[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
    const GLenum srcA[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
    const GLenum opnd[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
    const GLenum opndA[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
    auto source = [&](int i, std::uint32_t arg) {
      glTexEnvi(GL_TEXTURE_ENV, alpha ? srcA[i] : src[i],
                static_cast<GLint>(combineSource(arg, stage)));
      glTexEnvi(GL_TEXTURE_ENV, alpha ? opndA[i] : opnd[i],
                static_cast<GLint>(combineOperand(arg, alpha)));
    };
    GLenum mode = GL_MODULATE;
    float scale = 1.0f;
    switch (static_cast<TexOp>(op)) {
      case TexOp::Disable:  // alpha only: pass the current value on
        mode = GL_REPLACE;
        source(0, TA_CURRENT);
        break;
      case TexOp::SelectArg1:
        mode = GL_REPLACE;
        source(0, arg1);
        break;
      case TexOp::SelectArg2:
        mode = GL_REPLACE;
        source(0, arg2);
        break;
      case TexOp::Modulate4x:
        scale = 4.0f;
        [[fallthrough]];
      case TexOp::Modulate2x:
        if (scale == 1.0f) scale = 2.0f;
        [[fallthrough]];
      case TexOp::Modulate:
        mode = GL_MODULATE;
        source(0, arg1);
        source(1, arg2);
        break;
      case TexOp::Add:
        mode = GL_ADD;
        source(0, arg1);
        source(1, arg2);
        break;
      case TexOp::AddSigned:
        mode = GL_ADD_SIGNED;
        source(0, arg1);
        source(1, arg2);
        break;
      case TexOp::Subtract:
        mode = GL_SUBTRACT;
        source(0, arg1);
        source(1, arg2);
        break;
      case TexOp::BlendDiffuseAlpha:
      case TexOp::BlendTextureAlpha:
        mode = GL_INTERPOLATE;
        source(0, arg1);
        source(1, arg2);
        glTexEnvi(
            GL_TEXTURE_ENV, alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB,
            static_cast<TexOp>(op) == TexOp::BlendDiffuseAlpha ? GL_PRIMARY_COLOR : GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB, GL_SRC_ALPHA);
        break;
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, static_cast<GLint>(mode));
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
  }

  static GLint glFilter(std::uint32_t f) {
    return f == u(Filter::Linear) || f == u(Filter::Anisotropic) ? GL_LINEAR : GL_NEAREST;
  }

  void applySampler(std::uint32_t stage, MemTexture& t) {
    const auto& s = m_stageStates[stage];
    const std::uint32_t minF = s[u(StageState::MinFilter)];
    const std::uint32_t magF = s[u(StageState::MagFilter)];
    const std::uint32_t mipF = t.levelCount() > 1 ? s[u(StageState::MipFilter)] : u(Filter::None);
    GLint minGl = glFilter(minF);
    if (mipF != u(Filter::None)) {
      const bool mipLinear = mipF == u(Filter::Linear) || mipF == u(Filter::Anisotropic);
      if (minGl == GL_LINEAR)
        minGl = mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
      else
        minGl = mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    auto wrap = [](std::uint32_t a) -> GLint {
      return a == u(Address::Mirror)  ? GL_MIRRORED_REPEAT
             : a == u(Address::Clamp) ? GL_CLAMP_TO_EDGE
                                      : GL_REPEAT;
    };
    const bool aniso = minF == u(Filter::Anisotropic) || magF == u(Filter::Anisotropic);
    const std::array<std::uint32_t, 5> want{
        static_cast<std::uint32_t>(minGl), static_cast<std::uint32_t>(glFilter(magF)),
        static_cast<std::uint32_t>(wrap(s[u(StageState::AddressU)])),
        static_cast<std::uint32_t>(wrap(s[u(StageState::AddressV)])),
        aniso ? s[u(StageState::MaxAnisotropy)] : 1u};
    const GLenum names[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                             GL_TEXTURE_WRAP_T};
    for (int i = 0; i < 4; ++i) {
      if (t.backendSampler[i] != want[i]) {
        activeUnit(stage);
        glTexParameteri(GL_TEXTURE_2D, names[i], static_cast<GLint>(want[i]));
        t.backendSampler[i] = want[i];
        ++m_stats.backendStateCalls;
      }
    }
    if (t.backendSampler[4] != want[4] && m_maxAnisotropy > 1.0f) {
      activeUnit(stage);
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY,
                      std::min(static_cast<float>(want[4]), m_maxAnisotropy));
      t.backendSampler[4] = want[4];
      ++m_stats.backendStateCalls;
    }
  }

  // Texture of each stage as drawn: none from the first disabled stage on,
  // none for a texture of a lost context.
  std::array<MemTexture*, kMaxTextureStages> stageTextures() const {
    std::array<MemTexture*, kMaxTextureStages> out{};
    for (std::uint32_t s = 0; s < m_stages; ++s) {
      if (m_stageStates[s][u(StageState::ColorOp)] == u(TexOp::Disable)) break;
      MemTexture* t = m_textures[s];
      out[s] = t && t->backendName ? t : nullptr;
    }
    return out;
  }

  ArrayKey arrayKey(const DrawRequest& d,
                    const std::array<MemTexture*, kMaxTextureStages>& textures) const {
    const VertexLayout& l = d.layout;
    ArrayKey key;
    key.stride = d.stride;
    key.position = l.position;
    key.normal = l.normal;
    key.diffuse = l.diffuse;
    for (std::uint32_t s = 0; s < m_stages; ++s) {
      const std::uint32_t set = m_stageStates[s][u(StageState::TexCoordIndex)];
      if (textures[s] && set < l.texCount) key.texCoord[s] = l.tex[set];
    }
    return key;
  }

  // Copies the vertices the draw reads (and its indices) into the stream
  // buffers. False when the draw is too large to stream.
  bool streamDraw(const DrawRequest& d, StreamedDraw& out) {
    const std::size_t first = d.indices ? d.minIndex : d.firstVertex;
    const std::size_t count = d.indices ? std::size_t(d.maxIndex) - d.minIndex + 1
                                        : verticesForPrimitives(d.type, d.primitiveCount);
    const std::size_t bytes = count * d.stride;
    if (bytes > kMaxStreamBytes || d.indexCount * 2u > kMaxStreamBytes) return false;
    const std::size_t offset =
        streamWrite(m_vertexRing, GL_ARRAY_BUFFER, d.vertices + first * d.stride, bytes, d.stride);
    if (offset == SIZE_MAX) return false;
    const auto slot = static_cast<GLint>(offset / d.stride);
    if (d.indices) {
      out.indexOffset =
          streamWrite(m_indexRing, GL_ELEMENT_ARRAY_BUFFER, d.indices, d.indexCount * 2u, 2);
      if (out.indexOffset == SIZE_MAX) return false;
      out.baseVertex = slot - static_cast<GLint>(d.minIndex);
    } else {
      out.baseVertex = slot;
    }
    return true;
  }

  // Writes at the ring's next offset that is a multiple of `align` and
  // returns that offset; starts again at the front when the rest does not
  // hold the data, and grows the ring for data larger than all of it. The
  // ring stays bound to `target`. SIZE_MAX when no buffer could be made.
  std::size_t streamWrite(StreamRing& ring, GLenum target, const void* data, std::size_t bytes,
                          std::size_t align) {
    bindStreamTarget(target, ring.name);
    std::size_t offset = (ring.used + align - 1) / align * align;
    bool wrapped = false;
    if (offset + bytes > ring.capacity) {
      if (bytes > ring.capacity) {
        std::size_t capacity = std::max(ring.capacity, kStreamBytes);
        while (capacity < bytes) capacity *= 2;
        if (!makeRing(ring, target, capacity)) return SIZE_MAX;
      } else {
        wrapped = true;
      }
      offset = 0;
    }
    if (bytes == 0) return offset;
    std::size_t last = segmentOf(ring, offset + bytes - 1);
    if (ring.capacity < kStreamBytes && lapsTooFast(ring, last, wrapped)) {
      // The driver may still read what this write would cover: a larger
      // buffer instead of a wait.
      if (!makeRing(ring, target, std::min(ring.capacity * 2, kStreamBytes))) return SIZE_MAX;
      offset = 0;
      wrapped = false;
      last = segmentOf(ring, bytes - 1);
    }
    enterSegments(ring, last, wrapped);
    std::memcpy(ring.mapped + offset, data, bytes);
    ring.used = offset + bytes;
    return offset;
  }

  static std::size_t segmentOf(const StreamRing& ring, std::size_t position) {
    return std::min(position / (ring.capacity / kStreamSegments), kStreamSegments - 1);
  }

  // Whether moving the write segment forward to `last` (as enterSegments
  // does) would enter a segment left fewer than kLapPresents presents ago.
  // Counted in presents, not by asking the driver, so that how large the
  // buffer grows depends on what is drawn and not on how busy the machine is.
  bool lapsTooFast(const StreamRing& ring, std::size_t last, bool wrapped) const {
    std::size_t steps = (last + kStreamSegments - ring.segment) % kStreamSegments;
    if (wrapped && steps == 0) steps = kStreamSegments;
    for (std::size_t segment = ring.segment; steps > 0; --steps) {
      segment = (segment + 1) % kStreamSegments;
      if (ring.fences[segment] && m_stats.presents < ring.fencePresents[segment] + kLapPresents)
        return true;
    }
    return false;
  }

  // Moves the ring's write segment forward to `last` (through the end and
  // round when `wrapped`): each segment left gets a fence after the draws
  // that read it, and each segment entered first waits for its fence.
  void enterSegments(StreamRing& ring, std::size_t last, bool wrapped) {
    std::size_t steps = (last + kStreamSegments - ring.segment) % kStreamSegments;
    if (wrapped && steps == 0) steps = kStreamSegments;
    for (; steps > 0; --steps) {
      if (ring.fences[ring.segment]) m_gl.deleteSync(ring.fences[ring.segment]);
      ring.fences[ring.segment] = m_gl.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      ring.fencePresents[ring.segment] = m_stats.presents;
      ring.segment = (ring.segment + 1) % kStreamSegments;
      if (GLsync fence = ring.fences[ring.segment]) {
        GLenum r;
        do {
          r = m_gl.clientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000u);
        } while (r == GL_TIMEOUT_EXPIRED);
        m_gl.deleteSync(fence);
        ring.fences[ring.segment] = nullptr;
      }
    }
  }

  // (Re)creates the ring's buffer with immutable storage of `capacity`
  // bytes, mapped for writing for as long as it lives. A buffer replaced
  // here stays alive in the driver for the draws still reading it.
  bool makeRing(StreamRing& ring, GLenum target, std::size_t capacity) {
    freeRing(ring);
    m_gl.genBuffers(1, &ring.name);
    if (!ring.name) return false;
    bindStreamTarget(target, ring.name);
    const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    m_gl.bufferStorage(target, static_cast<GLsizeiptr>(capacity), nullptr, flags);
    ring.mapped = static_cast<std::uint8_t*>(
        m_gl.mapBufferRange(target, 0, static_cast<GLsizeiptr>(capacity), flags));
    if (!ring.mapped) {
      freeRing(ring);
      glGetError();
      return false;
    }
    ring.capacity = capacity;
    return true;
  }

  void freeRing(StreamRing& ring) {
    for (GLsync& fence : ring.fences) {
      if (fence) m_gl.deleteSync(fence);
      fence = nullptr;
    }
    if (ring.name) {
      if (m_boundArrayBuffer == ring.name) m_boundArrayBuffer = ~0u;
      if (m_boundElementBuffer == ring.name) m_boundElementBuffer = ~0u;
      // The next buffer may get the same name: the vertex arrays are sent
      // again for it, not taken for the ones that pointed into this one.
      if (m_arrays.buffer == ring.name) m_arrays.stride = ~0u;
      m_gl.deleteBuffers(1, &ring.name);  // unmaps it
    }
    ring = StreamRing{};
  }

  void bindStreamTarget(GLenum target, GLuint name) {
    if (target == GL_ARRAY_BUFFER)
      bindArrayBuffer(name);
    else
      bindElementBuffer(name);
  }

  void bindArrayBuffer(GLuint name) {
    if (m_boundArrayBuffer == name) return;
    m_boundArrayBuffer = name;
    if (m_gl.bindBuffer) m_gl.bindBuffer(GL_ARRAY_BUFFER, name);
  }

  void bindElementBuffer(GLuint name) {
    if (m_boundElementBuffer == name) return;
    m_boundElementBuffer = name;
    if (m_gl.bindBuffer) m_gl.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
  }

  void activeUnit(std::uint32_t s) {
    if (m_activeUnit == static_cast<int>(s)) return;
    m_activeUnit = static_cast<int>(s);
    m_gl.activeTexture(GL_TEXTURE0 + s);
  }

  void clientUnit(std::uint32_t s) {
    if (m_clientUnit == static_cast<int>(s)) return;
    m_clientUnit = static_cast<int>(s);
    m_gl.clientActiveTexture(GL_TEXTURE0 + s);
  }

  // True when a switch whose last value is `known` (-1: not known) must be
  // sent to take the value `on`; records the new value.
  static bool changes(std::int8_t& known, bool on) {
    if (known == static_cast<std::int8_t>(on)) return false;
    known = static_cast<std::int8_t>(on);
    return true;
  }

  void clientState(GLenum array, std::int8_t& known, bool on) {
    if (!changes(known, on)) return;
    on ? glEnableClientState(array) : glDisableClientState(array);
    ++m_stats.backendStateCalls;
  }

  // Vertex arrays: enables and pointers are sent only when the arrays differ
  // from the last draw's (skinned positions and normals always are sent).
  void applyArrays(const ArrayKey& key, std::uint32_t stride) {
    if (!(key == m_arrays) || key.skinned) {
      m_arrays = key;
      bindArrayBuffer(key.buffer);
      const auto s = static_cast<GLsizei>(stride);
      auto at = [&key](int offset) {
        return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(key.base) +
                                             static_cast<std::uintptr_t>(offset));
      };
      clientState(GL_VERTEX_ARRAY, m_vertexArrayOn, true);
      if (key.skinned)
        glVertexPointer(3, GL_FLOAT, 0, m_skinPositions.data());
      else
        glVertexPointer(3, GL_FLOAT, s, at(key.position));
      clientState(GL_NORMAL_ARRAY, m_normalArrayOn, key.normal >= 0);
      if (key.normal >= 0) {
        if (key.skinned)
          glNormalPointer(GL_FLOAT, 0, m_skinNormals.data());
        else
          glNormalPointer(GL_FLOAT, s, at(key.normal));
      }
      clientState(GL_COLOR_ARRAY, m_colorArrayOn, key.diffuse >= 0);
      if (key.diffuse >= 0) glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, s, at(key.diffuse));
      for (std::uint32_t t = 0; t < m_stages; ++t) {
        const bool on = key.texCoord[t] >= 0;
        if (m_texCoordArrayOn[t] != static_cast<std::int8_t>(on) || on) clientUnit(t);
        clientState(GL_TEXTURE_COORD_ARRAY, m_texCoordArrayOn[t], on);
        if (on) glTexCoordPointer(2, GL_FLOAT, s, at(key.texCoord[t]));
      }
    }
    // Setting a current value makes the driver revalidate its vertex state,
    // so it is set only when it may have changed.
    if (key.normal < 0 && !m_zeroNormalCurrent) {
      glNormal3f(0, 0, 0);
      m_zeroNormalCurrent = true;
    }
    if (key.diffuse < 0 && !m_whiteColorCurrent) {
      glColor4f(1, 1, 1, 1);
      m_whiteColorCurrent = true;
    }
  }

  // Lighting (never for pre-transformed vertices); lit vertices with a
  // diffuse colour take it as the material's, for this draw only.
  void applyLighting(const VertexLayout& l) {
    const bool lit = m_renderStates[u(RenderState::Lighting)] != 0 && !l.pretransformed;
    if (changes(m_lightingOn, lit)) lit ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
    m_colorMaterialOn = lit && l.diffuse >= 0 && m_renderStates[u(RenderState::ColorVertex)];
    if (m_colorMaterialOn) {
      glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
    }
  }

  // Texturing, bindings, samplers and combiners of every stage, each sent
  // only when it changed.
  //
  // A later stage without a texture whose colour operation is on still runs
  // its combiner, as a Direct3D stage does (the glow adds the texture
  // factor on stage 1 this way): fixed-function GL skips a unit that has no
  // texture, so such a stage gets a white stand-in texture.
  void applyStages(const std::array<MemTexture*, kMaxTextureStages>& textures,
                   const ArrayKey& key) {
    bool chainOn = true;
    for (std::uint32_t s = 0; s < m_stages; ++s) {
      MemTexture* t = textures[s];
      chainOn = chainOn && m_stageStates[s][u(StageState::ColorOp)] != u(TexOp::Disable);
      const bool on = t != nullptr || (s > 0 && chainOn);
      if (m_texturingOn[s] != static_cast<std::int8_t>(on)) {
        activeUnit(s);
        changes(m_texturingOn[s], on);
        on ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
        ++m_stats.backendStateCalls;
      }
      if (!on) continue;
      const GLuint name = t ? t->backendName : whiteTexture(s);
      if (m_boundNames[s] != name) {
        activeUnit(s);
        glBindTexture(GL_TEXTURE_2D, name);
        m_boundNames[s] = name;
        ++m_stats.backendStateCalls;
      }
      if (t) applySampler(s, *t);
      if (m_stageDirty[s]) {
        m_stageDirty[s] = false;
        activeUnit(s);
        ++m_stats.backendStateCalls;
        const auto& st = m_stageStates[s];
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        setCombiner(s, false, st[u(StageState::ColorOp)], st[u(StageState::ColorArg1)],
                    st[u(StageState::ColorArg2)]);
        setCombiner(s, true, st[u(StageState::AlphaOp)], st[u(StageState::AlphaArg1)],
                    st[u(StageState::AlphaArg2)]);
        const ColorValue f = unpackColor(m_renderStates[u(RenderState::TextureFactor)]);
        const GLfloat fc[4] = {f.r, f.g, f.b, f.a};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, fc);
      }
      if (key.texCoord[s] < 0 && !m_zeroTexCoord[s]) {
        glMultiTexCoord2f(GL_TEXTURE0 + s, 0.0f, 0.0f);
        m_zeroTexCoord[s] = true;
      }
    }
  }

  // One opaque white texel, made on first use on unit s (and left bound there).
  GLuint whiteTexture(std::uint32_t s) {
    if (m_whiteTexture) return m_whiteTexture;
    activeUnit(s);
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    m_boundNames[s] = m_whiteTexture;
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ++m_stats.backendStateCalls;
    return m_whiteTexture;
  }

  // GL leaves the current values of the arrays a draw read undefined.
  void afterDraw(const ArrayKey& key) {
    if (key.normal >= 0) m_zeroNormalCurrent = false;
    if (key.diffuse >= 0) m_whiteColorCurrent = false;
    for (std::uint32_t s = 0; s < m_stages; ++s)
      if (key.texCoord[s] >= 0) m_zeroTexCoord[s] = false;
    if (m_colorMaterialOn) {
      glDisable(GL_COLOR_MATERIAL);
      m_colorMaterialOn = false;
    }
  }

  // Forgets what the GL state is believed to be, so the next draw sends it.
  void forgetDrawState() {
    m_boundNames.fill(~0u);
    m_stageDirty.fill(true);
    m_texturingOn.fill(-1);
    m_texCoordArrayOn.fill(-1);
    m_zeroTexCoord.fill(false);
    m_vertexArrayOn = m_normalArrayOn = m_colorArrayOn = m_lightingOn = -1;
    m_zeroNormalCurrent = m_whiteColorCurrent = false;
    m_arrays = ArrayKey{};
    m_arrays.stride = ~0u;  // matches no draw
    m_activeUnit = m_clientUnit = -1;
    m_boundArrayBuffer = m_boundElementBuffer = ~0u;
    m_lightsDirty = true;
    m_matrixMode = MatrixMode::Unknown;
  }

  // --- frames shown again -----------------------------------------------------
  // With skipUnchanged every hook above records into m_frame instead of
  // calling GL, from the end of one present to the next; presenting plays the
  // frame to GL and shows it, or, when it is the frame shown, leaves both the
  // back buffer and the window as they are. So the back buffer always holds
  // the picture shown, and a frame drawn again from the same tables with the
  // same entries (textures unchanged: any texture upload or deletion makes
  // the next frame show) draws what the shown one drew.
  //
  // That is the same picture only when the frame does not build on the
  // picture under it (or builds on it to a fixed point, as a translucent
  // layer over its own result eventually does): a frame that repeats is
  // played again and the back buffer (colour, depth and stencil) read before
  // and after, after its 1st, 2nd, 4th, ... repeat; once they match, its
  // repeats are skipped. A window that was exposed, resized or restored, a
  // reset and a texture change make the next frame show; a frame that had
  // to go to GL midway (read back, texture changed, back buffer saved) is drawn straight on
  // and shown, and is not kept.

  // Ends the frame being presented: plays it to GL unless the window keeps
  // showing it (false). Starts recording the next frame.
  bool finishFrame(int drawableWidth, int drawableHeight) {
    const bool damaged = m_windowDamaged.exchange(false) || drawableWidth != m_shownWidth ||
                         drawableHeight != m_shownHeight;
    m_shownWidth = drawableWidth;
    m_shownHeight = drawableHeight;
    bool show = true;
    if (!m_recordingFrame) {
      m_shownValid = false;  // went to GL as drawn, not kept
    } else {
      const bool discarding = rasterizerDiscard();
      const bool same =
          m_shownValid && !m_mustShow && !damaged && !discarding && m_frame == m_shown;
      if (same && m_shownSettled) {
        show = false;
      } else if (same) {
        ++m_repeats;
        if ((m_repeats & (m_repeats - 1)) == 0) {
          PageMemory before(pictureBytes());
          readPicture(before);
          sendFrame();
          m_shownSettled = before.size() > 0 && pictureEquals(before);
        } else {
          sendFrame();
        }
      } else {
        sendFrame();
        std::swap(m_frame, m_shown);
        m_shownValid = !discarding;  // nothing drawn, nothing to keep
        m_shownSettled = false;
        m_repeats = 0;
      }
    }
    m_mustShow = false;
    beginFrameRecord();
    return show;
  }

  void beginFrameRecord() {
    m_frame.clearEntries();
    captureTables(m_frame.start);
    m_recordingFrame = true;
  }

  // Sends the frame recorded so far to GL, starting from the tables it
  // started from; the tables end as they were (as the frame left them). The
  // rest of the frame, if any, goes to GL straight away.
  void sendFrame() {
    if (!m_recordingFrame) return;
    m_recordingFrame = false;
    captureTables(m_tablesAfter);
    restoreTables(m_frame.start);
    m_frame.play(*this);
    restoreTables(m_tablesAfter);
  }

  // A texture's pixels change, or it goes: what the frame recorded so far
  // drew with the old ones, and the frame shown may have used them.
  void textureChanged() {
    if (m_recordingFrame && m_frame.hasEntries()) sendFrame();
    m_mustShow = true;
  }

  // Whether GL drops every primitive (a test that wants no pixels asks GL
  // for that directly): such frames leave no picture to keep.
  bool rasterizerDiscard() const {
    return m_canAskDiscard && glIsEnabled(GL_RASTERIZER_DISCARD) == GL_TRUE;
  }

  // The back buffer's colour, then its depth and stencil, row band by row
  // band (kPictureBand rows each, the last one shorter), as bytes.
  static constexpr GLsizei kPictureBand = 32;

  std::size_t pictureBytes() const {
    return std::size_t(m_params.backBufferWidth) * m_params.backBufferHeight * (m_hasDepth ? 8 : 4);
  }

  // Reads the bands from `firstRow` on into `out`, as many as it holds.
  void readPictureBands(GLsizei firstRow, std::uint8_t* out, std::size_t bytes) {
    const auto w = static_cast<GLsizei>(m_params.backBufferWidth);
    const auto h = static_cast<GLsizei>(m_params.backBufferHeight);
    m_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    const std::size_t perRow = std::size_t(w) * (m_hasDepth ? 8 : 4);
    for (GLsizei y = firstRow; y < h && bytes >= perRow; y += kPictureBand) {
      const GLsizei rows =
          std::min<GLsizei>({kPictureBand, h - y, static_cast<GLsizei>(bytes / perRow)});
      glReadPixels(0, y, w, rows, GL_BGRA, GL_UNSIGNED_BYTE, out);
      out += std::size_t(rows) * w * 4;
      if (m_hasDepth) {
        glReadPixels(0, y, w, rows, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, out);
        out += std::size_t(rows) * w * 4;
      }
      bytes -= std::size_t(rows) * perRow;
    }
    checkErrors("readPicture");
  }

  void readPicture(PageMemory& out) {
    if (out.size() == pictureBytes()) readPictureBands(0, out.data(), out.size());
  }

  // Whether the back buffer holds exactly the picture read into `before`,
  // read band by band.
  bool pictureEquals(const PageMemory& before) {
    const std::size_t perRow = std::size_t(m_params.backBufferWidth) * (m_hasDepth ? 8 : 4);
    PageMemory band(perRow * kPictureBand);
    if (band.size() == 0) return false;
    const auto h = static_cast<GLsizei>(m_params.backBufferHeight);
    std::size_t at = 0;
    for (GLsizei y = 0; y < h; y += kPictureBand) {
      const std::size_t bytes = std::size_t(std::min(kPictureBand, h - y)) * perRow;
      readPictureBands(y, band.data(), bytes);
      if (std::memcmp(band.data(), before.data() + at, bytes) != 0) return false;
      at += bytes;
    }
    return true;
  }

  // The window was shown, exposed, resized or restored: what it shows may be
  // gone. Called by SDL for every event it queues, on the thread queueing it.
  static int SDLCALL watchWindow(void* self, SDL_Event* e) {
    auto* device = static_cast<cGlDevice*>(self);
    if (e->type != SDL_WINDOWEVENT || e->window.windowID != device->m_windowId) return 0;
    switch (e->window.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
        device->m_windowDamaged = true;
        break;
      default:
        break;
    }
    return 0;
  }

  const Light* lightAt(std::uint32_t index) const {
    const auto it = m_lights.find(index);
    return it == m_lights.end() ? nullptr : &it->second;
  }

  Matrix* transformSlot(TransformState state) {
    const std::uint32_t s = u(state);
    if (state == TransformState::View) return &m_view;
    if (state == TransformState::Projection) return &m_projection;
    if (s >= u(TransformState::Texture0) && s < u(TransformState::Texture0) + kMaxTextureStages)
      return &m_textureTransforms[s - u(TransformState::Texture0)];
    if (s >= u(TransformState::World) && s < u(TransformState::World) + kMaxWorldMatrices)
      return &m_world[s - u(TransformState::World)];
    return nullptr;
  }

  void captureTables(DrawTables& t) const {
    t.renderStates = m_renderStates;
    t.stageStates = m_stageStates;
    t.textures = m_textures;
    t.view = m_view;
    t.projection = m_projection;
    t.textureTransforms = m_textureTransforms;
    t.world = m_world;
    t.lights = m_lights;
    t.enabledLights = m_enabledLights;
    t.material = m_material;
    t.viewport = m_viewport;
  }

  // The texture bindings go back as they are, without references: the
  // device's own references stay with the bindings captured after the frame.
  void restoreTables(const DrawTables& t) {
    m_renderStates = t.renderStates;
    m_stageStates = t.stageStates;
    m_textures = t.textures;
    m_view = t.view;
    m_projection = t.projection;
    m_textureTransforms = t.textureTransforms;
    m_world = t.world;
    m_lights = t.lights;
    m_enabledLights = t.enabledLights;
    m_material = t.material;
    m_viewport = t.viewport;
  }

  // FrameRecord::Player: each entry sets its table as the device did, then
  // goes to GL.
  void playRenderState(RenderState state, std::uint32_t value) override {
    m_renderStates[u(state)] = value;
    applyRenderState(state, value);
  }
  void playStageState(std::uint32_t stage, StageState state, std::uint32_t value) override {
    m_stageStates[stage][u(state)] = value;
    applyStageState(stage, state, value);
  }
  void playTexture(std::uint32_t stage, MemTexture* texture) override {
    m_textures[stage] = texture;
    applyTexture(stage, texture);
  }
  void playTransform(TransformState state, const Matrix& matrix) override {
    if (Matrix* slot = transformSlot(state)) *slot = matrix;
    applyTransform(state, matrix);
  }
  void playLight(std::uint32_t index, const Light* light) override {
    putLight(index, light);
    applyLight(index);
  }
  void playLightEnable(std::uint32_t index, bool enable, const Light* light) override {
    putLight(index, light);
    if (enable)
      m_enabledLights.insert(index);
    else
      m_enabledLights.erase(index);
    applyLightEnable(index, enable);
  }
  void playMaterial(const Material& material) override {
    m_material = material;
    applyMaterial();
  }
  void playViewport(const Viewport& viewport) override {
    m_viewport = viewport;
    applyViewport();
  }
  void playClear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                 std::uint32_t argb, float z, std::uint32_t stencil) override {
    doClear(rectCount, rects, flags, argb, z, stencil);
  }
  void playDraw(const DrawRequest& request) override { doDraw(request); }
  void playRestorePicture(std::uint32_t slot) override {
    const SavedPicture& saved = m_savedPictures[slot];
    copyPicture(saved.fbo, m_fbo, saved.width, saved.height);
  }

  void putLight(std::uint32_t index, const Light* light) {
    if (light)
      m_lights[index] = *light;
    else
      m_lights.erase(index);
  }

  SDL_Window* m_window;
  bool m_ownsWindow;
  bool m_ownsVideo;
  SDL_GLContext m_context = nullptr;
  GlFunctions m_gl;
  GLuint m_fbo = 0, m_colorBuffer = 0, m_depthBuffer = 0;
  bool m_hasDepth = true;
  std::array<SavedPicture, kBackBufferSlots> m_savedPictures{};
  std::uint64_t m_pictureGenerations = 0;
  unsigned m_maxTextureSize = kMaxTextureSize;
  unsigned m_stages = kMaxTextureStages;
  float m_maxAnisotropy = 1.0f;
  // What the GL state is believed to be (switches: -1 not known, 0 off, 1 on).
  std::array<GLuint, kMaxTextureStages> m_boundNames{};
  // The stand-in of stages that combine without a texture; lives with the
  // context.
  GLuint m_whiteTexture = 0;
  std::array<bool, kMaxTextureStages> m_stageDirty{};
  std::array<std::int8_t, kMaxTextureStages> m_texturingOn{};
  std::array<std::int8_t, kMaxTextureStages> m_texCoordArrayOn{};
  std::int8_t m_vertexArrayOn = -1, m_normalArrayOn = -1, m_colorArrayOn = -1;
  std::int8_t m_lightingOn = -1;
  bool m_colorMaterialOn = false;  // only during a lit draw
  ArrayKey m_arrays;
  int m_activeUnit = -1, m_clientUnit = -1;
  GLuint m_boundArrayBuffer = ~0u, m_boundElementBuffer = ~0u;
  bool m_lightsDirty = true;
  unsigned m_glLights = 0;
  MatrixMode m_matrixMode = MatrixMode::Unknown;
  // GL's current normal is (0, 0, 0) / current colour is white / current
  // texture coordinates of a stage are (0, 0).
  bool m_zeroNormalCurrent = false, m_whiteColorCurrent = false;
  std::array<bool, kMaxTextureStages> m_zeroTexCoord{};
  // Vertices and indices of each draw are copied into these.
  bool m_streaming = false;
  StreamRing m_vertexRing, m_indexRing;
  std::vector<float> m_skinPositions, m_skinNormals;
  // Frames shown again (see finishFrame).
  bool m_skipUnchanged = false;
  bool m_recordingFrame = false;  // the hooks record into m_frame
  FrameRecord m_frame, m_shown;
  DrawTables m_tablesAfter;
  bool m_shownValid = false;    // m_shown holds the frame the back buffer shows
  bool m_shownSettled = false;  // drawing m_shown again leaves its picture as it is
  unsigned m_repeats = 0;       // frames since m_shown that drew it again
  bool m_mustShow = true;       // a texture changed since the frame shown
  std::atomic<bool> m_windowDamaged{false};
  Uint32 m_windowId = 0;
  int m_shownWidth = 0, m_shownHeight = 0;  // the drawable the frame shown went to
  bool m_canAskDiscard = false;
};

}  // namespace

Result createOpenGlDeviceForSdlWindow(SDL_Window* window, const PresentParams& params,
                                      Device** out) {
  if (!out) return Result::InvalidCall;
  *out = nullptr;
  if (!window) return Result::InvalidCall;
  if (params.backBufferWidth == 0 || params.backBufferHeight == 0 ||
      params.backBufferWidth > kMaxBackBufferSize || params.backBufferHeight > kMaxBackBufferSize)
    return Result::InvalidCall;
  if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return Result::NotAvailable;
  // Keep the GL driver loaded for the rest of the process (until SDL's video
  // subsystem stops): unloading it with the last window would cost a reload
  // for the next device and hide the driver's allocations from leak reports.
  SDL_GL_LoadLibrary(nullptr);
  auto* device = new cGlDevice(params, window, false, false);
  const Result r = device->init();
  if (failed(r)) {
    delete device;
    return r;
  }
  *out = device;
  return Result::Ok;
}

Result createOpenGlDeviceWithOwnWindow(const PresentParams& params, Device** out) {
  if (!out) return Result::InvalidCall;
  *out = nullptr;
  if (params.backBufferWidth == 0 || params.backBufferHeight == 0 ||
      params.backBufferWidth > kMaxBackBufferSize || params.backBufferHeight > kMaxBackBufferSize)
    return Result::InvalidCall;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Result::NotAvailable;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_Window* window = SDL_CreateWindow("device", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        static_cast<int>(params.backBufferWidth),
                                        static_cast<int>(params.backBufferHeight),
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return Result::NotAvailable;
  SDL_GL_LoadLibrary(nullptr);  // kept loaded, as for devices on other windows
  // The video subsystem is left running afterwards: stopping it unloads the GL
  // driver, and a later device would load it again.
  auto* device = new cGlDevice(params, window, true, false);
  const Result r = device->init();
  if (failed(r)) {
    delete device;  // destroys the window
    return r;
  }
  *out = device;
  return Result::Ok;
}

DisplayMode desktopDisplayMode() {
  DisplayMode mode{1024, 768, 0, Format::X8R8G8B8};
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) == 0 && m.w > 0 && m.h > 0) {
      mode.width = static_cast<std::uint32_t>(m.w);
      mode.height = static_cast<std::uint32_t>(m.h);
      mode.refreshRate = static_cast<std::uint32_t>(m.refresh_rate);
    }
  }
  return mode;
}

}  // namespace pf::gfx
