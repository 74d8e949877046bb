// Particle bitmap atlases of any bytes: the reader refuses them or reads
// them; the frames of a loaded atlas are asked for by the names the bundled
// atlas holds, inside and outside each image's frame range.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Gui/particles/guiParticleAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryFile file(data, size);
  guiParticleAtlas atlas("fuzz.atlas", nullptr);
  if (!atlas.read(file)) return 0;
  for (const char* name : {"flame", "spark", "smoke", "dot", "ring", "star", "", "missing"}) {
    const int count = atlas.getFrameCount(name);
    for (int frame : {-1, 0, count / 2, count - 1, count}) {
      int width = 0, height = 0;
      float left = 0, top = 0, right = 0, bottom = 0;
      atlas.getFrame(name, frame, &width, &height, &left, &top, &right, &bottom);
    }
  }
  return 0;
}
