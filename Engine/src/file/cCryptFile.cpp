/*
 * Layers the signed form over another file: a read or write first has isSigned probe the head of
 * the inner file, then handles the bytes scrambled or as they are. No state is kept between calls
 * besides the inner file, so the XOR phase is worked out afresh from its position. After close the
 * inner file is gone and the other calls return zero or false.
 */
#include "file/cCryptFile.h"

#include <algorithm>
#include <cstring>

#include "file/cRealFile.h"

namespace Engine {

namespace {
constexpr std::uint32_t kChunk = 4096;  // bytes scrambled per inner write
}

cCryptFile::cCryptFile(iFile* inner) : m_inner(inner) {}

cCryptFile::cCryptFile(const std::string& name, std::uint32_t access, std::int32_t disposition)
    : m_inner(new cRealFile(name, access, disposition)) {}

cCryptFile::cCryptFile(const std::wstring& name, std::uint32_t access, std::int32_t disposition)
    : m_inner(new cRealFile(name, access, disposition)) {}

cCryptFile::~cCryptFile() { close(); }

void cCryptFile::close() {
  if (!m_inner) return;
  m_inner->close();
  m_inner.reset();
}

bool cCryptFile::isSigned() {
  if (!m_inner) return false;
  // The probe moves the inner position, so it is saved here and put back afterwards; a negative
  // answer falls back to the start.
  const std::int32_t here = m_inner->seek(0, kSeekCur);
  m_inner->seek(0, kSeekSet);
  unsigned char head[4] = {};
  const std::uint32_t got = m_inner->read(head, 4);
  m_inner->seek(here < 0 ? 0 : here, kSeekSet);
  return got == 4 && std::memcmp(head, kSignature, 4) == 0;
}

std::uint32_t cCryptFile::getSize() {
  if (!m_inner) return 0;
  const std::uint32_t size = m_inner->getSize();
  return isSigned() ? size - 4 : size;
}

std::int32_t cCryptFile::seek(std::int32_t offset, std::uint32_t origin) {
  return m_inner ? m_inner->seek(offset, origin) : 0;
}

std::uint32_t cCryptFile::read(void* dest, std::uint32_t count) {
  if (!m_inner || count == 0) return 0;
  if (!isSigned()) return m_inner->read(dest, count);
  std::int32_t p = m_inner->seek(0, kSeekCur);
  std::uint32_t phase = 0;
  if (p < 4) {
    // The signature is never part of the payload.
    m_inner->seek(4, kSeekSet);
  } else {
    // Inner position 10 is payload byte 6, so the first byte read takes key byte 6 % 4 = 2.
    phase = static_cast<std::uint32_t>(p - 4);
  }
  auto* out = static_cast<unsigned char*>(dest);
  const std::uint32_t got = m_inner->read(out, count);
  for (std::uint32_t i = 0; i < got; ++i) out[i] ^= kScrambleKey[(phase + i) % 4];
  return got;
}

std::uint32_t cCryptFile::write(const void* src, std::uint32_t count) {
  if (!m_inner) return 0;
  const bool isSignedNow = isSigned();
  if (!isSignedNow && m_inner->getSize() > 0) return m_inner->write(src, count);
  const std::int32_t p = m_inner->seek(0, kSeekCur);
  std::uint32_t phase = 0;
  if (p <= 0) {
    // Leaves the inner file at position 4, where phase 0 is right; the signature is not part of
    // the count returned.
    if (m_inner->write(kSignature, 4) != 4) return 0;
  } else if (p > 4) {
    phase = static_cast<std::uint32_t>(p - 4);
  }
  const auto* in = static_cast<const unsigned char*>(src);
  unsigned char buffer[kChunk];
  std::uint32_t done = 0;
  while (done < count) {
    const std::uint32_t n = std::min(kChunk, count - done);
    for (std::uint32_t i = 0; i < n; ++i)
      buffer[i] = in[done + i] ^ kScrambleKey[(phase + done + i) % 4];
    const std::uint32_t put = m_inner->write(buffer, n);
    done += put;
    // A short write ends the loop, and the caller gets the payload bytes that did go out.
    if (put != n) break;
  }
  return done;
}

}  // namespace Engine
