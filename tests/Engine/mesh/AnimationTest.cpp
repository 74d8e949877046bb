/*
 * Checks how an animation parsed from bytes in memory turns a time into one matrix per bone. The
 * playback tests build a file with the mesh file writer, parse it through load(), and call
 * update() before they read a frame matrix. update() takes an absolute time, not a step, so calls
 * within one test do not add up. The last test damages a good file at known byte offsets and
 * compares the error text, including that of parent links that never reach a root.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/meshfiles/MeshFileWriter.h"
#include "Engine/cAnimation.h"
#include "Engine/cError.h"

namespace {

using Engine::cAnimation;

// The bytes are often a temporary that is gone before update() runs, so the tests need the
// constructor to take over everything it reads.
cAnimation load(const std::vector<std::uint8_t>& bytes) {
  return cAnimation("test.anim", bytes.data(), bytes.size());
}

// The expected matrix is a flat array in row order: element 12 is m[3][0], the x translation.
void expectMatrix(const Matrix4x4& got, const meshfiles::Matrix& want) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.m[i / 4][i % 4], want[i], 1e-5f) << "element " << i;
}

// Default matrices are identities, so kOneRef leaves a single bone's keys as they are. kNoRefs is
// empty but not null: update() still evaluates the bones with it, whereas a null pointer stops the
// evaluation.
const std::vector<Matrix4x4> kOneRef(1), kNoRefs, kTwoRefs(2), kThreeRefs(3);

TEST(Animation, InterpolatesTranslationKeepingUnitRows) {
  meshfiles::Bone bone;
  bone.keys = {{meshfiles::identity(), 0.0f}, {meshfiles::translation(2, 0, 0), 1.0f}};
  cAnimation anim = load(meshfiles::writeAnimation(2.0f, {bone}));
  // Halfway between the keys at 0 and 1, so x goes from 0 to 2 and stands at 1.
  anim.update(0.5f, &kOneRef);
  expectMatrix(*anim.getFrameMatrix(0), meshfiles::translation(1, 0, 0));
  EXPECT_FLOAT_EQ(anim.getCurrentTime(), 0.5f);
}

TEST(Animation, TimeWrapsAtLengthAndKeysClampAtBothEnds) {
  meshfiles::Bone bone;
  bone.keys = {{meshfiles::translation(1, 0, 0), 0.5f}, {meshfiles::translation(3, 0, 0), 1.5f}};
  cAnimation anim = load(meshfiles::writeAnimation(2.0f, {bone}));
  anim.update(2.25f, &kOneRef);  // before the first key once wrapped
  EXPECT_FLOAT_EQ(anim.getCurrentTime(), 0.25f);
  expectMatrix(*anim.getFrameMatrix(0), meshfiles::translation(1, 0, 0));
  // Time 1.0 is midway between the keys at 0.5 and 1.5, hence x = 2. Added to the earlier 0.25 it
  // would have given 2.5.
  anim.update(1.0f, &kOneRef);
  expectMatrix(*anim.getFrameMatrix(0), meshfiles::translation(2, 0, 0));
  // -0.25 + 2 = 1.75, which is past the last key at 1.5, so that key's x = 3 holds.
  anim.update(-0.25f, &kOneRef);  // negative times wrap up into the length
  EXPECT_FLOAT_EQ(anim.getCurrentTime(), 1.75f);
  expectMatrix(*anim.getFrameMatrix(0), meshfiles::translation(3, 0, 0));
  // Without reference matrices nothing is evaluated.
  anim.update(1.0f, nullptr);
  EXPECT_FLOAT_EQ(anim.getCurrentTime(), 1.75f);
}

TEST(Animation, ChildListedBeforeParentIsComposedAfterIt) {
  // meshfiles::Bone 0 is a child of bone 2, itself a child of bone 1. The parents rotate
  // by 90 degrees, so child x parent and parent x child differ.
  meshfiles::Bone child, root, middle;
  child.parent = 2;
  child.keys = {{meshfiles::translation(1, 0, 0), 0.0f}};
  root.keys = {{meshfiles::rotationZThenTranslation(1.5707964f, 0, 0, 0), 0.0f}};
  middle.parent = 1;
  middle.keys = {{meshfiles::translation(0, 0, 5), 0.0f}};
  cAnimation anim = load(meshfiles::writeAnimation(1.0f, {child, root, middle}));
  anim.update(0.0f, &kNoRefs);
  // child x middle x root: (1,0,0) rotated to (0,1,0), then (0,0,5) added.
  const Matrix4x4& m = *anim.getFrameMatrix(0);
  // The reverse order, root x middle x child, would leave the translation at (1, 0, 5), so x and y
  // tell the two orders apart while z does not.
  EXPECT_NEAR(m.m[3][0], 0.0f, 1e-5f);
  EXPECT_NEAR(m.m[3][1], 1.0f, 1e-5f);
  EXPECT_NEAR(m.m[3][2], 5.0f, 1e-5f);
  // A bone without keys is the identity, and a root bone is its own key.
  expectMatrix(*anim.getFrameMatrix(1), meshfiles::rotationZThenTranslation(1.5707964f, 0, 0, 0));
}

TEST(Animation, ReferenceMatricesAreInvertedIntoBonesWithKeys) {
  meshfiles::Bone keyed, bare;
  keyed.keys = {{meshfiles::translation(3, 0, 0), 0.0f}};
  cAnimation anim = load(meshfiles::writeAnimation(1.0f, {keyed, bare}));
  std::vector<Matrix4x4> refs(2);
  refs[0].setTranslation({1, 0, 0});
  refs[1].setTranslation({7, 0, 0});
  // The inverse reference comes before the key: -1 + 3 = 2 along x.
  anim.update(0.0f, &refs);
  expectMatrix(*anim.getFrameMatrix(0), meshfiles::translation(2, 0, 0));
  expectMatrix(*anim.getFrameMatrix(1), meshfiles::identity());  // no keys: refs ignored
}

TEST(Animation, EmptyAnimationOnlyTracksTime) {
  cAnimation anim = load(meshfiles::writeAnimation(3.0f, {}));
  EXPECT_EQ(anim.getBoneCount(), 0u);
  anim.update(4.0f, &kOneRef);
  EXPECT_FLOAT_EQ(anim.getCurrentTime(), 1.0f);
}

TEST(Animation, BadFilesAreRefused) {
  meshfiles::Bone a, b;
  a.keys = {{meshfiles::identity(), 0.0f}};
  const std::vector<std::uint8_t> good = meshfiles::writeAnimation(1.0f, {a, b});
  auto patched = [&](std::size_t offset, const void* value, std::size_t n) {
    std::vector<std::uint8_t> bytes = good;
    std::memcpy(bytes.data() + offset, value, n);
    return bytes;
  };
  const std::int32_t parents[] = {2, -2, 1};
  // A 12-byte header, then the first bone: key count and parent (8), one key of 16 floats and a
  // time (68), closing signature (4). The second bone starts at 92.
  const std::size_t secondBone = 12 + 8 + 68 + 4;
  // The parent follows the key count, so the two links lie at 16 and 96.
  auto withParents = [&](std::int32_t p0, std::int32_t p1) {
    auto bytes = patched(16, &p0, 4);
    std::memcpy(bytes.data() + secondBone + 4, &p1, 4);
    return bytes;
  };
  const std::uint32_t hugeKeys = 0x10000000u;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  const Case cases[] = {
      {"no signature", patched(0, "kuzO", 4), "Invalid resource format"},
      {"ends after the key count", {good.begin(), good.begin() + 16}, "Unexpected end of source"},
      {"ends inside a key", {good.begin(), good.begin() + 40}, "Unexpected end of source"},
      {"empty", {}, "Unexpected end of source"},
      {"bad closing signature", patched(secondBone - 4, "ozuk", 4), "Invalid resource format"},
      {"parent past the bones", patched(16, &parents[0], 4), "Invalid resource format"},
      {"parent below -1", patched(16, &parents[1], 4), "Invalid resource format"},
      {"bone is its own parent", withParents(0, -1), "Invalid resource format"},
      {"cycle of two", withParents(1, 0), "Invalid resource format"},
      {"key count past the end", patched(12, &hugeKeys, 4), "Unexpected end of source"},
      {"bone count past the end", patched(4, &hugeKeys, 4), "Unexpected end of source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // For the empty case the size is 0 and data() may be null, so the size has to be checked
      // before any read.
      load(c.bytes);
      ADD_FAILURE() << "loaded";
    } catch (const Engine::cError& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
  }
  // A parent chain that ends at a root loads.
  EXPECT_NO_THROW(load(withParents(-1, 0)));
}

}  // namespace
