// Engine::cAnimation: a skeletal key-frame animation read from a "kuzo"
// animation file; computes one matrix per bone for a time.
// Bone matrices are composed child x parent; every parent chain of a loaded
// animation ends at a root (bad parents are refused when the file is read).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Matrix4x4.h"
#include "Engine/cResource.h"

namespace Engine {

class cAnimation : public cResource {
 public:
  struct Key {
    Matrix4x4 matrix;
    float time = 0.0f;  // seconds
  };
  struct Bone {
    std::vector<Key> keys;  // in file order
    std::int32_t parent = -1;
  };

  // Reads and parses the named file through the file manager. Throws the
  // engine errors "Invalid resource format" or "Unexpected end of source"
  // for a bad file, and "Can't open animation file" when there is none.
  explicit cAnimation(const std::string& name);
  // Parses animation file bytes already in memory (same errors).
  cAnimation(const std::string& name, const void* data, std::size_t size);
  // An animation with no bones and length 1 (what a failed load leaves).
  static cAnimation* createEmpty(const std::string& name);

  int getType() override { return 6; }

  // Evaluates the animation at `time` (seconds, wrapped into the length) into
  // the frame matrices. `refs` are the mesh's bind matrices, read only: for
  // each bone j with keys and j < refs->size(), the frame matrix becomes
  // inverse(refs[j]) x pose. Null refs, or the same time as last time: nothing.
  void update(float time, const std::vector<Matrix4x4>* refs);
  // The matrix of bone `index` from the last update; index must be below the
  // bone count.
  const Matrix4x4* getFrameMatrix(unsigned index) const;

  float getLength() const { return m_length; }
  // The last evaluated time wrapped into the length; -1 before the first.
  float getCurrentTime() const { return m_currentTime; }
  const std::vector<Bone>& getBones() const { return m_bones; }
  std::size_t getBoneCount() const { return m_bones.size(); }
  // One matrix per bone, in bone order: the result of the last update.
  const std::vector<Matrix4x4>& getCurrentFrame() const { return m_current_frame; }

 private:
  struct EmptyTag {};
  cAnimation(const std::string& name, EmptyTag) : cResource(name) {}
  void parse(const std::uint8_t* data, std::size_t size);
  void resolveBone(std::size_t index);

  float m_currentTime = -1.0f;
  std::vector<bool> m_done;
  std::vector<Matrix4x4> m_current_frame;
  std::vector<Bone> m_bones;
  float m_length = 1.0f;
};

}  // namespace Engine
