// Writes the data set's sample meshes and animation into a folder:
//   mesh_gen <folder>
// quad.mesh (0x102), cube.mesh (0x112), strip.mesh (0x111C) and
// strip_bend.anim (bends strip.mesh).
#include <cstdio>
#include <string>
#include <vector>

#include "../meshfiles/MeshFileWriter.h"

namespace {
bool save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "mesh_gen: cannot write %s\n", path.c_str());
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mesh_gen <output folder>\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const bool ok = save(dir + "quad.mesh", meshfiles::texturedQuad()) &&
                  save(dir + "cube.mesh", meshfiles::litCube()) &&
                  save(dir + "strip.mesh", meshfiles::skinnedStrip()) &&
                  save(dir + "strip_bend.anim", meshfiles::stripBendAnimation());
  return ok ? 0 : 1;
}
