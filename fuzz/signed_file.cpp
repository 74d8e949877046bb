// Arbitrary bytes as a user file: read through the signed-file wrapper from
// several positions, then a payload written through it must read back as
// written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "file/cCryptFile.h"

namespace {

// A growable read-write file in memory.
class cBufferFile : public Engine::iFile {
 public:
  explicit cBufferFile(std::string bytes) : m_bytes(std::move(bytes)) {}
  std::uint32_t getSize() override { return static_cast<std::uint32_t>(m_bytes.size()); }
  // Any origin other than current or end counts from the start. The sum is 64-bit, so a target
  // below 0 is seen and refused with the position kept: in a 10-byte file, -3 from the end gives 7
  // and -11 gives -1. Targets past the end are allowed.
  std::int32_t seek(std::int32_t offset, std::uint32_t origin) override {
    std::int64_t base = origin == Engine::kSeekCur   ? m_pos
                        : origin == Engine::kSeekEnd ? static_cast<std::int64_t>(m_bytes.size())
                                                     : 0;
    const std::int64_t target = base + offset;
    if (target < 0) return -1;
    m_pos = target;
    return static_cast<std::int32_t>(m_pos);
  }
  std::uint32_t read(void* dest, std::uint32_t count) override {
    // A seek may have left the position past the end; without this test the subtraction below
    // would wrap.
    if (m_pos >= static_cast<std::int64_t>(m_bytes.size())) return 0;
    const std::size_t n = std::min<std::size_t>(count, m_bytes.size() - m_pos);
    std::memcpy(dest, m_bytes.data() + m_pos, n);
    m_pos += n;
    return static_cast<std::uint32_t>(n);
  }
  std::uint32_t write(const void* src, std::uint32_t count) override {
    // A write that would end past 1 MiB is refused whole, with nothing stored or moved.
    if (m_pos + count > (1 << 20)) return 0;
    const auto end = static_cast<std::size_t>(m_pos + count);
    // Only grows, so overwriting the middle keeps the tail. A gap left by seeking past the end is
    // filled with zeros.
    if (m_bytes.size() < end) m_bytes.resize(end);
    std::memcpy(m_bytes.data() + m_pos, src, count);
    m_pos += count;
    return count;
  }
  void close() override {}

 private:
  std::string m_bytes;
  std::int64_t m_pos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    Engine::cCryptFile f(new cBufferFile(input));
    std::string out(f.getSize() + 16, '\0');
    // Asks for 16 bytes more than the reported size, so one call crosses the end of the file.
    f.read(out.data(), static_cast<std::uint32_t>(out.size()));
    // The middle can lie before the fixed positions, so the seeks also go backwards: 5 bytes of
    // input give 2 after 6.
    for (std::int32_t at : {0, 3, 4, 6, static_cast<std::int32_t>(size / 2)}) {
      f.seek(at, Engine::kSeekSet);
      f.read(out.data(), 32);
    }
    f.close();
    // The second close checks that closing an already closed file does no harm.
    f.close();
  }
  {
    // Round trip: the input as the payload of a new signed file.
    auto* inner = new cBufferFile(std::string());
    Engine::cCryptFile f(inner);
    if (f.write(input.data(), static_cast<std::uint32_t>(input.size())) != input.size()) abort();
    f.seek(0, Engine::kSeekSet);
    // The size seen through the wrapper must be that of the payload alone, whatever else it keeps
    // in the inner file.
    if (f.getSize() != input.size()) abort();
    std::string back(input.size(), '\0');
    if (f.read(back.data(), static_cast<std::uint32_t>(back.size())) != input.size()) abort();
    // The counts above would still match if the bytes had changed, so the content is compared too.
    if (back != input) abort();
  }
  return 0;
}
