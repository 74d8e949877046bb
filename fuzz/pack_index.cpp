// Feeds arbitrary bytes to the pack reader as a whole pack: the listing the
// file manager indexes with, then every entry opened by its stored position,
// read, and sought back and forth.
#include <minizip/unzip.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "file/cZipFile.h"

namespace {

struct Memory {
  const std::uint8_t* data;
  std::size_t size;
};
struct Stream {
  const Memory* memory;
  std::size_t position;
};

voidpf ZCALLBACK memOpen(voidpf opaque, const void*, int) {
  return new Stream{static_cast<const Memory*>(opaque), 0};
}
uLong ZCALLBACK memRead(voidpf, voidpf s, void* buf, uLong size) {
  auto* st = static_cast<Stream*>(s);
  const std::size_t left = st->memory->size - std::min(st->position, st->memory->size);
  const std::size_t n = std::min<std::size_t>(size, left);
  if (n) std::memcpy(buf, st->memory->data + st->position, n);
  st->position += n;
  return static_cast<uLong>(n);
}
uLong ZCALLBACK memWrite(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK memTell(voidpf, voidpf s) { return static_cast<Stream*>(s)->position; }
long ZCALLBACK memSeek(voidpf, voidpf s, ZPOS64_T offset, int origin) {
  auto* st = static_cast<Stream*>(s);
  std::uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = st->position;
  if (origin == ZLIB_FILEFUNC_SEEK_END) base = st->memory->size;
  const std::uint64_t target = base + offset;
  if (target > st->memory->size) return -1;
  st->position = static_cast<std::size_t>(target);
  return 0;
}
int ZCALLBACK memClose(voidpf, voidpf s) {
  delete static_cast<Stream*>(s);
  return 0;
}
int ZCALLBACK memError(voidpf, voidpf) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Memory memory{data, size};
  zlib_filefunc64_def io{memOpen, memRead, memWrite, memTell, memSeek, memClose, memError, &memory};
  std::vector<std::pair<std::string, Engine::PackEntryPos>> entries;
  try {
    Engine::listPack(L"fuzz.pack", &io,
                     [&](const std::string& name, const Engine::PackEntryPos& p) {
                       if (entries.size() < 64) entries.emplace_back(name, p);
                     });
  } catch (...) {
    // A broken pack is refused; what was listed before the failure is still tried.
  }
  std::vector<char> buffer(65536);
  for (const auto& [name, pos] : entries) {
    try {
      Engine::cZipFile f(L"fuzz.pack", name, pos, &io);
      // Entries may claim any size; read a bounded amount.
      std::size_t total = 0;
      while (total < (1u << 20)) {
        const std::uint32_t n = f.read(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        if (n == 0) break;
        total += n;
      }
      f.seek(-7, Engine::kSeekCur);
      f.read(buffer.data(), 100);
      f.seek(0, Engine::kSeekSet);
      f.read(buffer.data(), 100);
    } catch (...) {
    }
  }
  return 0;
}
