// RIFF/WAVE parsing and Ogg Vorbis decoding from memory.
//
// The WAVE reader takes the layout games ship: "fmt " directly followed by
// "data". Every size read from the file is checked against the bytes present.
// The Vorbis decoder sizes its block from the stream's own length and stops
// at the end of the data, whichever comes first.
#include "Engine/SoundDecoders.h"

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <new>

#include "Engine/PlatformHelpers.h"

namespace Engine {

// Both decoders call this before anything else, so a call that fails leaves an empty block and not
// the previous sound.
void cPcmData::clear() {
  samples.reset();
  size = bits = rate = channels = 0;
}

namespace {

constexpr std::uint16_t kWaveFormatPcm = 1;
// With this tag the real format stands further on, in the subformat field of a longer format
// chunk.
constexpr std::uint16_t kWaveFormatExtensible = 0xFFFE;
// A format chunk of this size or more is not a PCM description.
constexpr std::uint32_t kMaxFormatChunk = 1024;

// Putting values together byte by byte makes the result independent of the host's byte order and
// of the alignment of p.
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t le32(const unsigned char* p) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

// Hands out the buffer in exact-size pieces.
class Reader {
 public:
  Reader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}
  // Returns the next n bytes and moves past them, or null with the position unchanged when fewer
  // remain. The pointer leads into the caller's buffer and lives no longer than it.
  const unsigned char* take(std::size_t n) {
    // m_pos never exceeds m_size, so the subtraction cannot wrap, whereas m_pos + n could for a
    // huge n.
    if (n > m_size - m_pos) return nullptr;
    const unsigned char* p = m_data + m_pos;
    m_pos += n;
    return p;
  }
  std::size_t left() const { return m_size - m_pos; }

 private:
  const unsigned char* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// The file named by the current cSoundDecodeScope of this thread, and
// whether a decoder wrote a line since it began.
thread_local const std::string* t_decodingName = nullptr;
// Set by where() and cleared when a scope begins. Failures that return without a line, such as a
// missing signature, leave it as it was.
thread_local bool t_decoderSaid = false;

// What a decoder's line starts with after its format: the file, if known.
std::string where() {
  // Building the prefix is what counts as having written a line, so every message of the decoders
  // has to go through here for said() to be right.
  t_decoderSaid = true;
  return t_decodingName ? "'" + *t_decodingName + "': " : std::string();
}

}  // namespace

cSoundDecodeScope::cSoundDecodeScope(const std::string& name) {
  // Only the address is kept, so the string must outlive the scope.
  t_decodingName = &name;
  t_decoderSaid = false;
}

// The name is cleared, not put back to an earlier one, so scopes are not meant to be nested.
cSoundDecodeScope::~cSoundDecodeScope() { t_decodingName = nullptr; }

bool cSoundDecodeScope::said() const { return t_decoderSaid; }

// Walks the file strictly forwards: RIFF header, format chunk, data chunk, samples. A file that is
// not laid out this way is refused without a line, which lets loadSoundData go on to Vorbis. The
// fields of pcm are filled only after the last check.
bool parsePcmWave(cPcmData& pcm, const unsigned char* data, std::size_t size) {
  pcm.clear();
  if (data == nullptr) return false;
  Reader in(data, size);
  const unsigned char* riff = in.take(12);
  if (riff == nullptr || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return false;
  const unsigned char* fmtHead = in.take(8);
  if (fmtHead == nullptr || std::memcmp(fmtHead, "fmt ", 4) != 0) return false;
  const std::uint32_t fmtSize = le32(fmtHead + 4);
  // The fields read below end at byte 16 (bits at offset 14, two bytes long), so a shorter chunk
  // would be read past its end.
  if (fmtSize >= kMaxFormatChunk || fmtSize < 16) {
    debugPrint("(EE) WAVE: %sformat chunk of %u bytes.", where().c_str(), unsigned(fmtSize));
    return false;
  }
  const unsigned char* fmt = in.take(fmtSize);
  if (fmt == nullptr) return false;
  std::uint16_t tag = le16(fmt);
  // The subformat is a 16-byte GUID at offset 24, hence the 40 bytes needed, and its first two
  // bytes hold the plain format tag.
  if (tag == kWaveFormatExtensible && fmtSize >= 40) tag = le16(fmt + 24);  // subformat
  const std::uint32_t channels = le16(fmt + 2);
  const std::uint32_t rate = le32(fmt + 4);
  const std::uint32_t bits = le16(fmt + 14);
  // Refusing zero channels and odd bit depths here also keeps the frame size below from being
  // zero, which the remainder needs.
  if (tag != kWaveFormatPcm || channels == 0 || rate == 0 ||
      (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
    // The tag printed is the one in the file, not the subformat: an extensible file with an
    // unsupported subformat shows 65534.
    debugPrint("(EE) WAVE: %sunsupported format (tag %u, %u channels, %u Hz, %u bits).", where().c_str(),
               unsigned(le16(fmt)), unsigned(channels), unsigned(rate), unsigned(bits));
    return false;
  }
  const unsigned char* dataHead = in.take(8);
  if (dataHead == nullptr || std::memcmp(dataHead, "data", 4) != 0) return false;
  std::uint32_t dataSize = le32(dataHead + 4);
  // Once this has passed, taking the samples cannot fail, since dataSize only gets smaller from
  // here on.
  if (dataSize > in.left() || dataSize > kMaxPcmBytes) {
    debugPrint("(EE) WAVE: %sdata chunk of %u bytes, %zu present.", where().c_str(), unsigned(dataSize), in.left());
    return false;
  }
  const std::uint32_t frame = channels * (bits / 8);
  // Drops an incomplete last frame: 16-bit stereo has 4-byte frames, so 1003 bytes become 1000.
  dataSize -= dataSize % frame;
  const unsigned char* samples = in.take(dataSize);
  // An empty data chunk is still a success, with a null sample pointer and size 0.
  if (dataSize > 0) {
    pcm.samples.reset(new (std::nothrow) unsigned char[dataSize]);
    if (!pcm.samples) return false;
    std::memcpy(pcm.samples.get(), samples, dataSize);
  }
  pcm.size = dataSize;
  pcm.bits = bits;
  pcm.rate = rate;
  pcm.channels = channels;
  return true;
}

namespace {

// A read position over the caller's bytes, for the vorbisfile callbacks. pos stays within 0 to
// size, and oggRead's subtraction relies on that.
struct OggSource {
  const unsigned char* data;
  std::size_t size;
  std::size_t pos;
};

std::size_t oggRead(void* buffer, std::size_t elementSize, std::size_t count, void* source) {
  auto* s = static_cast<OggSource*>(source);
  if (elementSize == 0) return 0;
  // Like fread, counts whole elements. Dividing the bytes left avoids overflow in count *
  // elementSize: with 10 bytes left, a request for 5 elements of 4 bytes yields 2. A result of 0
  // tells vorbisfile that the data has ended.
  const std::size_t wanted =
      count <= (s->size - s->pos) / elementSize ? count : (s->size - s->pos) / elementSize;
  std::memcpy(buffer, s->data + s->pos, wanted * elementSize);
  s->pos += wanted * elementSize;
  return wanted;
}

int oggSeek(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<OggSource*>(source);
  ogg_int64_t base;
  switch (whence) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = static_cast<ogg_int64_t>(s->pos);
      break;
    case SEEK_END:
      base = static_cast<ogg_int64_t>(s->size);
      break;
    default:
      return -1;
  }
  // Compares the offset with the room on either side of base, so the sum is only formed once it is
  // known to fit. At position 40 of 100, SEEK_CUR takes -40 to 60; a refused seek leaves pos
  // alone.
  if (offset < -base || offset > static_cast<ogg_int64_t>(s->size) - base) return -1;
  s->pos = static_cast<std::size_t>(base + offset);
  return 0;
}

// The bytes belong to the caller of decodeOggVorbis, so there is nothing to release.
int oggClose(void*) { return 0; }

long oggTell(void* source) { return static_cast<long>(static_cast<OggSource*>(source)->pos); }

// Closes the vorbisfile decoder on every path.
class VorbisFile {
 public:
  VorbisFile() = default;
  ~VorbisFile() {
    if (m_open) ov_clear(&m_file);
  }
  // The decoder state owns heap memory, which a copy would make ov_clear free twice.
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;
  bool open(OggSource& source) {
    const ov_callbacks callbacks = {oggRead, oggSeek, oggClose, oggTell};
    // ov_clear is owed only after a successful open, because vorbisfile cleans up after a failed
    // one itself.
    m_open = ov_open_callbacks(&source, &m_file, nullptr, 0, callbacks) >= 0;
    return m_open;
  }
  OggVorbis_File* get() { return &m_file; }

 private:
  OggVorbis_File m_file{};
  bool m_open = false;
};

}  // namespace

// Takes the length from the stream, allocates the whole block once and fills it in a loop. pcm
// receives the result only at the end, so each failure leaves it empty.
bool decodeOggVorbis(cPcmData& pcm, const unsigned char* data, std::size_t size) {
  pcm.clear();
  if (data == nullptr) return false;
  // Declared before the decoder, which keeps a pointer to it, and so destroyed after it.
  OggSource source{data, size, 0};
  VorbisFile file;
  if (!file.open(source)) return false;
  OggVorbis_File* vf = file.get();
  const vorbis_info* info = ov_info(vf, -1);
  // Counts samples per channel over the whole stream; an error comes back negative and is caught
  // by the test below.
  const ogg_int64_t frames = ov_pcm_total(vf, -1);
  if (info == nullptr || info->channels <= 0 || info->rate <= 0 || frames <= 0) {
    debugPrint("(EE) Ogg Vorbis: %sno stream information or no samples.", where().c_str());
    return false;
  }
  // Two bytes per sample, multiplied in 64 bits: 441000 stereo frames need 1764000 bytes.
  const std::uint64_t bytes = std::uint64_t(frames) * std::uint64_t(info->channels) * 2;
  if (bytes > kMaxPcmBytes) {
    debugPrint("(EE) Ogg Vorbis: %s%llu bytes of samples refused.", where().c_str(),
               static_cast<unsigned long long>(bytes));
    return false;
  }
  std::unique_ptr<unsigned char[]> samples(new (std::nothrow) unsigned char[bytes]);
  if (!samples) return false;
  if (ov_pcm_seek(vf, 0) != 0) {
    debugPrint("(EE) Ogg Vorbis: %scannot seek to the first sample.", where().c_str());
    return false;
  }
  std::size_t filled = 0;
  while (filled < bytes) {
    const std::size_t want = bytes - filled;
    // ov_read takes its length as an int, so a request is capped at 1 MiB. It may return less than
    // asked, hence the loop.
    const int chunk = want > (1u << 20) ? (1 << 20) : static_cast<int>(want);
    int section = 0;
    const long got =
        ov_read(vf, reinterpret_cast<char*>(samples.get() + filled), chunk, 0, 2, 1, &section);
    // Any negative result, a gap in the data included, discards all that was decoded so far.
    if (got < 0) {
      debugPrint("(EE) Ogg Vorbis: %sdecoding error %ld.", where().c_str(), got);
      return false;
    }
    if (got == 0) break;  // the stream is shorter than its last page says
    filled += static_cast<std::size_t>(got);
  }
  if (filled == 0) {
    // Pages that promise samples yet decode to none hold no sound.
    debugPrint("(EE) Ogg Vorbis: %sthe stream decodes to no samples.", where().c_str());
    return false;
  }
  if (filled < bytes) {
    debugPrint("(WW) Ogg Vorbis: %sstream ended after %zu of %llu bytes.", where().c_str(), filled,
               static_cast<unsigned long long>(bytes));
  }
  pcm.samples = std::move(samples);
  // The bytes actually decoded, not the allocation: after a short stream the rest of the buffer
  // was never written.
  pcm.size = static_cast<std::uint32_t>(filled);
  pcm.bits = 16;
  pcm.rate = static_cast<std::uint32_t>(info->rate);
  pcm.channels = static_cast<std::uint32_t>(info->channels);
  return true;
}

// The WAVE test gives up on an Ogg stream after its first bytes. Any WAVE failure, a damaged file
// included, also leads to the Vorbis attempt, which clears pcm again.
bool loadSoundData(cPcmData& pcm, const unsigned char* data, std::size_t size) {
  if (parsePcmWave(pcm, data, size)) return true;
  return decodeOggVorbis(pcm, data, size);
}

}  // namespace Engine
