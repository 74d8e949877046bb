/*
 * Serialises drawing calls into one flat byte vector and reads them back. Each recording method
 * appends an Op word and then its fields through put, and play reads the same fields in the same
 * order through Reader, so a writer and its case in play have to change together. Nothing in the
 * stream gives an entry's length: it follows from the op and from the counts and presence words
 * written ahead of optional data. Equality compares that vector and the start tables.
 */
#include "gfxFrameRecord.h"

#include <cstring>
#include <type_traits>

namespace pf::gfx {

namespace {

// Records hold these as their bytes: no padding inside, so equal values are
// equal bytes.
static_assert(sizeof(Matrix) == 64 && sizeof(Light) == 104 && sizeof(Material) == 68 &&
              sizeof(Viewport) == 24 && sizeof(Rect) == 16);

// Compares bit patterns, not numbers: 0.0f and -0.0f differ here, while two NaNs with the same
// bits match.
template <typename T>
bool sameBytes(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Reads a record's bytes front to back.
class Reader {
 public:
  // Holds raw pointers into the vector, so the vector must not change while a Reader is in use.
  explicit Reader(const std::vector<std::uint8_t>& bytes)
      : m_at(bytes.data()), m_end(bytes.data() + bytes.size()) {}
  // Meant to be asked between entries; get and take do no bounds check and rely on every entry
  // having been written whole.
  bool done() const { return m_at >= m_end; }
  template <typename T>
  T get() {
    T value;
    // Copied rather than cast because the stream is only 4-byte aligned, and a texture pointer or
    // a 64-bit generation may need more.
    std::memcpy(&value, m_at, sizeof value);
    // Advances by the exact size, without the rounding put does, so T must be a multiple of 4
    // bytes. That is why flags travel as 32-bit words and not as bool.
    m_at += sizeof value;
    return value;
  }
  // Points at `bytes` bytes and moves past them and their padding.
  const std::uint8_t* take(std::size_t bytes) {
    const std::uint8_t* p = m_at;
    // Three 16-bit indices take 6 bytes, for example, and the position moves on by 8.
    m_at += (bytes + 3) / 4 * 4;
    return p;
  }

 private:
  const std::uint8_t* m_at;
  const std::uint8_t* m_end;
};

}  // namespace

bool DrawTables::operator==(const DrawTables& o) const {
  // The sizes of world and lights are compared here so that the memcmp and the paired walk below
  // cannot run past the shorter table.
  if (renderStates != o.renderStates || stageStates != o.stageStates || textures != o.textures ||
      !(view == o.view) || !(projection == o.projection) || world.size() != o.world.size() ||
      lights.size() != o.lights.size() || enabledLights != o.enabledLights ||
      !sameBytes(material, o.material) || !sameBytes(viewport, o.viewport))
    return false;
  for (std::size_t i = 0; i < textureTransforms.size(); ++i)
    if (!(textureTransforms[i] == o.textureTransforms[i])) return false;
  if (!world.empty() && std::memcmp(world.data(), o.world.data(), world.size() * sizeof(Matrix)))
    return false;
  // Both maps iterate in index order, so equal tables line up pair by pair.
  for (auto a = lights.begin(), b = o.lights.begin(); a != lights.end(); ++a, ++b)
    if (a->first != b->first || !sameBytes(a->second, b->second)) return false;
  return true;
}

// The values live only inside records in memory, so they need to be distinct but may be
// renumbered.
enum class FrameRecord::Op : std::uint32_t {
  RenderState,
  StageState,
  Texture,
  Transform,
  Light,
  LightEnable,
  Material,
  Viewport,
  Clear,
  Draw,
  RestorePicture,
};

// The padding is zeros, not leftover bytes, so that equal input gives equal records.
void FrameRecord::put(const void* data, std::size_t bytes) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  m_bytes.insert(m_bytes.end(), p, p + bytes);
  // Everything after stays 4-byte aligned.
  if (const std::size_t rest = bytes % 4) m_bytes.insert(m_bytes.end(), 4 - rest, 0);
}

void FrameRecord::putOp(Op op) { put(static_cast<std::uint32_t>(op)); }

void FrameRecord::renderState(RenderState state, std::uint32_t value) {
  putOp(Op::RenderState);
  put(static_cast<std::uint32_t>(state));
  put(value);
}

void FrameRecord::stageState(std::uint32_t stage, StageState state, std::uint32_t value) {
  putOp(Op::StageState);
  put(stage);
  put(static_cast<std::uint32_t>(state));
  put(value);
}

void FrameRecord::texture(std::uint32_t stage, MemTexture* texture) {
  putOp(Op::Texture);
  put(stage);
  // Stores the address alone and takes no reference. The OpenGL device therefore plays out pending
  // entries before a texture's pixels change or the texture goes.
  put(texture);
}

void FrameRecord::transform(TransformState state, const Matrix& matrix) {
  putOp(Op::Transform);
  put(static_cast<std::uint32_t>(state));
  put(matrix);
}

void FrameRecord::light(std::uint32_t index, const Light* light) {
  putOp(Op::Light);
  put(index);
  // The presence word tells play whether a Light follows.
  put(std::uint32_t{light != nullptr});
  if (light) put(*light);
}

void FrameRecord::lightEnable(std::uint32_t index, bool enable, const Light* light) {
  putOp(Op::LightEnable);
  put(index);
  put(std::uint32_t{enable});
  put(std::uint32_t{light != nullptr});
  if (light) put(*light);
}

void FrameRecord::material(const Material& material) {
  putOp(Op::Material);
  put(material);
}

void FrameRecord::viewport(const Viewport& viewport) {
  putOp(Op::Viewport);
  put(viewport);
}

void FrameRecord::clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags,
                        std::uint32_t argb, float z, std::uint32_t stencil) {
  putOp(Op::Clear);
  put(flags);
  put(argb);
  put(z);
  put(stencil);
  // Written just before the rectangles, since play needs it to know how many bytes to take.
  put(rectCount);
  if (rectCount) put(rects, sizeof(Rect) * rectCount);
}

void FrameRecord::draw(const DrawRequest& d) {
  // The vertices the draw reads: the indices' range, or the run it draws.
  const std::uint32_t first = d.indices ? d.minIndex : d.firstVertex;
  // Indices from 10 to 14 keep 5 vertices, starting at vertex 10.
  const std::uint32_t count =
      d.indices ? d.maxIndex - d.minIndex + 1 : verticesForPrimitives(d.type, d.primitiveCount);
  putOp(Op::Draw);
  put(static_cast<std::uint32_t>(d.type));
  put(d.primitiveCount);
  put(d.stride);
  put(count);
  // Zero marks a draw without indices for play.
  put(d.indices ? d.indexCount : 0u);
  // The highest index after rebasing: 14 - 10 = 4. minIndex and firstVertex are not stored,
  // because the kept vertices begin at the first one read.
  put(d.indices ? d.maxIndex - d.minIndex : 0u);
  const VertexLayout& l = d.layout;
  // The layout goes in field by field so that no padding inside the struct can reach the
  // comparison.
  put(std::uint32_t{l.valid});
  put(std::uint32_t{l.pretransformed});
  put(l.stride);
  put(l.position);
  put(l.weights);
  put(l.weightCount);
  put(l.matrixIndices);
  put(l.normal);
  put(l.diffuse);
  put(l.specular);
  put(l.texCount);
  put(l.tex);
  put(d.vertices + std::size_t(first) * d.stride, std::size_t(count) * d.stride);
  if (d.indices) {
    // An offset, not a pointer, because the put below may reallocate m_bytes.
    const std::size_t at = m_bytes.size();
    put(d.indices, std::size_t(d.indexCount) * 2);
    auto* kept = reinterpret_cast<std::uint16_t*>(m_bytes.data() + at);
    // With a first vertex of 10, index 12 becomes 2. The same geometry read from another place in
    // the caller's buffer thus gives the same bytes.
    for (std::uint32_t i = 0; i < d.indexCount; ++i)
      kept[i] = static_cast<std::uint16_t>(kept[i] - first);
  }
}

void FrameRecord::restorePicture(std::uint32_t slot, std::uint64_t generation) {
  putOp(Op::RestorePicture);
  put(slot);
  put(generation);
}

// The player must not add to this record during playback, since the reader and the pointers handed
// out point into m_bytes. The OpenGL device stops recording before it calls this.
void FrameRecord::play(Player& player) const {
  Reader r(m_bytes);
  while (!r.done()) {
    switch (r.get<Op>()) {
      case Op::RenderState: {
        // Read into a local first: the order in which call arguments are evaluated is unspecified,
        // so two reads in one call could swap fields.
        const auto state = r.get<RenderState>();
        player.playRenderState(state, r.get<std::uint32_t>());
        break;
      }
      case Op::StageState: {
        const auto stage = r.get<std::uint32_t>();
        const auto state = r.get<StageState>();
        player.playStageState(stage, state, r.get<std::uint32_t>());
        break;
      }
      case Op::Texture: {
        const auto stage = r.get<std::uint32_t>();
        player.playTexture(stage, r.get<MemTexture*>());
        break;
      }
      case Op::Transform: {
        const auto state = r.get<TransformState>();
        player.playTransform(state, r.get<Matrix>());
        break;
      }
      case Op::Light: {
        const auto index = r.get<std::uint32_t>();
        Light light;
        const bool has = r.get<std::uint32_t>() != 0;
        if (has) light = r.get<Light>();
        // Points at a local, so the player has to copy the light if it keeps it.
        player.playLight(index, has ? &light : nullptr);
        break;
      }
      case Op::LightEnable: {
        const auto index = r.get<std::uint32_t>();
        const bool enable = r.get<std::uint32_t>() != 0;
        Light light;
        const bool has = r.get<std::uint32_t>() != 0;
        if (has) light = r.get<Light>();
        player.playLightEnable(index, enable, has ? &light : nullptr);
        break;
      }
      case Op::Material:
        player.playMaterial(r.get<Material>());
        break;
      case Op::Viewport:
        player.playViewport(r.get<Viewport>());
        break;
      case Op::Clear: {
        const auto flags = r.get<std::uint32_t>();
        const auto argb = r.get<std::uint32_t>();
        const auto z = r.get<float>();
        const auto stencil = r.get<std::uint32_t>();
        const auto rectCount = r.get<std::uint32_t>();
        const Rect* rects =
            rectCount ? reinterpret_cast<const Rect*>(r.take(sizeof(Rect) * rectCount)) : nullptr;
        player.playClear(rectCount, rects, flags, argb, z, stencil);
        break;
      }
      case Op::Draw: {
        DrawRequest d;
        d.type = r.get<PrimitiveType>();
        d.primitiveCount = r.get<std::uint32_t>();
        d.stride = r.get<std::uint32_t>();
        // The kept vertices start at 0, so their count is also the end of the range.
        d.vertexEnd = r.get<std::uint32_t>();
        d.indexCount = r.get<std::uint32_t>();
        d.maxIndex = r.get<std::uint32_t>();
        VertexLayout& l = d.layout;
        l.valid = r.get<std::uint32_t>() != 0;
        l.pretransformed = r.get<std::uint32_t>() != 0;
        l.stride = r.get<unsigned>();
        l.position = r.get<int>();
        l.weights = r.get<int>();
        l.weightCount = r.get<unsigned>();
        l.matrixIndices = r.get<int>();
        l.normal = r.get<int>();
        l.diffuse = r.get<int>();
        l.specular = r.get<int>();
        l.texCount = r.get<unsigned>();
        l.tex = r.get<std::array<int, 8>>();
        // Vertices and indices are used in place, not copied, and stay valid only while the record
        // is unchanged.
        d.vertices = r.take(std::size_t(d.vertexEnd) * d.stride);
        if (d.indexCount)
          d.indices = reinterpret_cast<const std::uint16_t*>(r.take(std::size_t(d.indexCount) * 2));
        player.playDraw(d);
        break;
      }
      case Op::RestorePicture: {
        const auto slot = r.get<std::uint32_t>();
        // Still has to be read, or the next op would be taken from the middle of this entry.
        r.get<std::uint64_t>();  // for comparing only
        player.playRestorePicture(slot);
        break;
      }
      default:
        // An unknown op has no known length, so nothing after it could be located.
        return;
    }
  }
}

bool FrameRecord::operator==(const FrameRecord& other) const {
  // The same entries played from different start tables can draw another picture, so both must
  // match.
  return m_bytes == other.m_bytes && start == other.start;
}

}  // namespace pf::gfx
