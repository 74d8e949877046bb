// profile_descramble: prints the plain bytes of a signed user file (a profile,
// the profile list, a battle save) so that people and tests can read it.
//
//   profile_descramble <signed file> [<output file>]
//
// Without an output file the bytes go to standard output. A file without the
// signature is copied unchanged. Exit status 1 when a file cannot be opened.
#include <cstdio>
#include <string>
#include <vector>

#include "file/cCryptFile.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s <signed file> [<output file>]\n", argv[0]);
    return 2;
  }
  std::vector<unsigned char> bytes;
  try {
    Engine::cCryptFile in(std::string(argv[1]), Engine::kFileAccessRead, Engine::kFileOpenExisting);
    bytes.resize(in.getSize());
    bytes.resize(bytes.empty() ? 0 : in.read(bytes.data(), std::uint32_t(bytes.size())));
  } catch (...) {
    std::fprintf(stderr, "%s: can't open %s\n", argv[0], argv[1]);
    return 1;
  }
  FILE* out = argc == 3 ? std::fopen(argv[2], "wb") : stdout;
  if (!out) {
    std::fprintf(stderr, "%s: can't write %s\n", argv[0], argv[2]);
    return 1;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (out != stdout) std::fclose(out);
  return ok ? 0 : 1;
}
