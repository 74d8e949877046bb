// Sound decoders: RIFF/WAVE (PCM) and Ogg Vorbis bytes held in memory to PCM.
//
// Failures return false with the record empty; nothing is thrown and nothing
// is read outside the given buffer. Every decode first empties the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// Largest PCM block a decoder produces (about 50 minutes of 44.1 kHz stereo).
constexpr std::uint32_t kMaxPcmBytes = std::uint32_t(1) << 29;

// Decoded samples, interleaved by channel. 16-bit samples are signed
// little-endian, 8-bit ones unsigned.
struct cPcmData {
  std::unique_ptr<unsigned char[]> samples;  // null when empty
  std::uint32_t size = 0;                    // bytes in samples
  std::uint32_t bits = 0;                    // bits per sample
  std::uint32_t rate = 0;                    // samples per second
  std::uint32_t channels = 0;

  void clear();
};

// RIFF/WAVE: "RIFF", size, "WAVE", then "fmt " directly followed by "data".
// Accepts integer PCM (format tag 1, or the extensible tag with a PCM
// subformat) of 8, 16, 24 or 32 bits; the data chunk must lie inside the
// buffer and is cut to whole sample frames.
bool parsePcmWave(cPcmData& pcm, const unsigned char* data, std::size_t size);

// Ogg Vorbis, decoded whole to 16-bit PCM. A stream that ends before the
// length its last page promises gives the samples that were there; one that
// decodes to no samples at all fails.
bool decodeOggVorbis(cPcmData& pcm, const unsigned char* data, std::size_t size);

// WAVE first, then Ogg Vorbis.
bool loadSoundData(cPcmData& pcm, const unsigned char* data, std::size_t size);

// While one lives, the decoders' lines on this thread name the file whose
// bytes they decode; said() tells whether one of them wrote why it failed.
class cSoundDecodeScope {
 public:
  explicit cSoundDecodeScope(const std::string& name);
  ~cSoundDecodeScope();
  cSoundDecodeScope(const cSoundDecodeScope&) = delete;
  cSoundDecodeScope& operator=(const cSoundDecodeScope&) = delete;
  bool said() const;
};

}  // namespace Engine
