// The OpenGL backend (compatibility profile, fixed-function pipeline).
//
// How it maps the device:
// - The back buffer is a framebuffer object of exactly the presentation size
//   with a 24-bit depth and 8-bit stencil buffer, whatever the window offers.
//   present() blits it to the window (scaled when the window's drawable has
//   another size) and swaps. Screenshots read the framebuffer object.
// - Screen space is y-down with pixel centres on whole coordinates. The GL
//   projection is the caller's projection followed by a fix-up matrix that
//   maps depth 0..1 to GL's -1..1 and shifts by half a pixel, so geometry lands
//   on the same pixels as on a y-down device with that convention. Culling
//   by screen winding is translated to GL's y-up winding.
// - Pre-transformed vertices get a projection that maps screen pixels of the
//   viewport straight to clip space; lighting is off for them.
// - Vertices are drawn from client memory (the resources keep memory copies).
//   Blended (skinned) vertices are transformed on the CPU with the world
//   matrices, then drawn under the view transform.
// - Render states go to GL when they change; texture-stage states and sampler
//   values are applied at the next draw, per texture, only when they differ.
// - Lights are set with the view matrix loaded, so they live in world space.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gfxDeviceBase.h"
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

class cGlDevice final : public DeviceBase {
 public:
  cGlDevice(const PresentParams& params, SDL_Window* window, bool ownsWindow, bool ownsVideo)
      : DeviceBase(params), m_window(window), m_ownsWindow(ownsWindow), m_ownsVideo(ownsVideo) {}

  ~cGlDevice() override {
    if (m_context) {
      makeCurrent();
      detachAllResources();
      destroyFramebuffer();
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
    glGetError();
    const Result r = configure(m_params);
    if (failed(r)) return r;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_FOG);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    applyAllState();
    checkErrors("init");
    return Result::Ok;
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
    const int w = static_cast<int>(m_params.backBufferWidth);
    const int h = static_cast<int>(m_params.backBufferHeight);
    if (dw > 0 && dh > 0) {
      m_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
      m_gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      m_gl.blitFramebuffer(0, 0, w, h, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT,
                           (dw == w && dh == h) ? GL_NEAREST : GL_LINEAR);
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

  Result doClear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                 std::uint32_t argb, float z, std::uint32_t stencil) override {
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
    if (!makeCurrent()) return Result::DeviceLost;
    width = m_params.backBufferWidth;
    height = m_params.backBufferHeight;
    std::vector<std::uint32_t> rows(std::size_t(width) * height);
    m_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    argb.resize(rows.size());
    const bool opaque = m_params.backBufferFormat != Format::A8R8G8B8;
    for (std::uint32_t y = 0; y < height; ++y) {
      const std::uint32_t* src = rows.data() + std::size_t(height - 1 - y) * width;
      std::uint32_t* dst = argb.data() + std::size_t(y) * width;
      for (std::uint32_t x = 0; x < width; ++x) dst[x] = opaque ? (src[x] | 0xFF000000u) : src[x];
    }
    checkErrors("readBackBuffer");
    return Result::Ok;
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

  void onTextureDestroyed(MemTexture& t) override {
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

  void applyStageState(std::uint32_t stage, StageState, std::uint32_t) override {
    if (stage < m_stageDirty.size()) m_stageDirty[stage] = true;
  }

  // The stage's combiner does not depend on the texture bound; setupStages
  // binds it.
  void applyTexture(std::uint32_t, MemTexture*) override {}

  void applyTransform(TransformState state, const Matrix&) override {
    if (state == TransformState::View) m_lightsDirty = true;
    m_matrixMode = MatrixMode::Unknown;
  }

  void applyLight(std::uint32_t) override { m_lightsDirty = true; }
  void applyLightEnable(std::uint32_t, bool) override { m_lightsDirty = true; }

  void applyMaterial() override {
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
    if (!makeCurrent()) return Result::DeviceLost;
    const VertexLayout& l = d.layout;
    const bool skinned = l.weights >= 0 && !l.pretransformed &&
                         m_renderStates[u(RenderState::VertexBlend)] != u(VertexBlend::Disable);
    const std::uint8_t* base = d.vertices;

    if (skinned) skin(d);
    updateLights();
    applyMatrices(l.pretransformed ? MatrixMode::Pretransformed
                  : skinned        ? MatrixMode::Skinned
                                   : MatrixMode::Transformed);

    // Position and normal.
    glEnableClientState(GL_VERTEX_ARRAY);
    if (skinned)
      glVertexPointer(3, GL_FLOAT, 0, m_skinPositions.data());
    else
      glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(d.stride), base + l.position);
    if (l.normal >= 0) {
      m_zeroNormalCurrent = false;  // GL leaves the current normal undefined after the draw
      glEnableClientState(GL_NORMAL_ARRAY);
      if (skinned)
        glNormalPointer(GL_FLOAT, 0, m_skinNormals.data());
      else
        glNormalPointer(GL_FLOAT, static_cast<GLsizei>(d.stride), base + l.normal);
    } else {
      glDisableClientState(GL_NORMAL_ARRAY);
      // Setting a current value makes the driver revalidate its vertex state.
      if (!m_zeroNormalCurrent) glNormal3f(0, 0, 0);
      m_zeroNormalCurrent = true;
    }
    if (l.diffuse >= 0) {
      m_whiteColorCurrent = false;
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(d.stride), base + l.diffuse);
    } else {
      glDisableClientState(GL_COLOR_ARRAY);
      if (!m_whiteColorCurrent) glColor4f(1, 1, 1, 1);
      m_whiteColorCurrent = true;
    }

    // Lighting (never for pre-transformed vertices).
    const bool lit = m_renderStates[u(RenderState::Lighting)] != 0 && !l.pretransformed;
    if (lit) {
      glEnable(GL_LIGHTING);
      if (l.diffuse >= 0 && m_renderStates[u(RenderState::ColorVertex)]) {
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
      } else {
        glDisable(GL_COLOR_MATERIAL);
      }
    } else {
      glDisable(GL_LIGHTING);
      glDisable(GL_COLOR_MATERIAL);
    }

    setupStages(d);

    const unsigned count = verticesForPrimitives(d.type, d.primitiveCount);
    if (d.indices && m_gl.drawRangeElements)
      m_gl.drawRangeElements(glPrimitive(d.type), d.minIndex, d.maxIndex,
                             static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, d.indices);
    else if (d.indices)
      glDrawElements(glPrimitive(d.type), static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                     d.indices);
    else
      glDrawArrays(glPrimitive(d.type), static_cast<GLint>(d.firstVertex),
                   static_cast<GLsizei>(count));
    if (lit) glDisable(GL_COLOR_MATERIAL);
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

  void destroyFramebuffer() {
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
    SDL_GL_SetSwapInterval(p.interval == PresentInterval::Immediate ? 0 : 1);
    m_boundNames.fill(~0u);
    m_stageDirty.fill(true);
    m_lightsDirty = true;
    m_matrixMode = MatrixMode::Unknown;
    m_glLights = 0;
    glGetError();
    return Result::Ok;
  }

  void bindForUpload(const MemTexture& t) {
    m_gl.activeTexture(GL_TEXTURE0);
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

  Matrix projectionFix() const {
    Matrix f;
    f.m[2][2] = 2.0f;
    f.m[3][0] = 1.0f / static_cast<float>(m_viewport.width);
    f.m[3][1] = -1.0f / static_cast<float>(m_viewport.height);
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
    p.m[3][1] = 1.0f + (2.0f * static_cast<float>(m_viewport.y) - 1.0f) / vh;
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
        glTexParameteri(GL_TEXTURE_2D, names[i], static_cast<GLint>(want[i]));
        t.backendSampler[i] = want[i];
        ++m_stats.backendStateCalls;
      }
    }
    if (t.backendSampler[4] != want[4] && m_maxAnisotropy > 1.0f) {
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY,
                      std::min(static_cast<float>(want[4]), m_maxAnisotropy));
      t.backendSampler[4] = want[4];
      ++m_stats.backendStateCalls;
    }
  }

  void setupStages(const DrawRequest& d) {
    const VertexLayout& l = d.layout;
    bool enabled = true;
    for (std::uint32_t s = 0; s < m_stages; ++s) {
      const auto& st = m_stageStates[s];
      enabled = enabled && st[u(StageState::ColorOp)] != u(TexOp::Disable);
      MemTexture* t = enabled ? m_textures[s] : nullptr;
      if (t && !t->backendName) t = nullptr;  // texture of a lost context
      m_gl.activeTexture(GL_TEXTURE0 + s);
      m_gl.clientActiveTexture(GL_TEXTURE0 + s);
      if (!t) {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        continue;
      }
      glEnable(GL_TEXTURE_2D);
      if (m_boundNames[s] != t->backendName) {
        glBindTexture(GL_TEXTURE_2D, t->backendName);
        m_boundNames[s] = t->backendName;
        ++m_stats.backendStateCalls;
      }
      applySampler(s, *t);
      if (m_stageDirty[s]) {
        m_stageDirty[s] = false;
        ++m_stats.backendStateCalls;
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        setCombiner(s, false, st[u(StageState::ColorOp)], st[u(StageState::ColorArg1)],
                    st[u(StageState::ColorArg2)]);
        setCombiner(s, true, st[u(StageState::AlphaOp)], st[u(StageState::AlphaArg1)],
                    st[u(StageState::AlphaArg2)]);
        const ColorValue f = unpackColor(m_renderStates[u(RenderState::TextureFactor)]);
        const GLfloat fc[4] = {f.r, f.g, f.b, f.a};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, fc);
      }
      const std::uint32_t set = st[u(StageState::TexCoordIndex)];
      if (set < l.texCount) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(d.stride), d.vertices + l.tex[set]);
      } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glMultiTexCoord2f(GL_TEXTURE0 + s, 0.0f, 0.0f);
      }
    }
    m_gl.activeTexture(GL_TEXTURE0);
    m_gl.clientActiveTexture(GL_TEXTURE0);
  }

  SDL_Window* m_window;
  bool m_ownsWindow;
  bool m_ownsVideo;
  SDL_GLContext m_context = nullptr;
  GlFunctions m_gl;
  GLuint m_fbo = 0, m_colorBuffer = 0, m_depthBuffer = 0;
  bool m_hasDepth = true;
  unsigned m_maxTextureSize = kMaxTextureSize;
  unsigned m_stages = kMaxTextureStages;
  float m_maxAnisotropy = 1.0f;
  std::array<GLuint, kMaxTextureStages> m_boundNames{};
  std::array<bool, kMaxTextureStages> m_stageDirty{};
  bool m_lightsDirty = true;
  unsigned m_glLights = 0;
  MatrixMode m_matrixMode = MatrixMode::Unknown;
  // GL's current normal is (0, 0, 0) / current colour is white.
  bool m_zeroNormalCurrent = false, m_whiteColorCurrent = false;
  std::vector<float> m_skinPositions, m_skinNormals;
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
