// Animation files: "kuzo", bone count, length, then per bone its key count,
// parent index, keys (16 floats row by row and a time) and "kuzo" again.
// Every field is checked against the bytes present before it is read. Parent
// indexes must name a bone of the file and no parent chain may loop back on
// itself, so composing a frame always terminates.
#include "Engine/cAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/EngineErrors.h"
#include "Engine/FileSeam.h"

namespace Engine {

namespace {

constexpr char kSignature[4] = {'k', 'u', 'z', 'o'};
constexpr const char* kInvalidFormat = "Invalid resource format";
constexpr const char* kUnexpectedEnd = "Unexpected end of source";
constexpr std::size_t kKeyBytes = 17 * 4;

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  void need(std::size_t bytes) const {
    if (bytes > m_size - m_pos) throw cError(kUnexpectedEnd);
  }
  std::uint32_t u32() {
    need(4);
    std::uint32_t v;
    std::memcpy(&v, m_data + m_pos, 4);
    m_pos += 4;
    return v;
  }
  float f32() {
    need(4);
    float v;
    std::memcpy(&v, m_data + m_pos, 4);
    m_pos += 4;
    return v;
  }
  void signature() {
    need(4);
    if (std::memcmp(m_data + m_pos, kSignature, 4) != 0) throw cError(kInvalidFormat);
    m_pos += 4;
  }
  std::size_t left() const { return m_size - m_pos; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

}  // namespace

cAnimation::cAnimation(const std::string& name) : cResource(name) {
  std::vector<unsigned char> bytes;
  if (!fileSeam::readWholeFile(name, bytes)) throw cError("Can't open animation file");
  parse(bytes.data(), bytes.size());
}

cAnimation::cAnimation(const std::string& name, const void* data, std::size_t size)
    : cResource(name) {
  parse(static_cast<const std::uint8_t*>(data), data ? size : 0);
}

cAnimation* cAnimation::createEmpty(const std::string& name) {
  return new cAnimation(name, EmptyTag{});
}

void cAnimation::parse(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  in.signature();
  const std::uint32_t boneCount = in.u32();
  m_length = in.f32();
  // Each bone takes at least 12 bytes: refuse counts the file cannot hold
  // before sizing anything by them.
  if (boneCount > in.left() / 12) throw cError(kUnexpectedEnd);
  m_bones.resize(boneCount);
  m_current_frame.resize(boneCount);
  m_done.assign(boneCount, false);
  for (Bone& bone : m_bones) {
    const std::uint32_t keyCount = in.u32();
    bone.parent = static_cast<std::int32_t>(in.u32());
    if (keyCount > in.left() / kKeyBytes) throw cError(kUnexpectedEnd);
    bone.keys.resize(keyCount);
    for (Key& key : bone.keys) {
      for (auto& row : key.matrix.m)
        for (float& v : row) v = in.f32();
      key.time = in.f32();
    }
    in.signature();
  }
  // Parents: -1 or an index of this file, and no chain may come back to a
  // bone already on it. Colours: 0 unvisited, 1 on the current chain, 2 ends at a root.
  for (const Bone& bone : m_bones)
    if (bone.parent < -1 || (bone.parent >= 0 && std::uint32_t(bone.parent) >= boneCount))
      throw cError(kInvalidFormat);
  std::vector<std::uint8_t> state(boneCount, 0);
  for (std::uint32_t i = 0; i < boneCount; ++i) {
    std::int32_t b = std::int32_t(i);
    while (b >= 0 && state[b] == 0) {
      state[b] = 1;
      b = m_bones[b].parent;
    }
    if (b >= 0 && state[b] == 1) throw cError(kInvalidFormat);
    for (b = std::int32_t(i); b >= 0 && state[b] == 1; b = m_bones[b].parent) state[b] = 2;
  }
}

void cAnimation::update(float time, const std::vector<Matrix4x4>* refs) {
  if (!refs || time == m_currentTime) return;
  // A zero or broken length leaves the time unwrapped rather than NaN.
  if (m_length != 0.0f && std::isfinite(m_length)) {
    m_currentTime = std::fmod(time, m_length);
    if (m_currentTime < 0.0f) m_currentTime += m_length;
  } else {
    m_currentTime = time;
  }
  const float now = m_currentTime;

  for (std::size_t i = 0; i < m_bones.size(); ++i) {
    m_done[i] = false;
    const std::vector<Key>& keys = m_bones[i].keys;
    Matrix4x4& out = m_current_frame[i];
    if (keys.empty()) {
      out = Matrix4x4::identity();
      continue;
    }
    std::size_t n = 0;
    while (n < keys.size() && !(keys[n].time > now)) ++n;
    if (n == keys.size()) {
      out = keys.back().matrix;
    } else if (n == 0) {
      out = keys[0].matrix;
    } else {
      const Key& p = keys[n - 1];
      const Key& q = keys[n];
      const float span = q.time - p.time;
      const float a = 1.0f - (now - p.time) / span;
      const float b = 1.0f - (q.time - now) / span;
      const Vector3 sp = p.matrix.getScale();
      const Vector3 sq = q.matrix.getScale();
      const Vector3 s{a * sp.x + b * sq.x, a * sp.y + b * sq.y, a * sp.z + b * sq.z};
      Matrix4x4 mp, mq;
      p.matrix.scaled(mp, a);
      q.matrix.scaled(mq, b);
      mp.add(out, mq);
      out.setRowLengths(s);
    }
  }

  for (std::size_t i = 0; i < m_bones.size(); ++i) resolveBone(i);

  const std::size_t common = std::min(m_bones.size(), refs->size());
  for (std::size_t j = 0; j < common; ++j) {
    if (m_bones[j].keys.empty()) continue;
    Matrix4x4 inverse = (*refs)[j];
    inverse.invertAffine();
    Matrix4x4 result;
    inverse.multiply(result, m_current_frame[j]);
    m_current_frame[j] = result;
  }
}

// Composes bone x parent for the bone and, first, its ancestors. Parent
// chains were checked at load to end at a root, so this walk is bounded by
// the bone count; it runs iteratively so deep chains cannot exhaust the stack.
void cAnimation::resolveBone(std::size_t index) {
  std::vector<std::size_t> chain;
  std::int32_t b = std::int32_t(index);
  while (b >= 0 && !m_done[b] && chain.size() <= m_bones.size()) {
    chain.push_back(std::size_t(b));
    b = m_bones[b].parent;
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const std::int32_t parent = m_bones[*it].parent;
    if (parent >= 0) m_current_frame[*it].multiplyInPlace(m_current_frame[parent]);
    m_done[*it] = true;
  }
}

const Matrix4x4* cAnimation::getFrameMatrix(unsigned index) const {
  ENGINE_ASSERT(index < m_current_frame.size());
  if (index >= m_current_frame.size()) return nullptr;
  return &m_current_frame[index];
}

}  // namespace Engine
