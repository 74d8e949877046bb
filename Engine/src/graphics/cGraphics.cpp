// How the logical screen works: the settings give the logical size (800 x 600
// by default). In a window the back buffer and the client area have exactly
// that size. In fullscreen the back buffer covers the desktop; the logical
// height (landscape) or width (portrait) is kept and the other side widened to
// the desktop's aspect, so display scale = desktop height / logical height.
// Separately, the largest 4:3 rectangle that fits the desktop (the "fitted"
// rectangle) with its centring offsets gives the screen transform and the
// black border bars beside (or above and below) it, for the engine's own
// quads and meshes.
//
// The pointer: presenting scales the back buffer into whatever client area
// the window really has (the user or the window manager may have resized
// it, or kept a fullscreen window at its old size), aspect kept and centred
// (pf::gfx::fitPicture); screenToView is exactly the inverse of that, and the
// back buffer spans the logical screen.
//
// The placed picture (setPictureSize): a screen drawn at a fixed size gets
// the largest rectangle of its aspect on the back buffer, centred
// (fitPicture again); the 2D renderer draws into that rectangle alone and
// keeps the rest black, and the pointer is given in the picture's units.
// Without one the picture is the whole logical screen.
//
// Frames are presented lazily: endFrame draws and leaves the frame pending,
// the next beginFrame (or an explicit present) shows it. A lost device is
// reset there; a pending display-mode change is carried out there too.
#include "graphics/cGraphics.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "Engine/EngineErrors.h"
#include "Engine/ImageDecoders.h"
#include "Engine/ImagePrefetch.h"
#include "Engine/LoadProfiler.h"
#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Engine/iConstants.h"
#include "Engine/iLogic.h"
#include "Engine/iSettings.h"
#include "Engine/iTime.h"
#include "Platform/device/gfxMath.h"
#include "Platform/device/gfxTextureLoad.h"
#include "Platform/pfWindow.h"

namespace Engine {

using namespace pf::gfx;

namespace {

// Light configurations and lights per configuration accepted from the
// constants; larger counts are cut to these.
constexpr int kMaxLightConfigs = 64;
constexpr unsigned long kMaxLightsPerConfig = kMaxLightIndex + 1;
// The engine's quad vertex: x, y, z, colour, u, v.
constexpr std::uint32_t kQuadVertexFormat = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;
// Three position floats (12 bytes), one packed colour (4) and two texture coordinates (8) make 24.
// The assertion below stops the build if QuadVertex stops matching, since this number serves as
// the stream stride for the raw vertex memory.
constexpr unsigned kQuadVertexSize = 24;
// While the device is lost: how long one frame waits for the window (a
// restore wakes it early), and how long a failed reset waits before the next.
constexpr std::uint32_t kLostDeviceWaitMs = 10;
constexpr std::uint32_t kResetRetryWaitMs = 100;
// Longest vertex-shader token stream searched for its end token.
constexpr std::size_t kMaxShaderTokens = 1u << 16;
constexpr std::uint32_t kShaderEndToken = 0x0000FFFFu;

static_assert(sizeof(QuadVertex) == kQuadVertexSize);

std::uint32_t u32(auto e) { return static_cast<std::uint32_t>(e); }

// Maps the raw picture's pixel layout to the device's. A value without a case of its own is
// treated as 32-bit A8R8G8B8.
Format rawFormat(eRawFormat format) {
  switch (format) {
    case eRawFormat::R5G6B5:
      return Format::R5G6B5;
    case eRawFormat::A4R4G4B4:
      return Format::A4R4G4B4;
    case eRawFormat::A1R5G5B5:
      return Format::A1R5G5B5;
    default:
      return Format::A8R8G8B8;
  }
}

}  // namespace

// --- construction ------------------------------------------------------------

cGraphics::cGraphics(const EngineStartupRecord* record)
    : m_placement(record ? record->window : nullptr) {
  // Both sides are held to at least 1, because the fitted rectangle, the scales and the fullscreen
  // aspect are computed from them and a desktop reported as empty would lead to divisions by zero.
  const pf::Rect desktop = pf::getDesktopRect();
  m_desktopMode.width = static_cast<std::uint32_t>(std::max(1, desktop.right - desktop.left));
  m_desktopMode.height = static_cast<std::uint32_t>(std::max(1, desktop.bottom - desktop.top));

  const float w = static_cast<float>(m_desktopMode.width);
  const float h = static_cast<float>(m_desktopMode.height);
  // On a 1920 x 1080 desktop the width is min(1920, 1440) = 1440 and the height min(1080, 1440) =
  // 1080, so offsetX is 240 and offsetY 0. On a 1080 x 1920 desktop the result is 1080 x 810 with
  // offsetY 555.
  m_fittedWidth = static_cast<int>(std::min(w, static_cast<float>(static_cast<int>(h * 4 / 3))));
  m_fittedHeight = static_cast<int>(std::min(h, static_cast<float>(static_cast<int>(w * 0.75f))));
  // These scales still use the default logical size. configurePresentation works them out again
  // once the settings have been read.
  m_scaleX = static_cast<float>(m_fittedWidth) / static_cast<float>(m_width);
  m_scaleY = static_cast<float>(m_fittedHeight) / static_cast<float>(m_height);
  m_offsetX = (w - static_cast<float>(m_fittedWidth)) * 0.5f;
  m_offsetY = (h - static_cast<float>(m_fittedHeight)) * 0.5f;

  // The device comes first here: it is what answers which depth formats exist.
  PresentParams probe;
  // The probe size is provisional; the reset further down applies the real presentation
  // parameters.
  probe.backBufferWidth = static_cast<std::uint32_t>(m_width);
  probe.backBufferHeight = static_cast<std::uint32_t>(m_height);
  // Without a window, or with the headless backend, no OpenGL device is tried and the recording
  // device below takes its place. m_drawsPixels becomes true just on the OpenGL path.
  if (m_placement.window() && pf::activeBackend() != pf::Backend::Headless) {
    const Result r = createOpenGlDevice(m_placement.window(), probe, &m_device);
    if (succeeded(r) && m_device) {
      m_drawsPixels = true;
    } else {
      debugPrint("(WW) cGraphics: no OpenGL device (%s); drawing is recorded only.",
                 getDirect3DErrorName(static_cast<std::int32_t>(r)).c_str());
    }
  }
  if (!m_device) m_device = createRecordingDevice(probe);
  if (!m_device) throw cError("Can't create Direct3D.");

  // An exception leaving a constructor means the destructor does not run, so the device has to be
  // deleted here before the error goes on to the caller.
  try {
    // The desktop's depth format is chosen once and kept, because each fullscreen configuration
    // reuses it. It must be set before configurePresentation, which reads it.
    m_desktopDepthFormat = m_depthFormat = chooseDepthFormat();
    configurePresentation();
    m_placement.show();
    if (failed(m_device->reset(m_presentParams))) throw cError("Can't create Direct3D.");
  } catch (...) {
    delete m_device;
    m_device = nullptr;
    throw;
  }

  // This needs a working device and has to follow the reset, as the buffers it makes in the
  // default pool belong to the device in its final mode.
  reserveSprites(m_reservedSprites);
  const ColorValue white{1, 1, 1, 1};
  m_defaultMaterial.diffuse = m_defaultMaterial.ambient = m_defaultMaterial.specular =
      m_defaultMaterial.emissive = white;
  m_defaultMaterial.power = 7.0f;
  // Depth is cleared to 0, not 1, because meshes are drawn with the Greater depth test: larger z
  // wins, so 0 is the value that lets anything in front of it through.
  m_device->clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFF000000u, 0.0f, 0);
  applyDeviceState();
  createOverlayFont();
}

// Writes the current mode and sprite reserve back to the settings, then takes things down in
// dependency order: the buffers and the font were made by the device, so they have to go before it
// is deleted.
cGraphics::~cGraphics() {
  if (iSettings* settings = iSettings::getInstance()) {
    settings->setBool("graphics", "fullscreen", &m_fullscreen);
    const unsigned reserved = static_cast<unsigned>(m_reservedSprites);
    settings->setUInt("graphics", "reserve_sprite_count", &reserved);
  }
  // Pictures decoded ahead for textures of this device are of no use now.
  dropPrefetchedImageData();
  releaseFrameResources();
  delete m_device;
  m_device = nullptr;
}

// Takes the first supported format of the two, preferring 24-bit depth with 8-bit stencil. Both
// carry stencil bits, and having neither is an error. Windowed configurations ask again, so the
// exception can also come out of a later resetDevice.
DepthFormat cGraphics::chooseDepthFormat() const {
  for (DepthFormat f : {DepthFormat::D24S8, DepthFormat::D15S1})
    if (m_device->isDepthFormatSupported(f)) return f;
  throw cError("Default video card dosn't support stensil buffer.");
}

// --- settings, constants and lights -------------------------------------------

void cGraphics::readGraphicsConfig() {
  // configurePresentation calls this each time, so edited settings take effect at the next device
  // reset. It has to run before any size is used there.
  if (iSettings* settings = iSettings::getInstance()) {
    settings->getInt("graphics", "width", &m_width);
    settings->getInt("graphics", "height", &m_height);
    settings->getBool("graphics", "fullscreen", &m_fullscreen);
    unsigned reserved = static_cast<unsigned>(m_reservedSprites);
    if (settings->getUInt("graphics", "reserve_sprite_count", &reserved))
      m_reservedSprites = static_cast<int>(std::min(reserved, 1u << 16));
  }
  // A size the device cannot draw falls back to the default.
  if (m_width <= 0 || m_height <= 0 || m_width > static_cast<int>(kMaxBackBufferSize) ||
      m_height > static_cast<int>(kMaxBackBufferSize)) {
    // One bad side replaces both, so a valid width is never combined with a default height and the
    // aspect stays that of the default size.
    debugPrint("(WW) cGraphics: bad graphics size %dx%d, using %dx%d.", m_width, m_height,
               kDefaultWidth, kDefaultHeight);
    m_width = kDefaultWidth;
    m_height = kDefaultHeight;
  }
  if (iConstants* constants = iConstants::getInstance()) {
    // The colour is a scratch value: the member is assigned just when the constant was found, so a
    // missing constant leaves the colour as it was.
    DXColor color;
    if (constants->getColor("graphics", "sys_font_color", &color)) m_sysFontColor = color.toARGB();
    constants->getBool("graphics", "show_triangles", &m_showTriangles, false);
    constants->getBool("graphics", "show_fps", &m_showFps, false);
    constants->getBool("graphics", "show_cursor_pos", &m_showCursorPos, false);
    if (constants->getColor("graphics", "back_color", &color)) m_backColor = color.toARGB();
  }
  readLightConfigs();
}

// Reads the groups "lights0", "lights1" and so on, each with its ambient colour and its
// "light_0_", "light_1_" entries. Without constants the count stays 0, the list is emptied and the
// loop that uses the pointer does not run.
void cGraphics::readLightConfigs() {
  iConstants* constants = iConstants::getInstance();
  int count = 0;
  if (constants) constants->getInt("lightConfig", "count", &count, 0);
  count = std::clamp(count, 0, kMaxLightConfigs);
  m_lightConfigs.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string g = "lights" + std::to_string(i);
    LightConfig& config = m_lightConfigs[static_cast<std::size_t>(i)];
    unsigned long lights = 0;
    constants->getULong(g, "count", &lights, 0);
    // The cut keeps each light's position in the list a valid device light index, since
    // setMeshLighting passes that position straight to setLight.
    lights = std::min(lights, kMaxLightsPerConfig);
    constants->getColor(g, "ambient", &config.ambient);
    config.lights.resize(lights);
    for (unsigned long j = 0; j < lights; ++j) {
      const std::string p = "light_" + std::to_string(j) + "_";
      Light& light = config.lights[j];
      unsigned long type = 0;
      constants->getULong(g, p + "type", &type, 0);
      light.type = static_cast<LightType>(type);
      // Starts from the colour the light already holds and writes it back just when the constant
      // exists, so a missing entry changes nothing.
      auto color = [&](const char* name, ColorValue& out) {
        DXColor c(out.r, out.g, out.b, out.a);
        if (constants->getColor(g, p + name, &c)) out = ColorValue{c.r, c.g, c.b, c.a};
      };
      color("diffuse", light.diffuse);
      color("specular", light.specular);
      color("ambient", light.ambient);
      constants->getVector3(g, p + "position", light.position.x, light.position.y,
                            light.position.z);
      constants->getVector3(g, p + "direction", light.direction.x, light.direction.y,
                            light.direction.z);
      constants->getFloat(g, p + "range", &light.range, 0);
      constants->getFloat(g, p + "falloff", &light.falloff, 0);
      constants->getFloat(g, p + "attenuation0", &light.attenuation0, 0);
      constants->getFloat(g, p + "attenuation1", &light.attenuation1, 0);
      constants->getFloat(g, p + "attenuation2", &light.attenuation2, 0);
      constants->getFloat(g, p + "theta", &light.theta, 0);
      constants->getFloat(g, p + "phi", &light.phi, 0);
      // Directions are given with y up; the device's y grows downwards.
      Vector3& d = light.direction;
      // The flipped direction is then scaled to length 1. A given (0, 3, 4) becomes (0, -3, 4),
      // has squared length 25, is multiplied by about 0.2 and ends near (0, -0.6, 0.8).
      d.y = -d.y;
      const float inv = fastInvSqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      d.x *= inv;
      d.y *= inv;
      d.z *= inv;
    }
  }
}

// --- presentation ---------------------------------------------------------------

void cGraphics::configurePresentation() {
  // Fills m_presentParams and all sizes that depend on the mode, but does not touch the device:
  // the caller has to pass the parameters to reset and then call applyDeviceState. The configured
  // size has to be read first because the steps below derive from it.
  readGraphicsConfig();
  // A window larger than the desktop allows turns into fullscreen. The choice is stored in the
  // settings too, otherwise the next readGraphicsConfig would bring the windowed value back.
  if (!m_fullscreen && !windowFitsDesktop()) {
    m_fullscreen = true;
    if (iSettings* settings = iSettings::getInstance())
      settings->setBool("graphics", "fullscreen", &m_fullscreen);
  }
  // The scales and the text rectangle use the configured size, before fullscreen widens it below.
  // With 800 x 600 on 1920 x 1080 both scales are 1.8 (1440 / 800 and 1080 / 600); computed after
  // the widening, the horizontal one would come out smaller.
  m_scaleX = static_cast<float>(m_fittedWidth) / static_cast<float>(m_width);
  m_scaleY = static_cast<float>(m_fittedHeight) / static_cast<float>(m_height);
  m_textRect = Rect{0, 0, m_width, m_height};
  m_displayScale = 1.0f;

  PresentParams& p = m_presentParams;
  p = PresentParams{};
  if (m_fullscreen) {
    const float w = static_cast<float>(m_desktopMode.width);
    const float h = static_cast<float>(m_desktopMode.height);
    // For a logical 800 x 600: on 1920 x 1080 the scale is 1080 / 600 = 1.8 and the width becomes
    // 1066 (1066.67 cut down). On 1080 x 1920 the scale is 1080 / 800 = 1.35 and the height
    // becomes 1422.
    if (w < h) {
      m_displayScale = w / static_cast<float>(m_width);
      m_height = static_cast<int>(h / m_displayScale);
    } else {
      m_displayScale = h / static_cast<float>(m_height);
      m_width = static_cast<int>(w / m_displayScale);
    }
    m_placement.placeFullscreen(static_cast<int>(m_desktopMode.width),
                                static_cast<int>(m_desktopMode.height));
    p.backBufferWidth = m_desktopMode.width;
    p.backBufferHeight = m_desktopMode.height;
    p.backBufferFormat = m_desktopMode.format;
    p.windowed = false;
    p.autoDepthStencilFormat = m_depthFormat = m_desktopDepthFormat;
    // In step with the display in fullscreen too: no torn frames, and no
    // frames drawn that the display never shows.
    p.interval = PresentInterval::Default;
  } else {
    m_depthFormat = chooseDepthFormat();
    m_placement.placeCentred(m_width, m_height);
    p.backBufferWidth = static_cast<std::uint32_t>(m_width);
    p.backBufferHeight = static_cast<std::uint32_t>(m_height);
    p.backBufferFormat = m_desktopMode.format;
    p.windowed = true;
    p.autoDepthStencilFormat = m_depthFormat;
    p.interval = PresentInterval::Default;
  }
  p.enableAutoDepthStencil = true;
  // A frame that draws the picture shown again costs no drawing.
  p.skipUnchanged = true;
}

bool cGraphics::windowFitsDesktop() const { return m_placement.fits(m_width, m_height); }

// In fullscreen this differs from the logical width: 1920 back-buffer pixels may stand for 1066
// logical units. Code that mixes the two has to convert, as screenToView and viewToScreen do.
int cGraphics::getBackBufferWidth() const {
  return m_fullscreen ? static_cast<int>(m_desktopMode.width) : m_width;
}

int cGraphics::getBackBufferHeight() const {
  return m_fullscreen ? static_cast<int>(m_desktopMode.height) : m_height;
}

// --- device state ----------------------------------------------------------------

void cGraphics::setRenderState(RenderState state, std::uint32_t value) {
  // Asks the device for its current value and sets the state just when it differs, so callers can
  // set whole groups of states freely. No copy is kept here that could go stale after a reset.
  if (m_device->getRenderState(state) != value) m_device->setRenderState(state, value);
}

void cGraphics::setStageState(StageState state, std::uint32_t value) {
  // Works like setRenderState, but for texture stage 0 alone.
  if (m_device->getTextureStageState(0, state) != value)
    m_device->setTextureStageState(0, state, value);
}

// Puts the device into the state the 2D quads expect: blended, unlit, not culled and without
// depth. Both places that reset the device call it afterwards. restoreAfterMesh returns to this
// state after a mesh, so a change here may be needed there as well.
void cGraphics::applyDeviceState() {
  setRenderState(RenderState::AlphaBlendEnable, 1);
  setRenderState(RenderState::AlphaTestEnable, 1);
  setRenderState(RenderState::SrcBlend, u32(Blend::SrcAlpha));
  setRenderState(RenderState::DestBlend, u32(Blend::InvSrcAlpha));
  // Together with the reference value 0 below, this drops pixels whose alpha is exactly 0;
  // anything above it is blended.
  setRenderState(RenderState::AlphaFunc, u32(Cmp::Greater));
  setRenderState(RenderState::BlendOp, u32(BlendOp::Add));
  setRenderState(RenderState::AlphaRef, 0);
  setRenderState(RenderState::Lighting, 0);
  setRenderState(RenderState::CullMode, u32(Cull::None));
  setRenderState(RenderState::ZEnable, 0);
  setRenderState(RenderState::ZWriteEnable, 0);

  // Colour and alpha are the vertex value times the texel, so a vertex alpha of 0.5 over a texel
  // alpha of 0.5 gives 0.25. White vertices leave the texture unchanged.
  setStageState(StageState::AlphaOp, u32(TexOp::Modulate));
  setStageState(StageState::AlphaArg1, TA_DIFFUSE);
  setStageState(StageState::AlphaArg2, TA_TEXTURE);
  setStageState(StageState::ColorOp, u32(TexOp::Modulate));
  setStageState(StageState::ColorArg1, TA_DIFFUSE);
  setStageState(StageState::ColorArg2, TA_TEXTURE);
  setStageState(StageState::TexCoordIndex, 0);
  setStageState(StageState::AddressU, u32(Address::Clamp));
  setStageState(StageState::AddressV, u32(Address::Clamp));

  // Top and bottom are passed so that y grows downwards: logical (0, 0) is the top left corner of
  // the back buffer and (width, height) the bottom right. It uses the size after fullscreen
  // widening, so configurePresentation has to come first.
  m_projection =
      matrixOrthoOffCenterLH(0.0f, static_cast<float>(m_width), static_cast<float>(m_height), 0.0f,
                             kProjectionNear, kProjectionFar);
  if (m_fullscreen) {
    // Scaling comes first and the offset second, so the offset stays in display pixels. With scale
    // 1.8 and offsetX 240, the point (0, 0) goes to (240, 0) and (800, 600) to (1680, 1080).
    m_screenTransform = matrixMultiply(matrixScaling(m_scaleX, m_scaleY, 1.0f),
                                       matrixTranslation(m_offsetX, m_offsetY, 0.0f));
    // The bars depend on the desktop size alone, so an existing buffer is kept.
    // releaseFrameResources clears the pointer, which makes them be built again after a reset.
    if (!m_borderBuffer) buildBorderBars();
  } else {
    m_screenTransform = Matrix::identity();
  }
  m_view = Matrix::identity();
  m_device->setMaterial(m_defaultMaterial);
  m_device->setTransform(TransformState::Projection, m_projection);
  m_device->setTransform(TransformState::View, m_view);
  m_device->setTransform(TransformState::World, m_view);
  // The world matrix is identity here, so view times projection is the whole transform. In
  // transposed form each row yields one output coordinate as a dot product with the vertex.
  m_shaderTransform = matrixTranspose(matrixMultiply(m_view, m_projection));
}

// Builds two black rectangles of two triangles each, 12 vertices in all, in display pixels. If no
// buffer can be made the pointer stays null and drawBorderBars draws nothing.
void cGraphics::buildBorderBars() {
  Result r = m_device->createVertexBuffer(12 * kQuadVertexSize, USAGE_WRITEONLY | USAGE_DYNAMIC,
                                          kQuadVertexFormat, Pool::Default, &m_borderBuffer);
  if (failed(r))
    r = m_device->createVertexBuffer(12 * kQuadVertexSize, USAGE_WRITEONLY | USAGE_DYNAMIC,
                                     kQuadVertexFormat, Pool::Managed, &m_borderBuffer);
  if (failed(r) || !m_borderBuffer) return;
  void* data = nullptr;
  if (failed(m_borderBuffer->lock(0, 0, &data, 0)) || !data) return;
  auto* v = static_cast<QuadVertex*>(data);
  const float W = static_cast<float>(m_desktopMode.width);
  const float H = static_cast<float>(m_desktopMode.height);
  auto bar = [](QuadVertex* out, float x0, float y0, float x1, float y1) {
    const QuadVertex tl{x0, y0, 0, 0xFF000000u, 0, 0}, tr{x1, y0, 0, 0xFF000000u, 0, 0},
        br{x1, y1, 0, 0xFF000000u, 0, 0}, bl{x0, y1, 0, 0xFF000000u, 0, 0};
    out[0] = tl;
    out[1] = tr;
    out[2] = br;
    out[3] = tl;
    out[4] = br;
    out[5] = bl;
  };
  // On 1920 x 1080 the bars cover x 0 to 240 and 1680 to 1920. On 1080 x 1920 they cover y 0 to
  // 555 and 1365 to 1920. A desktop of exactly 4:3 takes the second branch with offset 0, giving
  // bars of no height.
  if (m_offsetX > 0) {
    bar(v, 0, 0, m_offsetX, H);
    bar(v + 6, static_cast<float>(m_fittedWidth) + m_offsetX, 0, W, H);
  } else {
    bar(v, 0, 0, W, m_offsetY);
    bar(v + 6, 0, static_cast<float>(m_fittedHeight) + m_offsetY, W, H);
  }
  m_borderBuffer->unlock();
}

void cGraphics::drawBorderBars() {
  if (!m_fullscreen || !m_borderBuffer) return;
  // The bars are in display pixels: drawn under a projection over the back
  // buffer, then the logical projection comes back.
  const Matrix display = matrixOrthoOffCenterLH(0.0f, static_cast<float>(m_desktopMode.width),
                                                static_cast<float>(m_desktopMode.height), 0.0f,
                                                kProjectionNear, kProjectionFar);
  // These transform and stream changes are undone at the end of the method, so the overlay drawn
  // next finds the logical projection again.
  m_device->setTransform(TransformState::Projection, display);
  m_device->setTexture(0, nullptr);
  m_device->setVertexShader(kQuadVertexFormat);
  m_device->setStreamSource(0, m_borderBuffer, kQuadVertexSize);
  m_device->drawPrimitive(PrimitiveType::TriangleList, 0, 4);
  m_device->setStreamSource(0, nullptr, 0);
  m_device->setTransform(TransformState::Projection, m_projection);
}

// Switches from quad state to mesh state; restoreAfterMesh is the counterpart and has to follow
// before quads are drawn again. An index past the configured lights is not an error: the mesh is
// then drawn unlit.
void cGraphics::setMeshLighting(unsigned config, bool lighting) {
  setRenderState(RenderState::CullMode, u32(Cull::CounterClockwise));
  setRenderState(RenderState::ZEnable, 1);
  setRenderState(RenderState::ZWriteEnable, 1);
  // Greater belongs with the depth clear to 0 in endFrame: a pixel is kept when its z is larger
  // than what is stored. Changing one without the other would hide the meshes.
  setRenderState(RenderState::ZFunc, u32(Cmp::Greater));
  if (lighting && config < m_lightConfigs.size()) {
    const LightConfig& c = m_lightConfigs[config];
    setRenderState(RenderState::Ambient, c.ambient.toABGR());
    setRenderState(RenderState::Lighting, 1);
    for (std::size_t k = 0; k < c.lights.size(); ++k) {
      m_device->setLight(static_cast<std::uint32_t>(k), c.lights[k]);
      m_device->lightEnable(static_cast<std::uint32_t>(k), true);
    }
  } else {
    setRenderState(RenderState::Lighting, 0);
  }
}

// Brings back the quad state of applyDeviceState for what a mesh changes: material, world
// transform, lighting, culling and depth. ZFunc is left as it is, since it has no effect while
// ZEnable is 0. The quad vertex format is selected again too.
void cGraphics::restoreAfterMesh() {
  setStageState(StageState::MagFilter, u32(Filter::Point));
  m_device->setMaterial(m_defaultMaterial);
  m_device->setTransform(TransformState::World, m_view);
  setRenderState(RenderState::Lighting, 0);
  setRenderState(RenderState::CullMode, u32(Cull::None));
  setRenderState(RenderState::ZEnable, 0);
  setRenderState(RenderState::ZWriteEnable, 0);
  m_device->setVertexShader(kQuadVertexFormat);
}

void cGraphics::setFillMode(bool wireframe) {
  setRenderState(RenderState::FillMode, u32(wireframe ? Fill::Wireframe : Fill::Solid));
  m_wireframe = wireframe;
}

int cGraphics::reserveSprites(int count) {
  if (count < 0) count = 0;
  // The count as asked for is remembered, not the capped one below, because resetDevice passes it
  // in again to rebuild the buffers and the destructor saves it.
  m_reservedSprites = count;
  // The open frame's quads live in the buffers about to go.
  const bool reopen = m_batcher.isOpen();
  if (reopen) closeBatches();
  if (m_vertexBuffer) m_vertexBuffer->release();
  if (m_indexBuffer) m_indexBuffer->release();
  m_vertexBuffer = nullptr;
  m_indexBuffer = nullptr;
  // A count of 0 means no shared buffers. An open batch is still reopened, so the caller's frame
  // goes on either way.
  if (count == 0 || !m_device) {
    if (reopen) openBatches();
    return count;
  }
  // 16384 quads of 4 vertices make 65536 vertices, numbered 0 to 65535, which is all a 16-bit
  // index can address. Each quad takes 6 indices for its two triangles.
  const unsigned quads = static_cast<unsigned>(std::min(count, 16384));
  createVertexBuffer(quads * 4, kQuadVertexSize, kQuadVertexFormat, &m_vertexBuffer, Pool::Default);
  createIndexBuffer(quads * 6, &m_indexBuffer, Pool::Default);
  if (reopen) openBatches();
  return count;
}

// --- overlay --------------------------------------------------------------------

void cGraphics::createOverlayFont() {
  // Does nothing when a font exists, so it may be called again after each reset. A failure is
  // tolerated: the pointer stays null and drawOverlay leaves the text out.
  if (m_font || !m_device) return;
  if (failed(OverlayFont::create(*m_device, kOverlayLineHeight, &m_font))) m_font = nullptr;
}

// Lines gather here during the frame until drawOverlay draws them all and empties the text.
void cGraphics::addDebugText(const std::wstring& text) {
  m_debugText += text;
  m_debugText += L'\n';
}

void cGraphics::drawOverlay() {
  std::wostringstream out;
  if (m_showFps) {
    out << L"FPS: " << m_fps << L"\n";
    const iLogic* logic = iLogic::getInstance();
    out << L"PPS: " << (logic ? logic->getTicksPerSecond() : 0.0f) << L"\n";
    iTime* time = iTime::getInstance();
    out << L"TPS: " << (time ? time->getFps() : 0.0f) << L"\n";
  }
  if (m_showTriangles) out << L"Triangles: " << m_triangles << L"\n";
  if (m_showCursorPos) {
    if (iLogic* logic = iLogic::getInstance()) {
      const cVector2& cursor = logic->getCursorPosition();
      out << L"X: " << cursor.x << L"\nY: " << cursor.y << L"\n";
    }
  }
  // The engine's own lines go in last, so they stand below whatever was added during the frame.
  addDebugText(out.str());
  // Set back even when the count is not shown, so the number covers a single drawn frame and not a
  // running total.
  m_triangles = 0;
  if (m_font) m_font->drawText(m_debugText, m_textRect, m_sysFontColor);
  m_debugText.clear();
}

// --- frames ---------------------------------------------------------------------

bool cGraphics::presentBackBuffer() {
  // False means the frame is still pending and should be tried again later. Results other than
  // DeviceLost count as shown. After a reset the method returns true as well: the back buffer was
  // made anew, so there is no old picture left to present.
  if (m_device->present() == Result::DeviceLost) {
    if (m_device->testCooperativeLevel() != Result::DeviceNotReset) {
      pf::waitMessage(kLostDeviceWaitMs);
      return false;
    }
    resetDevice();
  }
  return true;
}

void cGraphics::applyPendingModeChange() {
  if (!m_modeChangePending) return;
  // A switch to windowed mode resets at once. In fullscreen the reset is done when the size would
  // also fit a window; for one that does not fit, configurePresentation picks fullscreen anyway.
  if (!m_fullscreen || windowFitsDesktop()) resetDevice();
}

// Shows the previous frame if it is still pending, then opens a new one. While the device is lost
// it returns false before opening anything, so the caller should skip the frame and call again.
bool cGraphics::beginFrame() {
  if (!m_presented) {
    if (!presentBackBuffer()) return false;
    m_presented = true;
  }
  // This has to come before openBatches: a reset releases the vertex and index buffers and closes
  // open batches without reopening them.
  applyPendingModeChange();
  m_inFrame = true;
  openBatches();
  if (iTime* time = iTime::getInstance()) {
    const float t = time->getTotalTime();
    // The rate is an average over a little more than 0.2 seconds, so the number stays readable: 12
    // frames counted over 0.24 seconds show as 50.
    if (t - m_fpsTime > 0.2f) {
      m_fps = static_cast<float>(m_fpsFrames) / (t - m_fpsTime);
      m_fpsTime = t;
      m_fpsFrames = 0;
    } else {
      ++m_fpsFrames;
    }
  }
  return true;
}

// Draws in layers: the batches, then the border bars over anything that reached past the fitted
// rectangle, then the overlay on top. Without a matching beginFrame it returns false and draws
// nothing.
bool cGraphics::endFrame() {
  if (!m_inFrame) return false;
  // Closing comes before any drawing, because the frame's quads sit in buffers that must be
  // finished before the device reads them.
  closeBatches();
  m_device->clear(0, nullptr, CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL,
                  m_showTriangles ? 0xFF000000u : m_backColor, 0.0f, 0);
  m_device->beginScene();
  drawBatches();
  drawBorderBars();
  drawOverlay();
  m_device->endScene();
  m_batcher.resetCounts();
  // Marks the frame as pending; the next beginFrame or present shows it.
  m_presented = false;
  m_inFrame = false;
  return true;
}

bool cGraphics::present() {
  if (!presentBackBuffer()) return false;
  m_presented = true;
  applyPendingModeChange();
  // The request is dropped here even when applyPendingModeChange decided that no reset was needed.
  m_modeChangePending = false;
  return true;
}

// Lets go of what cannot outlive a device reset: buffers from the default pool and the font.
// Batches are closed first because their quads live in these buffers. The pointers are cleared so
// that the create methods build everything anew and a second call does no harm.
void cGraphics::releaseFrameResources() {
  if (m_batcher.isOpen()) closeBatches();
  if (m_borderBuffer) m_borderBuffer->release();
  if (m_indexBuffer) m_indexBuffer->release();
  if (m_vertexBuffer) m_vertexBuffer->release();
  m_borderBuffer = nullptr;
  m_indexBuffer = nullptr;
  m_vertexBuffer = nullptr;
  delete m_font;
  m_font = nullptr;
}

// Blocks until the device accepts a reset, waiting 100 ms after each failure and reading the
// configuration again before the next try. The order matters: release, configure, reset, then
// state, font and buffers. An open frame is closed and not reopened, so callers do this between
// frames.
void cGraphics::resetDevice() {
  releaseFrameResources();
  configurePresentation();
  while (failed(m_device->reset(m_presentParams))) {
    pf::waitMessage(kResetRetryWaitMs);
    configurePresentation();
  }
  applyDeviceState();
  createOverlayFont();
  reserveSprites(m_reservedSprites);
  m_modeChangePending = false;
  m_placement.restore();
}

// --- coordinates ----------------------------------------------------------------

bool cGraphics::getScreenRect(cRect& rect) const {
  return m_placement.screenRect(m_fullscreen, rect);
}

// Gives the rectangle of the client area that the presented picture covers. A back buffer of 800 x
// 600 in a client area of 1000 x 600 gives an 800 x 600 picture starting at x 100.
pf::gfx::Rect cGraphics::pictureInWindow() const {
  const int backWidth = getBackBufferWidth();
  const int backHeight = getBackBufferHeight();
  int areaWidth = backWidth, areaHeight = backHeight;
  if (m_placement.window() && pf::isWindow(m_placement.window())) {
    const pf::Rect client = pf::getClientRect(m_placement.window());
    // An empty client area, as a minimized window has, falls back to the back-buffer size. This
    // keeps the rectangle from being empty, which matters because screenToView divides by its
    // sides.
    if (client.right > client.left && client.bottom > client.top) {
      areaWidth = client.right - client.left;
      areaHeight = client.bottom - client.top;
    }
  }
  return fitPicture(backWidth, backHeight, areaWidth, areaHeight);
}

void cGraphics::setPictureSize(int width, int height) {
  // One bad side clears both, so the rest of the class can test m_pictureWidth alone to know
  // whether a picture is placed.
  if (width <= 0 || height <= 0) width = height = 0;
  m_pictureWidth = width;
  m_pictureHeight = height;
}

pf::gfx::Rect cGraphics::getPictureArea() const {
  const int backWidth = getBackBufferWidth();
  const int backHeight = getBackBufferHeight();
  if (m_pictureWidth <= 0) return pf::gfx::Rect{0, 0, backWidth, backHeight};
  // A 320 x 200 picture on an 800 x 600 back buffer is scaled by min(2.5, 3) = 2.5 to 800 x 500,
  // with 50 black rows above and below.
  return fitPicture(m_pictureWidth, m_pictureHeight, backWidth, backHeight);
}

// Takes a point relative to the client area. With an 800 x 600 screen centred in a 1000 x 600
// client area, (500, 300) becomes (400, 300). Nothing is clamped: a pointer on the black edge at x
// 50 gives -50, so callers must expect values outside the screen.
void cGraphics::screenToView(cVector2& point) const {
  const pf::gfx::Rect picture = pictureInWindow();
  if (m_pictureWidth <= 0) {
    point.x = (point.x - static_cast<float>(picture.left)) * static_cast<float>(m_width) /
              static_cast<float>(picture.right - picture.left);
    point.y = (point.y - static_cast<float>(picture.top)) * static_cast<float>(m_height) /
              static_cast<float>(picture.bottom - picture.top);
    return;
  }
  // Window to back-buffer pixels, then into the placed picture.
  const pf::gfx::Rect area = getPictureArea();
  const float x = (point.x - static_cast<float>(picture.left)) *
                  static_cast<float>(getBackBufferWidth()) /
                  static_cast<float>(picture.right - picture.left);
  const float y = (point.y - static_cast<float>(picture.top)) *
                  static_cast<float>(getBackBufferHeight()) /
                  static_cast<float>(picture.bottom - picture.top);
  // Continuing with 320 x 200 placed at rows 50 to 550 of 800 x 600: back-buffer point (400, 300)
  // gives x = 400 * 320 / 800 = 160 and y = (300 - 50) * 200 / 500 = 100, the picture's centre.
  point.x = (x - static_cast<float>(area.left)) * static_cast<float>(m_pictureWidth) /
            static_cast<float>(area.right - area.left);
  point.y = (y - static_cast<float>(area.top)) * static_cast<float>(m_pictureHeight) /
            static_cast<float>(area.bottom - area.top);
}

// Runs the steps of screenToView backwards and then adds the window's position, so the result is
// in desktop coordinates, whereas screenToView starts from client coordinates.
void cGraphics::viewToScreen(cVector2& point) const {
  const pf::gfx::Rect picture = pictureInWindow();
  if (m_pictureWidth > 0) {
    // Into back-buffer pixels first, then as the logical screen below.
    const pf::gfx::Rect area = getPictureArea();
    const float x =
        point.x * static_cast<float>(area.right - area.left) / static_cast<float>(m_pictureWidth) +
        static_cast<float>(area.left);
    const float y =
        point.y * static_cast<float>(area.bottom - area.top) / static_cast<float>(m_pictureHeight) +
        static_cast<float>(area.top);
    // Back-buffer pixels are turned into logical units so that the code below serves both cases.
    // The factor is 1 in a window, but in fullscreen it may be 1066 / 1920.
    point.x = x * static_cast<float>(m_width) / static_cast<float>(getBackBufferWidth());
    point.y = y * static_cast<float>(m_height) / static_cast<float>(getBackBufferHeight());
  }
  point.x =
      point.x * static_cast<float>(picture.right - picture.left) / static_cast<float>(m_width) +
      static_cast<float>(picture.left);
  point.y =
      point.y * static_cast<float>(picture.bottom - picture.top) / static_cast<float>(m_height) +
      static_cast<float>(picture.top);
  cRect screen;
  // If no screen rectangle is available the point stays relative to the client area.
  if (getScreenRect(screen)) {
    point.x += screen.left;
    point.y += screen.top;
  }
}

// Returns the amount it was given, so a caller can add and remember it in one expression and later
// hand the same number to subtractTextureMemory. The total is unsigned and wraps, so a negative
// amount lowers it correctly.
int cGraphics::addTextureMemory(int bytes) {
  m_textureMemory += static_cast<unsigned>(bytes);
  return bytes;
}

void cGraphics::subtractTextureMemory(int bytes) {
  m_textureMemory -= static_cast<unsigned>(bytes);
}

// --- resource creation -----------------------------------------------------------

Result cGraphics::createIndexBuffer(unsigned count, IndexBuffer** out, Pool pool) {
  if (!out) return Result::InvalidCall;
  *out = nullptr;
  // The count is in 16-bit indices. Comparing it with half the byte limit, before multiplying,
  // keeps count * 2 from overflowing.
  if (count > kMaxBufferBytes / 2) return Result::OutOfMemory;
  Result r =
      m_device->createIndexBuffer(count * 2, USAGE_WRITEONLY, IndexFormat::Index16, pool, out);
  // Falls back to the managed pool when video memory has run out and the default pool was asked
  // for. Other errors go back to the caller unchanged.
  if (r == Result::OutOfVideoMemory && pool == Pool::Default)
    r = m_device->createIndexBuffer(count * 2, USAGE_WRITEONLY, IndexFormat::Index16, Pool::Managed,
                                    out);
  return r;
}

Result cGraphics::createVertexBuffer(unsigned count, unsigned vertexSize,
                                     std::uint32_t vertexFormat, VertexBuffer** out, Pool pool) {
  if (!out) return Result::InvalidCall;
  *out = nullptr;
  // The product is taken in 64 bits: 100,000,000 vertices of 48 bytes are 4,800,000,000 bytes,
  // which in 32 bits would wrap to 505,032,704 and pass the limit check.
  const std::uint64_t bytes = std::uint64_t(count) * vertexSize;
  if (bytes > kMaxBufferBytes) return Result::OutOfMemory;
  const auto size = static_cast<std::uint32_t>(bytes);
  Result r = m_device->createVertexBuffer(size, USAGE_WRITEONLY, vertexFormat, pool, out);
  if (r == Result::OutOfVideoMemory && pool == Pool::Default)
    r = m_device->createVertexBuffer(size, USAGE_WRITEONLY, vertexFormat, Pool::Managed, out);
  return r;
}

// The handle is for shaders over the quad vertex: position in input register 0, colour in 5 and
// texture coordinates in 7. Without a byte count the length is found by searching the stream for
// its end token, which then has to be present.
Result cGraphics::createVertexShader(const std::uint32_t* function, const int* byteCount,
                                     std::uint32_t* handle) {
  if (!function || !handle) return Result::InvalidCall;
  static constexpr VertexElement kDeclaration[] = {
      {0, DeclType::Float3}, {5, DeclType::Color}, {7, DeclType::Float2}};
  std::size_t bytes = 0;
  if (byteCount) {
    if (*byteCount < 0) return Result::InvalidCall;
    bytes = static_cast<std::size_t>(*byteCount);
  } else {
    std::size_t n = 0;
    while (n < kMaxShaderTokens && function[n] != kShaderEndToken) ++n;
    if (n == kMaxShaderTokens) return Result::InvalidCall;
    // The end token counts as part of the stream: three tokens before it give (3 + 1) * 4 = 16
    // bytes.
    bytes = (n + 1) * sizeof(std::uint32_t);
  }
  return m_device->createVertexShader(kDeclaration, 3, function, bytes, handle);
}

Result cGraphics::deleteVertexShader(const std::uint32_t* handle) {
  if (!handle) return Result::InvalidCall;
  return m_device->deleteVertexShader(*handle);
}

// Works in two ways. With data it decodes a picture, and pool, width and height are ignored.
// Without data it makes an empty A8R8G8B8 texture of exactly the given size, and imageSize is left
// alone.
Result cGraphics::createTexture(const void* data, const int* length, Texture** out, Pool pool,
                                int* imageSize, int width, int height) {
  if (!out) return Result::InvalidCall;
  if (data) {
    const std::int64_t t0 = getCurrentTimeMs();
    Result r = Result::InvalidCall;
    // The time and count are recorded on the throwing path too, so the profiler also covers
    // pictures that fail by exception.
    try {
      r = createTextureFromImage(data, length, out, imageSize);
    } catch (...) {
      loadProfiler().textureTime += static_cast<std::uint32_t>(getCurrentTimeMs() - t0);
      loadProfiler().textureCount += 1;
      throw;
    }
    loadProfiler().textureTime += static_cast<std::uint32_t>(getCurrentTimeMs() - t0);
    loadProfiler().textureCount += 1;
    return r;
  }
  *out = nullptr;
  if (width <= 0 || height <= 0) {
    reportDirect3DError(static_cast<std::int32_t>(Result::InvalidCall), "CreateTexture(...)");
    return Result::InvalidCall;
  }
  const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
  Result r = m_device->createTexture(w, h, 1, 0, Format::A8R8G8B8, pool, out);
  if (r == Result::OutOfVideoMemory && pool == Pool::Default)
    r = m_device->createTexture(w, h, 1, 0, Format::A8R8G8B8, Pool::Managed, out);
  if (failed(r) || !*out) {
    reportDirect3DError(static_cast<std::int32_t>(r), "CreateTexture(...)");
    *out = nullptr;
    // A success code without a texture is turned into an error, so callers can rely on the result
    // alone.
    return failed(r) ? r : Result::InvalidCall;
  }
  LockedRect locked;
  if (succeeded((*out)->lockRect(0, locked, nullptr, 0)) && locked.bits) {
    // The clearing goes by pitch, not width * 4, because the device may pad its rows. A zeroed
    // texel is fully transparent, so the new texture draws nothing under the alpha test until it
    // is filled.
    std::memset(locked.bits, 0, static_cast<std::size_t>(locked.pitch) * h);
    (*out)->unlockRect(0);
  }
  return r;
}

namespace {

// The end of making a texture from a picture: a failure releases what was
// made (the texture that asked logs it, with its file's name); a success
// gives the picture's own size.
Result finishImageTexture(Result r, Texture** out, int* imageSize, unsigned width,
                          unsigned height) {
  // On failure imageSize is not written here; both callers have already set it to 0 x 0.
  if (failed(r) || !*out) {
    if (*out) (*out)->release();
    *out = nullptr;
    return failed(r) ? r : Result::InvalidCall;
  }
  if (imageSize) {
    imageSize[0] = static_cast<int>(width);
    imageSize[1] = static_cast<int>(height);
  }
  return r;
}

}  // namespace

// Chooses the reader by the content of the data, not by a file name. Raw pictures are copied into
// the texture here, while JPEG, PNG and JNG are decoded and handed to textureFromPixels. Unknown
// or unreadable data leaves r at InvalidCall, which finishImageTexture returns.
Result cGraphics::createTextureFromImage(const void* data, const int* length, Texture** out,
                                         int* imageSize) {
  *out = nullptr;
  if (imageSize) imageSize[0] = imageSize[1] = 0;
  // A missing, zero or negative length becomes size 0, so a negative number never turns into a
  // huge unsigned one.
  const std::size_t size = length && *length > 0 ? static_cast<std::size_t>(*length) : 0;
  const auto* bytes = static_cast<const unsigned char*>(data);
  unsigned width = 0, height = 0;
  Result r = Result::InvalidCall;

  switch (classifyImage(data, size)) {
    case eImageKind::Raw: {
      cRawImage raw;
      if (!parseRawImage(data, size, raw)) break;
      width = raw.width;
      height = raw.height;
      const Format format = rawFormat(raw.format);
      // A 100 x 60 picture gets a 128 x 64 texture and sits in its top left corner. imageSize
      // still reports 100 x 60, which a caller needs to limit its texture coordinates to the used
      // part.
      r = m_device->createTexture(nextPowerOfTwo(width), nextPowerOfTwo(height), 1, 0, format,
                                  Pool::Managed, out);
      if (failed(r) || !*out) break;
      LockedRect locked;
      SurfaceDesc desc;
      (*out)->getLevelDesc(0, desc);
      if (succeeded((*out)->lockRect(0, locked, nullptr, 0)) && locked.bits) {
        auto* dst = static_cast<unsigned char*>(locked.bits);
        // The whole surface is cleared first so the padding right of and below the picture is
        // zero. The rows are then copied one at a time, as the surface's pitch can be larger than
        // a picture row.
        std::memset(dst, 0, static_cast<std::size_t>(locked.pitch) * desc.height);
        const std::size_t row = std::size_t(width) * raw.bytesPerPixel;
        for (unsigned y = 0; y < height; ++y)
          std::memcpy(dst + static_cast<std::size_t>(locked.pitch) * y, raw.pixels + row * y, row);
        (*out)->unlockRect(0);
      }
      break;
    }
    case eImageKind::Jpeg:
    case eImageKind::Png:
    case eImageKind::Jng: {
      cDecodedImage decoded;
      // Returns directly because textureFromPixels finishes the texture itself. Falling through to
      // the end would report a size of 0 x 0, since width and height are not set on this path.
      if (decodeTextureImage(bytes, size, decoded))
        return textureFromPixels(decoded.pixels.get(), decoded.width, decoded.height, out,
                                 imageSize);
      break;
    }
    default:
      break;
  }

  return finishImageTexture(r, out, imageSize, width, height);
}

Result cGraphics::textureFromPixels(const unsigned char* pixels, unsigned width, unsigned height,
                                    Texture** out, int* imageSize) {
  *out = nullptr;
  if (imageSize) imageSize[0] = imageSize[1] = 0;
  TextureLoadOptions options;
  // Rounds the texture's sides up to powers of two, as the raw path does, while finishImageTexture
  // reports the picture's own size.
  options.powerOfTwo = true;
  options.pool = Pool::Managed;
  const Result r = createTextureFromPixels(*m_device, pixels, width, height, 0, options, out);
  return finishImageTexture(r, out, imageSize, width, height);
}

// The way in for pixels that were decoded beforehand. It bypasses createTexture, so it does its
// own profiling, and the time counted is that of making the texture without the decoding.
Result cGraphics::createTextureFromDecoded(const unsigned char* pixels, unsigned width,
                                           unsigned height, Texture** out, int* imageSize) {
  if (!out) return Result::InvalidCall;
  *out = nullptr;
  if (!pixels) return Result::InvalidCall;
  const std::int64_t t0 = getCurrentTimeMs();
  const Result r = textureFromPixels(pixels, width, height, out, imageSize);
  loadProfiler().textureTime += static_cast<std::uint32_t>(getCurrentTimeMs() - t0);
  loadProfiler().textureCount += 1;
  return r;
}

bool cGraphics::isImageData(const void* data, int length) const {
  // The length is tested before the cast because a negative int would become a huge size. The
  // Engine:: prefix is needed: inside the class the plain name would find this method, not the
  // free function.
  return length > 0 && Engine::isImageData(data, static_cast<std::size_t>(length));
}

// --- image readers ---------------------------------------------------------------

int cGraphics::readImageFile(const std::string& fileName, std::vector<std::vector<bool>>& columns) {
  return m_masks.readOpacity(fileName, columns);
}

int cGraphics::getColorMask(const std::string& fileName, std::vector<DXColor>& colors, int* width,
                            int* height) {
  return m_masks.readColors(fileName, colors, width, height);
}

}  // namespace Engine
