/*
 * Keeps the whole state of a fixed-function style graphics device in memory, checks each call
 * against it and hands what passes to backend hooks such as `applyRenderState`, `doDraw` and
 * `doReset`. State setters compare with the stored value first, so the backend hears of changes
 * and not of repeats. Textures and buffers hold their bytes in memory, count references and sit in
 * the device's list, so that they can be cut loose when the device goes. A draw works out the
 * vertex layout, checks buffers, strides and indices, fills a `DrawRequest` and ends in
 * `finishDraw`. With recording on, calls are also logged, refused ones included.
 */
#include "gfxDeviceBase.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace pf::gfx {

namespace {

// Doubles as the length of the walk in `applyAllState` and the bound in `getRenderState`, so
// `Count` has to stay above every real state.
constexpr auto kRenderStateCount = static_cast<std::size_t>(RenderState::Count);
constexpr auto kStageStateCount = static_cast<std::size_t>(StageState::Count);

std::uint32_t rs(RenderState s) { return static_cast<std::uint32_t>(s); }
template <typename E>
std::uint32_t v(E e) {
  return static_cast<std::uint32_t>(e);
}

bool inRange(std::uint32_t value, std::uint32_t lo, std::uint32_t hi) {
  return value >= lo && value <= hi;
}

// The switch has no default, so a number without a case falls out to false. A new `TexOp` has to
// be listed here before `setTextureStageState` accepts it.
bool validTexOp(std::uint32_t op) {
  switch (static_cast<TexOp>(op)) {
    case TexOp::Disable:
    case TexOp::SelectArg1:
    case TexOp::SelectArg2:
    case TexOp::Modulate:
    case TexOp::Modulate2x:
    case TexOp::Modulate4x:
    case TexOp::Add:
    case TexOp::AddSigned:
    case TexOp::Subtract:
    case TexOp::BlendDiffuseAlpha:
    case TexOp::BlendTextureAlpha:
      return true;
  }
  return false;
}

// An argument is a source number in the `TA_SELECTMASK` bits, at most `TA_TFACTOR`, plus the
// optional complement and alpha-replicate flags. One stray bit outside these three groups makes it
// invalid.
bool validTexArg(std::uint32_t arg) {
  return (arg & TA_SELECTMASK) <= TA_TFACTOR &&
         (arg & ~(TA_SELECTMASK | TA_COMPLEMENT | TA_ALPHAREPLICATE)) == 0;
}

// Size in bytes of one declaration element; a colour is packed into 4. The 0 for an unknown type
// is what makes `createVertexShader` refuse the declaration.
unsigned declSize(DeclType type) {
  switch (type) {
    case DeclType::Float1:
      return 4;
    case DeclType::Float2:
      return 8;
    case DeclType::Float3:
      return 12;
    case DeclType::Float4:
      return 16;
    case DeclType::Color:
      return 4;
  }
  return 0;
}

struct IndexRange {
  std::uint32_t min = 0;
  std::uint32_t max = 0;
};

// Branch-free so that it vectorises; the draws validate every index with it.
IndexRange indexRange(const std::uint16_t* idx, unsigned n) {
  // An empty list gives 0 and 0; without this the start values would come back as a minimum of
  // 65535 above a maximum of 0. The indices 4, 9, 6 give 4 and 9.
  if (n == 0) return {};
  std::uint16_t lo = 0xFFFF, hi = 0;
  for (unsigned i = 0; i < n; ++i) {
    lo = std::min(lo, idx[i]);
    hi = std::max(hi, idx[i]);
  }
  return {lo, hi};
}

}  // namespace

// Walks the parts of a vertex in their fixed order and adds up the offsets. Position, normal,
// diffuse and one texture set give offsets 0, 12, 24 and 28 and a stride of 36. A format that
// `vertexSize` rejects returns early without `valid` being set, which the draws then refuse.
VertexLayout layoutFromFormat(std::uint32_t f) {
  VertexLayout l;
  const unsigned size = vertexSize(f);
  if (size == 0) return l;
  unsigned offset = 0;
  const std::uint32_t pos = f & FVF_POSITION_MASK;
  l.position = 0;
  // A pretransformed position is four floats, hence 16 bytes; every other kind starts with three
  // floats, 12 bytes, with any blend weights behind them.
  if (pos == FVF_XYZRHW) {
    l.pretransformed = true;
    offset = 16;
  } else {
    offset = 12;
    if (pos >= FVF_XYZB1) {
      // Counts on the position codes rising by 2 for each further blend value: a code of
      // `FVF_XYZRHW` + 6 gives 3.
      unsigned betas = (pos - FVF_XYZRHW) / 2;
      l.weights = static_cast<int>(offset);
      // With this flag the last blend value holds packed matrix indices and not a weight. Of 3
      // values starting at offset 12, two are weights, the indices sit at 12 + 4 * 2 = 20, and the
      // next part begins at 24.
      if (f & FVF_LASTBETA_UBYTE4) {
        l.weightCount = betas - 1;
        l.matrixIndices = static_cast<int>(offset + 4 * (betas - 1));
      } else {
        l.weightCount = betas;
      }
      offset += 4 * betas;
    }
  }
  if (f & FVF_NORMAL) {
    l.normal = static_cast<int>(offset);
    offset += 12;
  }
  if (f & FVF_DIFFUSE) {
    l.diffuse = static_cast<int>(offset);
    offset += 4;
  }
  if (f & FVF_SPECULAR) {
    l.specular = static_cast<int>(offset);
    offset += 4;
  }
  l.texCount = (f & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT;
  // Each texture set is taken as two floats, 8 bytes.
  for (unsigned t = 0; t < l.texCount; ++t) {
    l.tex[t] = static_cast<int>(offset);
    offset += 8;
  }
  l.stride = offset;
  l.valid = true;
  return l;
}

// --- resources ---------------------------------------------------------------

ResourceBase::ResourceBase(DeviceBase* device) : m_device(device) {
  // The device's list holds plain pointers and no references, so being listed does not keep a
  // resource alive. The destructor has to take it out again, unless `detach` has cut the link
  // before.
  if (m_device) m_device->registerResource(this);
}

ResourceBase::~ResourceBase() {
  if (m_device) m_device->unregisterResource(this);
}

void ResourceBase::detach() { m_device = nullptr; }

// Deletes the object when the last reference goes, so a caller must not touch it after a result of
// 0.
unsigned ResourceBase::releaseImpl() {
  const unsigned left = --m_refs;
  if (left == 0) delete this;
  return left;
}

// Builds the mip chain by halving each side down to 1. With `levels` 0 the chain runs to 1 x 1; a
// larger count than that is cut short there. An 8 x 2 texture with `levels` 0 gets 8 x 2, 4 x 1, 2
// x 1 and 1 x 1.
MemTexture::MemTexture(DeviceBase* device, std::uint32_t width, std::uint32_t height,
                       std::uint32_t levels, std::uint32_t usage, Format format, Pool pool)
    : ResourceBase(device), m_format(format), m_pool(pool), m_usage(usage) {
  const unsigned bpp = bytesPerPixel(format);
  std::uint32_t w = width, h = height;
  for (std::uint32_t i = 0; levels == 0 || i < levels; ++i) {
    Level level;
    level.width = w;
    level.height = h;
    // The cast comes first so that the product is formed in `size_t` and not in 32 bits.
    level.bytes.assign(static_cast<std::size_t>(w) * h * bpp, 0);
    m_levels.push_back(std::move(level));
    if (w == 1 && h == 1) break;
    w = std::max<std::uint32_t>(1, w / 2);
    h = std::max<std::uint32_t>(1, h / 2);
  }
}

MemTexture::~MemTexture() {
  // Runs before the base destructor unregisters the texture, while its levels and `backendName`
  // still exist for the hook. After `detach` the device is null and nothing is reported a second
  // time.
  if (device()) device()->onTextureDestroyed(*this);
}

void MemTexture::detach() {
  // Outliving the device, the texture is memory only: take the pixels back first.
  for (unsigned i = 0; i < m_levels.size(); ++i) restoreLevelCopy(i);
  if (device()) device()->onTextureDestroyed(*this);
  ResourceBase::detach();
}

// Frees the memory copy of a level once the backend has the pixels. The copy stays while the level
// is locked, since the caller holds a pointer into it, and also when there is no backend texture
// or the device does not vouch for holding a copy.
void MemTexture::dropLevelCopy(unsigned level) {
  Level& l = m_levels[level];
  if (!l.held || l.locked || !backendName || !device() || !device()->holdsTextureCopy(*this))
    return;
  // Swapping with an empty vector gives the memory back; `clear` would keep the capacity.
  std::vector<std::uint8_t>().swap(l.bytes);
  l.held = false;
}

// Counterpart of `dropLevelCopy`: brings a dropped level back before anyone looks at its bytes. A
// level that is held is left alone, so pointers into a locked level stay good.
void MemTexture::restoreLevelCopy(unsigned level) {
  Level& l = m_levels[level];
  if (l.held) return;
  // The buffer gets its full size before the device is asked to fill it. Without a device the
  // level stays zeroed.
  l.bytes.assign(static_cast<std::size_t>(l.width) * l.height * bytesPerPixel(m_format), 0);
  l.held = true;
  if (device()) device()->readTextureLevel(*this, level, l.bytes);
}

Result MemTexture::getLevelDesc(unsigned level, SurfaceDesc& out) const {
  if (level >= m_levels.size()) return Result::InvalidCall;
  out.format = m_format;
  out.pool = m_pool;
  out.usage = m_usage;
  out.width = m_levels[level].width;
  out.height = m_levels[level].height;
  return Result::Ok;
}

// Gives direct access to a level's bytes, for the whole level or a part of it. Each level takes
// one lock at a time, while different levels may be locked together. The pointer is good until
// `unlockRect`, which may free the bytes.
Result MemTexture::lockRect(unsigned level, LockedRect& out, const Rect* rect,
                            std::uint32_t flags) {
  if (level >= m_levels.size()) return Result::InvalidCall;
  Level& l = m_levels[level];
  if (l.locked) return Result::InvalidCall;
  Rect r{0, 0, static_cast<std::int32_t>(l.width), static_cast<std::int32_t>(l.height)};
  if (rect) {
    // Right and bottom are exclusive, so they may equal the level's size, but an empty or reversed
    // rectangle is refused.
    if (rect->left < 0 || rect->top < 0 || rect->right > r.right || rect->bottom > r.bottom ||
        rect->left >= rect->right || rect->top >= rect->bottom)
      return Result::InvalidCall;
    r = *rect;
  }
  // Needed for write locks too: the caller may change only some of the pixels, and the others must
  // still be there at unlock.
  restoreLevelCopy(level);
  const std::uint32_t p = pitch(level);
  l.locked = true;
  l.readOnly = (flags & LOCK_READONLY) != 0;
  l.lockedRect = r;
  out.pitch = static_cast<std::int32_t>(p);
  // Points at the rectangle's first pixel, while the pitch remains that of the full level. With a
  // pitch of 32 and 4 bytes per pixel, left 2 and top 1 give 1 * 32 + 2 * 4 = 40.
  out.bits = l.bytes.data() + static_cast<std::size_t>(r.top) * p +
             static_cast<std::size_t>(r.left) * bytesPerPixel(m_format);
  return Result::Ok;
}

Result MemTexture::unlockRect(unsigned level) {
  if (level >= m_levels.size() || !m_levels[level].locked) return Result::InvalidCall;
  Level& l = m_levels[level];
  // The order matters from here on: the flag is cleared first because `dropLevelCopy` keeps a
  // locked level, and the device is told of the new pixels before their memory copy may go.
  l.locked = false;
  // A read-only lock reports nothing, which spares the backend an update.
  if (!l.readOnly && device()) device()->onTextureUnlocked(*this, level, l.lockedRect);
  dropLevelCopy(level);
  return Result::Ok;
}

MemVertexBuffer::MemVertexBuffer(DeviceBase* device, std::uint32_t bytes, std::uint32_t format)
    : ResourceBase(device), m_bytes(bytes, 0), m_format(format) {}

namespace {
// Shared by both buffer kinds. A size of 0 means up to the end: offset 40 in 100 bytes gives 60.
// An offset equal to the buffer's size passes with an empty range. `locked` allows one lock at a
// time, and the draws from bound buffers refuse a buffer while it is set.
Result lockRange(std::vector<std::uint8_t>& bytes, bool& locked, std::uint32_t offset,
                 std::uint32_t size, void** data) {
  if (!data || locked) return Result::InvalidCall;
  const std::uint64_t total = bytes.size();
  if (offset > total) return Result::InvalidCall;
  if (size == 0) size = static_cast<std::uint32_t>(total - offset);
  // Added in 64 bits: offset 40 with size 0xFFFFFFF0 would wrap to 24 in 32 bits and pass.
  if (std::uint64_t(offset) + size > total) return Result::InvalidCall;
  locked = true;
  *data = bytes.data() + offset;
  return Result::Ok;
}
}  // namespace

// The lock flags have no effect; the pointer leads straight into the buffer's own bytes.
Result MemVertexBuffer::lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t) {
  return lockRange(m_bytes, m_locked, offset, size, data);
}

Result MemVertexBuffer::unlock() {
  if (!m_locked) return Result::InvalidCall;
  m_locked = false;
  return Result::Ok;
}

MemIndexBuffer::MemIndexBuffer(DeviceBase* device, std::uint32_t bytes)
    : ResourceBase(device), m_bytes(bytes, 0) {}

Result MemIndexBuffer::lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t) {
  return lockRange(m_bytes, m_locked, offset, size, data);
}

Result MemIndexBuffer::unlock() {
  if (!m_locked) return Result::InvalidCall;
  m_locked = false;
  return Result::Ok;
}

// --- device --------------------------------------------------------------------

DeviceBase::DeviceBase(const PresentParams& params) : m_params(params) {
  m_world.resize(kMaxWorldMatrices);
  m_shaderConstants.assign(kMaxShaderConstants * 4, 0.0f);
  restoreDefaults();
}

// A derived device is already destroyed down to this base when this runs, so its overrides are no
// longer reached. Where the resources were detached earlier, this second pass finds null bindings
// and an empty list.
DeviceBase::~DeviceBase() { detachAllResources(); }

// Drops the device's own references first, while the resources still know the device. One that
// dies from this unregisters itself, and so is gone from the list before it is copied below. Those
// that remain belong to callers and live on without a device.
void DeviceBase::detachAllResources() {
  for (std::uint32_t s = 0; s < kMaxTextureStages; ++s) {
    if (m_textures[s]) m_textures[s]->release();
    m_textures[s] = nullptr;
  }
  if (m_stream) m_stream->release();
  m_stream = nullptr;
  if (m_indexBuffer) m_indexBuffer->release();
  m_indexBuffer = nullptr;
  // Works on a copy with the list already emptied, so nothing done inside `detach` can disturb the
  // loop.
  const auto resources = m_resources;
  m_resources.clear();
  for (ResourceBase* r : resources) r->detach();
}

// Resets the stored state only and tells the backend nothing; `reset` follows it with
// `applyAllState`. Bound textures and buffers are released. Vertex shaders and their constants are
// not touched.
void DeviceBase::restoreDefaults() {
  auto& r = m_renderStates;
  // States not named below start at 0.
  r.fill(0);
  // Depth testing starts switched on only when the device has a depth buffer.
  r[rs(RenderState::ZEnable)] = m_params.enableAutoDepthStencil ? 1 : 0;
  r[rs(RenderState::FillMode)] = v(Fill::Solid);
  r[rs(RenderState::ShadeMode)] = v(Shade::Gouraud);
  r[rs(RenderState::ZWriteEnable)] = 1;
  r[rs(RenderState::SrcBlend)] = v(Blend::One);
  r[rs(RenderState::DestBlend)] = v(Blend::Zero);
  r[rs(RenderState::CullMode)] = v(Cull::CounterClockwise);
  r[rs(RenderState::ZFunc)] = v(Cmp::LessEqual);
  r[rs(RenderState::AlphaFunc)] = v(Cmp::Always);
  r[rs(RenderState::StencilFail)] = v(StencilOp::Keep);
  r[rs(RenderState::StencilZFail)] = v(StencilOp::Keep);
  r[rs(RenderState::StencilPass)] = v(StencilOp::Keep);
  r[rs(RenderState::StencilFunc)] = v(Cmp::Always);
  r[rs(RenderState::StencilMask)] = 0xFFFFFFFFu;
  r[rs(RenderState::StencilWriteMask)] = 0xFFFFFFFFu;
  r[rs(RenderState::TextureFactor)] = 0xFFFFFFFFu;
  r[rs(RenderState::Lighting)] = 1;
  r[rs(RenderState::ColorVertex)] = 1;
  r[rs(RenderState::VertexBlend)] = v(VertexBlend::Disable);
  r[rs(RenderState::ColorWriteEnable)] = 0xF;
  r[rs(RenderState::BlendOp)] = v(BlendOp::Add);

  for (std::uint32_t s = 0; s < kMaxTextureStages; ++s) {
    auto& t = m_stageStates[s];
    // Stage 0 is the only one active at the start; the others stay disabled until the caller sets
    // them up.
    t[v(StageState::ColorOp)] = v(s == 0 ? TexOp::Modulate : TexOp::Disable);
    t[v(StageState::ColorArg1)] = TA_TEXTURE;
    t[v(StageState::ColorArg2)] = TA_CURRENT;
    t[v(StageState::AlphaOp)] = v(s == 0 ? TexOp::SelectArg1 : TexOp::Disable);
    t[v(StageState::AlphaArg1)] = TA_TEXTURE;
    t[v(StageState::AlphaArg2)] = TA_CURRENT;
    t[v(StageState::TexCoordIndex)] = s;
    t[v(StageState::AddressU)] = v(Address::Wrap);
    t[v(StageState::AddressV)] = v(Address::Wrap);
    t[v(StageState::MagFilter)] = v(Filter::Point);
    t[v(StageState::MinFilter)] = v(Filter::Point);
    t[v(StageState::MipFilter)] = v(Filter::None);
    t[v(StageState::MaxAnisotropy)] = 1;
    if (m_textures[s]) m_textures[s]->release();
    m_textures[s] = nullptr;
  }
  m_view = Matrix{};
  m_projection = Matrix{};
  for (auto& m : m_textureTransforms) m = Matrix{};
  for (auto& m : m_world) m = Matrix{};
  m_lights.clear();
  m_enabledLights.clear();
  m_material = Material{};
  // Covers the whole back buffer, so `m_params` must already hold the new size when this runs in a
  // reset.
  m_viewport = Viewport{0, 0, m_params.backBufferWidth, m_params.backBufferHeight, 0.0f, 1.0f};
  m_vertexShader = 0;
  if (m_stream) m_stream->release();
  m_stream = nullptr;
  m_streamStride = 0;
  if (m_indexBuffer) m_indexBuffer->release();
  m_indexBuffer = nullptr;
  m_baseVertexIndex = 0;
  m_inScene = false;
}

// Pushes the stored state to the backend without comparing, since after a reset the backend cannot
// be assumed to hold any of it. From then on the setters may skip repeated values again.
void DeviceBase::applyAllState() {
  for (std::size_t i = 0; i < kRenderStateCount; ++i)
    applyRenderState(static_cast<RenderState>(i), m_renderStates[i]);
  for (std::uint32_t s = 0; s < kMaxTextureStages; ++s) {
    for (std::size_t i = 0; i < kStageStateCount; ++i)
      applyStageState(s, static_cast<StageState>(i), m_stageStates[s][i]);
    applyTexture(s, m_textures[s]);
  }
  applyTransform(TransformState::View, m_view);
  applyTransform(TransformState::Projection, m_projection);
  applyTransform(TransformState::World, m_world[0]);
  applyMaterial();
  applyViewport();
  // Switches the lights off without consulting `m_enabledLights`, which is right only because
  // `restoreDefaults` has just emptied that set.
  for (std::uint32_t i = 0; i < kMaxActiveLights; ++i) applyLightEnable(i, false);
}

// Callers get something to write to in either case, so they can fill in the fields without asking
// whether recording is on. They call this before their checks, which is why refused calls show up
// too. `changed` starts true and is cleared by setters that find nothing to do.
Call& DeviceBase::record(CallKind kind) {
  // Nothing reads the scratch call, so it is not cleared between calls.
  if (!m_recording) return m_scratch;
  m_calls.emplace_back();
  Call& c = m_calls.back();
  c.kind = kind;
  c.changed = true;
  return c;
}

std::size_t DeviceBase::count(CallKind kind) const {
  return static_cast<std::size_t>(std::count_if(m_calls.begin(), m_calls.end(),
                                                [kind](const Call& c) { return c.kind == kind; }));
}

// Marks the device as lost until a `reset` succeeds. `resettable` only selects what
// `testCooperativeLevel` answers meanwhile: not reset, or still lost.
void DeviceBase::simulateLoss(bool resettable) {
  m_lost = true;
  m_lostResettable = resettable;
}

// Takes new parameters and returns the device to its defaults. Bad sizes are refused with
// everything left as it was, but once `doReset` has been tried the old state is gone, whether it
// worked or not. `m_lost` is cleared on success alone.
Result DeviceBase::reset(const PresentParams& params) {
  Call& c = record(CallKind::Reset);
  c.a = params.backBufferWidth;
  c.b = params.backBufferHeight;
  c.c = params.windowed ? 1 : 0;
  // A set number of resets fail before one goes through: with 2, the first two calls return
  // `DeviceLost` and the third carries on. The parameters are not looked at in those calls.
  if (m_failResets > 0) {
    --m_failResets;
    return Result::DeviceLost;
  }
  if (params.backBufferWidth == 0 || params.backBufferHeight == 0 ||
      params.backBufferWidth > kMaxBackBufferSize || params.backBufferHeight > kMaxBackBufferSize)
    return Result::InvalidCall;
  const PresentParams old = m_params;
  m_params = params;
  // Comes before `doReset` so that the device no longer holds references to bound textures and
  // buffers while the backend resets.
  restoreDefaults();
  const Result r = doReset(params);
  if (failed(r)) {
    // The defaults depend on the parameters, so they are built again from the old ones; otherwise
    // the viewport would keep the size that failed.
    m_params = old;
    restoreDefaults();
    return r;
  }
  applyAllState();
  m_lost = false;
  return Result::Ok;
}

Result DeviceBase::testCooperativeLevel() {
  if (!m_lost) return Result::Ok;
  return m_lostResettable ? Result::DeviceNotReset : Result::DeviceLost;
}

Result DeviceBase::present() {
  record(CallKind::Present);
  // A present on a lost device is recorded but does not count in the statistics.
  if (m_lost) return Result::DeviceLost;
  ++m_stats.presents;
  return doPresent();
}

Result DeviceBase::beginScene() {
  record(CallKind::BeginScene);
  // Scenes do not nest: a second begin without an end is refused, as is an end without a begin.
  // The draw methods do not consult `m_inScene`.
  if (m_inScene) return Result::InvalidCall;
  m_inScene = true;
  return Result::Ok;
}

Result DeviceBase::endScene() {
  record(CallKind::EndScene);
  if (!m_inScene) return Result::InvalidCall;
  m_inScene = false;
  return Result::Ok;
}

Result DeviceBase::clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                         std::uint32_t argb, float z, std::uint32_t stencil) {
  Call& c = record(CallKind::Clear);
  c.a = flags;
  c.b = argb;
  c.c = stencil;
  c.d = rects ? rectCount : 0;
  c.z = z;
  if ((flags & ~(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL)) != 0) return Result::InvalidCall;
  // Depth and stencil can be cleared only when the device was created with a depth buffer.
  if ((flags & (CLEAR_ZBUFFER | CLEAR_STENCIL)) && !m_params.enableAutoDepthStencil)
    return Result::InvalidCall;
  if (rectCount > 0 && !rects) return Result::InvalidCall;
  // The backend gets the depth clamped to 0..1, while the recorded call keeps the caller's value.
  return doClear(rects ? rectCount : 0, rects, flags, argb, std::clamp(z, 0.0f, 1.0f), stencil);
}

Result DeviceBase::setViewport(const Viewport& vp) {
  Call& c = record(CallKind::SetViewport);
  c.a = vp.x;
  c.b = vp.y;
  c.c = vp.width;
  c.d = vp.height;
  if (vp.width == 0 || vp.height == 0 ||
      std::uint64_t(vp.x) + vp.width > m_params.backBufferWidth ||
      std::uint64_t(vp.y) + vp.height > m_params.backBufferHeight || vp.minZ < 0.0f ||
      vp.maxZ > 1.0f || vp.minZ > vp.maxZ)
    return Result::InvalidCall;
  m_viewport = vp;
  applyViewport();
  return Result::Ok;
}

Result DeviceBase::readBackBuffer(std::vector<std::uint32_t>& argb, std::uint32_t& width,
                                  std::uint32_t& height) {
  return doReadBackBuffer(argb, width, height);
}

Result DeviceBase::saveBackBuffer(unsigned slot) {
  if (slot >= kBackBufferSlots) return Result::InvalidCall;
  if (m_lost) return Result::DeviceLost;
  return doSaveBackBuffer(slot);
}

Result DeviceBase::restoreBackBuffer(unsigned slot) {
  if (slot >= kBackBufferSlots) return Result::InvalidCall;
  if (m_lost) return Result::DeviceLost;
  return doRestoreBackBuffer(slot);
}

// Unlike saving and restoring, this also goes through on a lost device, and a bad slot is ignored
// silently.
void DeviceBase::releaseBackBuffer(unsigned slot) {
  if (slot < kBackBufferSlots) doReleaseBackBuffer(slot);
}

Caps DeviceBase::backendCaps() const {
  Caps c;
  c.maxTextureWidth = kMaxTextureSize;
  c.maxTextureHeight = kMaxTextureSize;
  c.maxActiveLights = kMaxActiveLights;
  c.maxTextureStages = kMaxTextureStages;
  c.maxAnisotropy = 16;
  return c;
}

Caps DeviceBase::caps() const { return backendCaps(); }

bool DeviceBase::isDepthFormatSupported(DepthFormat format) const {
  return format == DepthFormat::D24S8 || format == DepthFormat::D16;
}

Result DeviceBase::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                 std::uint32_t usage, Format format, Pool pool, Texture** out) {
  Call& c = record(CallKind::CreateTexture);
  c.a = width;
  c.b = height;
  c.c = levels;
  if (!out) return Result::InvalidCall;
  *out = nullptr;
  // The size limits come from `caps`, so a change to the reported capabilities changes what is
  // accepted here.
  const Caps k = caps();
  if (width == 0 || height == 0 || width > k.maxTextureWidth || height > k.maxTextureHeight ||
      bytesPerPixel(format) == 0)
    return Result::InvalidCall;
  auto* t = new MemTexture(this, width, height, levels, usage, format, pool);
  // Called after construction and not from the constructor, so that the backend sees a finished
  // texture with all its levels.
  onTextureCreated(*t);
  if (m_recording) m_calls.back().object = t;
  *out = t;
  return Result::Ok;
}

Result DeviceBase::createVertexBuffer(std::uint32_t bytes, std::uint32_t, std::uint32_t format,
                                      Pool, VertexBuffer** out) {
  Call& c = record(CallKind::CreateVertexBuffer);
  c.a = bytes;
  c.b = format;
  if (!out) return Result::InvalidCall;
  *out = nullptr;
  if (bytes == 0 || bytes > kMaxBufferBytes) return Result::InvalidCall;
  // Format 0 is allowed and means that no vertex format is tied to the buffer. Any other must be
  // one that `vertexSize` knows.
  if (format != 0 && vertexSize(format) == 0) return Result::InvalidCall;
  auto* b = new MemVertexBuffer(this, bytes, format);
  if (m_recording) m_calls.back().object = b;
  *out = b;
  return Result::Ok;
}

Result DeviceBase::createIndexBuffer(std::uint32_t bytes, std::uint32_t, IndexFormat, Pool,
                                     IndexBuffer** out) {
  Call& c = record(CallKind::CreateIndexBuffer);
  c.a = bytes;
  if (!out) return Result::InvalidCall;
  *out = nullptr;
  // Indices are 16 bits whatever format is asked for, so an odd byte count is refused.
  if (bytes == 0 || bytes > kMaxBufferBytes || bytes % 2 != 0) return Result::InvalidCall;
  auto* b = new MemIndexBuffer(this, bytes);
  if (m_recording) m_calls.back().object = b;
  *out = b;
  return Result::Ok;
}

// Turns a declaration into a `VertexLayout` by adding up element sizes in order; the function's
// bytes are stored without being examined here. Nothing enters `m_shaders` until every check has
// passed. Float3 in register 0, Float3 in 3, Color in 5 and Float2 in 7 give offsets 0, 12, 24 and
// 28 and a stride of 36.
Result DeviceBase::createVertexShader(const VertexElement* declaration, std::size_t elementCount,
                                      const void* function, std::size_t functionBytes,
                                      std::uint32_t* handle) {
  Call& c = record(CallKind::CreateVertexShader);
  c.a = static_cast<std::uint32_t>(elementCount);
  if (!handle || (!declaration && elementCount) || (!function && functionBytes))
    return Result::InvalidCall;
  Shader shader;
  shader.declaration.assign(declaration, declaration + elementCount);
  if (functionBytes)
    shader.function.assign(static_cast<const std::uint8_t*>(function),
                           static_cast<const std::uint8_t*>(function) + functionBytes);
  VertexLayout& l = shader.layout;
  unsigned offset = 0;
  bool hasPosition = false;
  for (const VertexElement& e : shader.declaration) {
    const unsigned size = declSize(e.type);
    if (size == 0) return Result::InvalidCall;
    // Registers have fixed roles: 0 position, 3 normal, 5 diffuse, 6 specular, 7 to 14 texture
    // sets. An element with another register, or with another type than its role expects, only
    // takes up room in the stride; a position of the wrong type is an error.
    if (e.reg == 0) {
      if (e.type != DeclType::Float3 && e.type != DeclType::Float4) return Result::InvalidCall;
      l.position = static_cast<int>(offset);
      hasPosition = true;
    } else if (e.reg == 3 && e.type == DeclType::Float3) {
      l.normal = static_cast<int>(offset);
    } else if (e.reg == 5 && e.type == DeclType::Color) {
      l.diffuse = static_cast<int>(offset);
    } else if (e.reg == 6 && e.type == DeclType::Color) {
      l.specular = static_cast<int>(offset);
    } else if (e.reg >= 7 && e.reg < 15 && e.type == DeclType::Float2) {
      const unsigned set = e.reg - 7;
      l.tex[set] = static_cast<int>(offset);
      // Counts up to the highest set seen, gaps included: registers 7 and 9 give 3 sets, with set
      // 1 still missing.
      l.texCount = std::max(l.texCount, set + 1);
    }
    offset += size;
  }
  if (!hasPosition) return Result::InvalidCall;
  // Gives missing sets an offset that lies inside the vertex: that of set 0, or 0 when set 0 is
  // missing too.
  for (unsigned t = 0; t < l.texCount; ++t)
    if (l.tex[t] < 0) l.tex[t] = l.tex[0] >= 0 ? l.tex[0] : 0;
  l.stride = offset;
  l.valid = true;
  // The extra bit tells shader handles apart from vertex formats, since `setVertexShader` takes
  // both in the same argument.
  const std::uint32_t h = kShaderHandleBit | m_nextShader++;
  m_shaders.emplace(h, std::move(shader));
  *handle = h;
  c.b = h;
  return Result::Ok;
}

Result DeviceBase::deleteVertexShader(std::uint32_t handle) {
  Call& c = record(CallKind::DeleteVertexShader);
  c.a = handle;
  if (m_shaders.erase(handle) == 0) return Result::InvalidCall;
  // Unbinds a shader that is deleted while current, so that no stale handle stays behind.
  if (m_vertexShader == handle) m_vertexShader = 0;
  return Result::Ok;
}

Result DeviceBase::setVertexShaderConstant(std::uint32_t reg, const float* data,
                                           std::uint32_t registerCount) {
  Call& c = record(CallKind::SetVertexShaderConstant);
  c.a = reg;
  c.b = registerCount;
  // A register is four floats: register 10 with a count of 2 writes floats 40 to 47.
  if (!data || std::uint64_t(reg) + registerCount > kMaxShaderConstants) return Result::InvalidCall;
  std::memcpy(&m_shaderConstants[reg * 4], data, registerCount * 4 * sizeof(float));
  return Result::Ok;
}

// Checks only the states whose values form a known range; the default case lets the others take
// any number.
bool DeviceBase::validRenderState(RenderState state, std::uint32_t value) {
  switch (state) {
    case RenderState::FillMode:
      return inRange(value, 1, 3);
    case RenderState::ShadeMode:
      return inRange(value, 1, 2);
    case RenderState::SrcBlend:
    case RenderState::DestBlend:
      return inRange(value, 1, 11);
    case RenderState::CullMode:
      return inRange(value, 1, 3);
    case RenderState::ZFunc:
    case RenderState::AlphaFunc:
    case RenderState::StencilFunc:
      return inRange(value, 1, 8);
    case RenderState::StencilFail:
    case RenderState::StencilZFail:
    case RenderState::StencilPass:
      return inRange(value, 1, 8);
    case RenderState::VertexBlend:
      return value <= 3;
    case RenderState::BlendOp:
      return inRange(value, 1, 5);
    case RenderState::Count:
      return false;
    default:
      return true;
  }
}

// Stores the value and passes it on only when it differs. `stateCalls` counts every attempt and
// `stateWrites` the real changes, so the two together show how much repetition was filtered out.
Result DeviceBase::setRenderState(RenderState state, std::uint32_t value) {
  Call& c = record(CallKind::SetRenderState);
  c.a = rs(state);
  c.b = value;
  ++m_stats.stateCalls;
  if (!validRenderState(state, value)) {
    c.changed = false;
    return Result::InvalidCall;
  }
  // Both reference values are 8 bits wide. Masking before the comparison makes 0x180 after 0x80
  // count as no change; the recorded call still shows 0x180.
  if (state == RenderState::AlphaRef || state == RenderState::StencilRef) value &= 0xFF;
  std::uint32_t& slot = m_renderStates[rs(state)];
  if (slot == value) {
    c.changed = false;
    return Result::Ok;
  }
  slot = value;
  ++m_stats.stateWrites;
  applyRenderState(state, value);
  return Result::Ok;
}

std::uint32_t DeviceBase::getRenderState(RenderState state) const {
  return rs(state) < kRenderStateCount ? m_renderStates[rs(state)] : 0;
}

Result DeviceBase::setTextureStageState(std::uint32_t stage, StageState state,
                                        std::uint32_t value) {
  Call& c = record(CallKind::SetTextureStageState);
  c.a = stage;
  c.b = v(state);
  c.c = value;
  ++m_stats.stateCalls;
  // Stage and state are checked before anything else because both serve as array indices below. A
  // state without a case in the switch accepts any value.
  bool ok = stage < kMaxTextureStages && v(state) < kStageStateCount;
  if (ok) {
    switch (state) {
      case StageState::ColorOp:
      case StageState::AlphaOp:
        ok = validTexOp(value);
        break;
      case StageState::ColorArg1:
      case StageState::ColorArg2:
      case StageState::AlphaArg1:
      case StageState::AlphaArg2:
        ok = validTexArg(value);
        break;
      case StageState::TexCoordIndex:
        ok = value < 8;
        break;
      case StageState::AddressU:
      case StageState::AddressV:
        ok = inRange(value, 1, 3);
        break;
      case StageState::MagFilter:
      case StageState::MinFilter:
      case StageState::MipFilter:
        ok = value <= 3;
        break;
      case StageState::MaxAnisotropy:
        ok = inRange(value, 1, 16);
        break;
      case StageState::Count:
        ok = false;
        break;
    }
  }
  if (!ok) {
    c.changed = false;
    return Result::InvalidCall;
  }
  std::uint32_t& slot = m_stageStates[stage][v(state)];
  if (slot == value) {
    c.changed = false;
    return Result::Ok;
  }
  slot = value;
  ++m_stats.stateWrites;
  applyStageState(stage, state, value);
  return Result::Ok;
}

std::uint32_t DeviceBase::getTextureStageState(std::uint32_t stage, StageState state) const {
  if (stage >= kMaxTextureStages || v(state) >= kStageStateCount) return 0;
  return m_stageStates[stage][v(state)];
}

Result DeviceBase::setTexture(std::uint32_t stage, Texture* texture) {
  Call& c = record(CallKind::SetTexture);
  c.a = stage;
  c.object = texture;
  ++m_stats.stateCalls;
  if (stage >= kMaxTextureStages) return Result::InvalidCall;
  auto* t = static_cast<MemTexture*>(texture);
  // Refuses a texture of another device, and also one that was detached, whose device is null.
  if (t && t->device() != this) return Result::InvalidCall;
  if (m_textures[stage] == t) {
    c.changed = false;
    return Result::Ok;
  }
  // The new reference is taken before the old one is given up. The stage keeps its reference until
  // another texture, a reset or the end of the device replaces it.
  if (t) t->addRef();
  if (m_textures[stage]) m_textures[stage]->release();
  m_textures[stage] = t;
  ++m_stats.stateWrites;
  applyTexture(stage, t);
  return Result::Ok;
}

// Adds no reference, so a caller that wants to keep the texture must add its own.
Texture* DeviceBase::getTexture(std::uint32_t stage) const {
  return stage < kMaxTextureStages ? m_textures[stage] : nullptr;
}

// Finds the stored matrix that belongs to the state number, then compares and passes it on like
// the other setters. Texture and world matrices are ranges of numbers: `World` + 3 means
// `m_world[3]`. A number outside the known ranges is refused.
Result DeviceBase::setTransform(TransformState state, const Matrix& matrix) {
  Call& c = record(CallKind::SetTransform);
  c.a = v(state);
  c.matrix = matrix;
  ++m_stats.stateCalls;
  Matrix* slot = nullptr;
  const std::uint32_t s = v(state);
  if (state == TransformState::View) {
    slot = &m_view;
  } else if (state == TransformState::Projection) {
    slot = &m_projection;
  } else if (s >= v(TransformState::Texture0) &&
             s < v(TransformState::Texture0) + kMaxTextureStages) {
    slot = &m_textureTransforms[s - v(TransformState::Texture0)];
  } else if (s >= v(TransformState::World) && s < v(TransformState::World) + kMaxWorldMatrices) {
    slot = &m_world[s - v(TransformState::World)];
  }
  if (!slot) return Result::InvalidCall;
  if (*slot == matrix) {
    c.changed = false;
    return Result::Ok;
  }
  *slot = matrix;
  ++m_stats.stateWrites;
  applyTransform(state, matrix);
  return Result::Ok;
}

Matrix DeviceBase::getTransform(TransformState state) const {
  const std::uint32_t s = v(state);
  if (state == TransformState::View) return m_view;
  if (state == TransformState::Projection) return m_projection;
  if (s >= v(TransformState::Texture0) && s < v(TransformState::Texture0) + kMaxTextureStages)
    return m_textureTransforms[s - v(TransformState::Texture0)];
  if (s >= v(TransformState::World) && s < v(TransformState::World) + kMaxWorldMatrices)
    return m_world[s - v(TransformState::World)];
  // An unknown state number yields the same default matrix that `restoreDefaults` uses.
  return Matrix{};
}

// Defines a light without switching it on. Any index up to `kMaxLightIndex` may be defined; the
// smaller limit on lights that shine together is enforced in `lightEnable`.
Result DeviceBase::setLight(std::uint32_t index, const Light& light) {
  Call& c = record(CallKind::SetLight);
  c.a = index;
  if (index > kMaxLightIndex) return Result::InvalidCall;
  if (light.type != LightType::Point && light.type != LightType::Spot &&
      light.type != LightType::Directional)
    return Result::InvalidCall;
  m_lights[index] = light;
  applyLight(index);
  return Result::Ok;
}

Result DeviceBase::getLight(std::uint32_t index, Light& out) const {
  auto it = m_lights.find(index);
  if (it == m_lights.end()) return Result::InvalidCall;
  out = it->second;
  return Result::Ok;
}

Result DeviceBase::lightEnable(std::uint32_t index, bool enable) {
  Call& c = record(CallKind::LightEnable);
  c.a = index;
  c.b = enable ? 1 : 0;
  if (index > kMaxLightIndex) return Result::InvalidCall;
  // Enabling an index that was never set stores a directional light under it, so that `getLight`
  // finds one from then on.
  if (enable && !m_lights.count(index))
    m_lights[index] = Light{LightType::Directional, {1, 1, 1, 0}, {}, {}, {}, {0, 0, 1}};
  // Only a light that is not yet on counts against the limit. With all places taken, enabling one
  // of the active lights again still succeeds as an unchanged call.
  if (enable && !m_enabledLights.count(index) && m_enabledLights.size() >= kMaxActiveLights)
    return Result::InvalidCall;
  const bool was = m_enabledLights.count(index) != 0;
  if (was == enable) {
    c.changed = false;
    return Result::Ok;
  }
  if (enable)
    m_enabledLights.insert(index);
  else
    m_enabledLights.erase(index);
  applyLightEnable(index, enable);
  return Result::Ok;
}

bool DeviceBase::isLightEnabled(std::uint32_t index) const {
  return m_enabledLights.count(index) != 0;
}

Result DeviceBase::setMaterial(const Material& material) {
  record(CallKind::SetMaterial);
  m_material = material;
  applyMaterial();
  return Result::Ok;
}

// Takes either a shader handle, which must exist, or a vertex format; 0 passes without a check. No
// hook is called, because `currentLayout` looks the handle up at each draw.
Result DeviceBase::setVertexShader(std::uint32_t handle) {
  Call& c = record(CallKind::SetVertexShader);
  c.a = handle;
  ++m_stats.stateCalls;
  if (handle & kShaderHandleBit) {
    if (!m_shaders.count(handle)) return Result::InvalidCall;
  } else if (handle != 0 && vertexSize(handle) == 0) {
    return Result::InvalidCall;
  }
  if (m_vertexShader == handle) {
    c.changed = false;
    return Result::Ok;
  }
  ++m_stats.stateWrites;
  m_vertexShader = handle;
  return Result::Ok;
}

Result DeviceBase::setStreamSource(std::uint32_t stream, VertexBuffer* buffer,
                                   std::uint32_t stride) {
  Call& c = record(CallKind::SetStreamSource);
  c.a = stream;
  c.b = stride;
  c.object = buffer;
  if (stream >= kMaxStreams) return Result::InvalidCall;
  auto* b = static_cast<MemVertexBuffer*>(buffer);
  if (b && b->device() != this) return Result::InvalidCall;
  // Reference first, release second: when the same buffer is set again and the device holds its
  // last reference, the other order would delete it before it is stored. The stride is not judged
  // here, as the layout it must fit is known only at the draw.
  if (b) b->addRef();
  if (m_stream) m_stream->release();
  m_stream = b;
  m_streamStride = stride;
  return Result::Ok;
}

Result DeviceBase::setIndices(IndexBuffer* buffer, std::uint32_t baseVertexIndex) {
  Call& c = record(CallKind::SetIndices);
  c.a = baseVertexIndex;
  c.object = buffer;
  auto* b = static_cast<MemIndexBuffer*>(buffer);
  if (b && b->device() != this) return Result::InvalidCall;
  if (b) b->addRef();
  if (m_indexBuffer) m_indexBuffer->release();
  m_indexBuffer = b;
  m_baseVertexIndex = baseVertexIndex;
  return Result::Ok;
}

// An unknown shader handle gives an empty layout, and the draw methods test `valid` before they
// use it.
VertexLayout DeviceBase::currentLayout() const {
  if (m_vertexShader & kShaderHandleBit) {
    auto it = m_shaders.find(m_vertexShader);
    return it == m_shaders.end() ? VertexLayout{} : it->second.layout;
  }
  return layoutFromFormat(m_vertexShader);
}

// Common end of the four draws, reached after their checks. `call` is null when nothing is being
// recorded. A draw of no primitives succeeds without reaching the backend, and the statistics
// count successful draws only.
Result DeviceBase::finishDraw(Call* call, const DrawRequest& request) {
  if (call) {
    call->object = m_textures[0];
    call->shader = m_vertexShader;
  }
  if (request.primitiveCount == 0) return Result::Ok;
  const Result r = doDraw(request);
  if (succeeded(r)) {
    ++m_stats.drawCalls;
    m_stats.primitives += request.primitiveCount;
  }
  return r;
}

Result DeviceBase::drawPrimitive(PrimitiveType type, std::uint32_t startVertex,
                                 std::uint32_t primitiveCount) {
  Call& c = record(CallKind::DrawPrimitive);
  c.a = v(type);
  c.b = primitiveCount;
  c.c = startVertex;
  DrawRequest d;
  d.layout = currentLayout();
  const unsigned n = verticesForPrimitives(type, primitiveCount);
  // `verticesForPrimitives` giving 0 for a non-zero count marks a request that cannot be drawn.
  // The stride may be larger than the layout, which leaves unused bytes between vertices, but
  // never smaller.
  if (!m_stream || m_stream->isLocked() || !d.layout.valid || m_streamStride < d.layout.stride ||
      (primitiveCount > 0 && n == 0))
    return Result::InvalidCall;
  // A valid layout holds a position of at least 12 bytes, so the stride check above also keeps 0
  // out of this division. Only whole vertices count: 100 bytes at stride 24 hold 4, so a triangle
  // may start at vertex 1 but not at 2.
  const std::uint64_t available = m_stream->sizeBytes() / m_streamStride;
  if (std::uint64_t(startVertex) + n > available) return Result::InvalidCall;
  d.type = type;
  d.primitiveCount = primitiveCount;
  d.vertices = m_stream->data();
  d.stride = m_streamStride;
  d.firstVertex = startVertex;
  d.vertexEnd = startVertex + n;
  c.e = n;
  return finishDraw(m_recording ? &m_calls.back() : nullptr, d);
}

Result DeviceBase::drawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex,
                                        std::uint32_t vertexCount, std::uint32_t startIndex,
                                        std::uint32_t primitiveCount) {
  Call& c = record(CallKind::DrawIndexedPrimitive);
  c.a = v(type);
  c.b = primitiveCount;
  c.c = startIndex;
  c.d = minIndex;
  c.e = vertexCount;
  DrawRequest d;
  d.layout = currentLayout();
  const unsigned n = verticesForPrimitives(type, primitiveCount);
  if (!m_stream || !m_indexBuffer || m_stream->isLocked() || m_indexBuffer->isLocked() ||
      !d.layout.valid || m_streamStride < d.layout.stride || (primitiveCount > 0 && n == 0))
    return Result::InvalidCall;
  if (std::uint64_t(startIndex) + n > m_indexBuffer->indexCount()) return Result::InvalidCall;
  const std::uint64_t available = m_stream->sizeBytes() / m_streamStride;
  // Besides checking the caller's range, this proves that the base does not exceed `available`, so
  // the subtraction below cannot wrap.
  if (std::uint64_t(m_baseVertexIndex) + minIndex + vertexCount > available)
    return Result::InvalidCall;
  // Indices count from the base vertex: with 100 vertices and a base of 60 the end is 40, and 39
  // is the highest index allowed.
  const std::uint32_t vertexEnd = static_cast<std::uint32_t>(available - m_baseVertexIndex);
  const std::uint16_t* idx = m_indexBuffer->indices() + startIndex;
  const IndexRange range = indexRange(idx, n);
  // Tests the indices themselves against the buffer's end. The caller's `minIndex` and
  // `vertexCount` are not enforced on them; the backend gets the range that was found.
  if (n > 0 && range.max >= vertexEnd) return Result::InvalidCall;
  d.type = type;
  d.primitiveCount = primitiveCount;
  // The base is already added to the pointer, so the backend uses the indices as they stand.
  d.vertices = m_stream->data() + std::size_t(m_baseVertexIndex) * m_streamStride;
  d.stride = m_streamStride;
  d.vertexEnd = vertexEnd;
  d.indices = idx;
  d.indexCount = n;
  d.minIndex = range.min;
  d.maxIndex = range.max;
  return finishDraw(m_recording ? &m_calls.back() : nullptr, d);
}

Result DeviceBase::drawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount,
                                   const void* vertices, std::uint32_t stride) {
  Call& c = record(CallKind::DrawPrimitiveUP);
  c.a = v(type);
  c.b = primitiveCount;
  // Drawing from memory unbinds stream 0.
  if (m_stream) m_stream->release();
  // Happens before the checks, so a refused call has unbound the stream as well. The next draw
  // from a buffer needs `setStreamSource` again.
  m_stream = nullptr;
  m_streamStride = 0;
  DrawRequest d;
  d.layout = currentLayout();
  const unsigned n = verticesForPrimitives(type, primitiveCount);
  if (!vertices || !d.layout.valid || stride < d.layout.stride || (primitiveCount > 0 && n == 0))
    return Result::InvalidCall;
  c.e = n;
  // The bytes are copied because the memory belongs to the caller, who may reuse it after the
  // call.
  if (m_recording)
    c.vertices.assign(static_cast<const std::uint8_t*>(vertices),
                      static_cast<const std::uint8_t*>(vertices) + std::size_t(n) * stride);
  d.type = type;
  d.primitiveCount = primitiveCount;
  d.vertices = static_cast<const std::uint8_t*>(vertices);
  d.stride = stride;
  d.vertexEnd = n;
  return finishDraw(m_recording ? &m_calls.back() : nullptr, d);
}

Result DeviceBase::drawIndexedPrimitiveUP(PrimitiveType type, std::uint32_t minIndex,
                                          std::uint32_t vertexCount, std::uint32_t primitiveCount,
                                          const void* indices, IndexFormat, const void* vertices,
                                          std::uint32_t stride) {
  Call& c = record(CallKind::DrawIndexedPrimitiveUP);
  c.a = v(type);
  c.b = primitiveCount;
  c.d = minIndex;
  c.e = vertexCount;
  // Drawing from memory gives up both bindings, stream and indices, even when the call is refused
  // further down.
  if (m_stream) m_stream->release();
  m_stream = nullptr;
  m_streamStride = 0;
  if (m_indexBuffer) m_indexBuffer->release();
  m_indexBuffer = nullptr;
  DrawRequest d;
  d.layout = currentLayout();
  const unsigned n = verticesForPrimitives(type, primitiveCount);
  if (!vertices || !indices || !d.layout.valid || stride < d.layout.stride ||
      (primitiveCount > 0 && n == 0))
    return Result::InvalidCall;
  // `vertices` points at vertex 0 and not at `minIndex`, so the memory must reach up to this end.
  // With `minIndex` 10 and 4 vertices the end is 14, the allowed indices are 10 to 13, and a
  // recording copies 14 vertices.
  const std::uint64_t end = std::uint64_t(minIndex) + vertexCount;
  if (end > kMaxIndexedVertices) return Result::InvalidCall;
  const auto* idx = static_cast<const std::uint16_t*>(indices);
  const IndexRange range = indexRange(idx, n);
  // Stricter than `drawIndexedPrimitive`: there is no buffer size to test against, so the caller's
  // stated range is the only bound and each index has to lie within it.
  if (n > 0 && (range.min < minIndex || range.max >= end)) return Result::InvalidCall;
  if (m_recording) {
    c.vertices.assign(static_cast<const std::uint8_t*>(vertices),
                      static_cast<const std::uint8_t*>(vertices) + std::size_t(end) * stride);
    c.indices.assign(idx, idx + n);
  }
  d.type = type;
  d.primitiveCount = primitiveCount;
  d.vertices = static_cast<const std::uint8_t*>(vertices);
  d.stride = stride;
  d.vertexEnd = static_cast<std::uint32_t>(end);
  d.indices = idx;
  d.indexCount = n;
  d.minIndex = range.min;
  d.maxIndex = range.max;
  return finishDraw(m_recording ? &m_calls.back() : nullptr, d);
}

}  // namespace pf::gfx
