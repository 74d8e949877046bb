// Mesh file parsing on arbitrary bytes, every format picked by the file.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Engine/cError.h"
#include "resource/cMesh.h"

// Bytes 4 to 7 choose the mesh class; any value without its own case goes to cAniMesh, as does
// input under 8 bytes, which leaves format at 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint32_t format = 0;
  if (size >= 8) std::memcpy(&format, data + 4, 4);
  try {
    Engine::iMesh* mesh = nullptr;
    switch (format) {
      case 0x12:
        mesh = new Engine::cMesh<0x12>("f", data, size);
        break;
      case 0x102:
        mesh = new Engine::cMesh<0x102>("f", data, size);
        break;
      case 0x112:
        mesh = new Engine::cMesh<0x112>("f", data, size);
        break;
      default:
        mesh = new Engine::cAniMesh("f", data, size);
        break;
    }
    // Every index must address a vertex.
    const auto& idx = mesh->getIndexData();
    // Indices are 16-bit, low byte first: 0x34 then 0x12 gives 0x1234. Testing i + 1 skips an odd
    // last byte and keeps an empty buffer out of the loop.
    for (std::size_t i = 0; i + 1 < idx.size(); i += 2)
      if (std::uint32_t(idx[i] | idx[i + 1] << 8) >= mesh->getVertexCount()) __builtin_trap();
    // The cast widens the product, which could otherwise wrap in 32 bits.
    if (mesh->getVertexData().size() != std::size_t(mesh->getVertexCount()) * mesh->getVertexSize())
      __builtin_trap();
    delete mesh;
  } catch (const Engine::cError&) {
  }
  return 0;
}
