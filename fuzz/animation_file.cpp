// Animation file parsing and evaluation on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/cAnimation.h"
#include "Engine/cError.h"

// Builds an animation from the input, updates it with a positive and a negative value into one
// matrix buffer, then reads each bone's frame matrix, accepting cError as ordinary rejection.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    Engine::cAnimation anim("fuzz.anim", data, size);
    std::vector<Matrix4x4> refs(anim.getBoneCount() / 2 + 1);
    anim.update(0.37f, &refs);
    anim.update(-5.5f, &refs);
    for (unsigned i = 0; i < anim.getBoneCount(); ++i) (void)anim.getFrameMatrix(i)->m[3][0];
  } catch (const Engine::cError&) {
  }
  return 0;
}
