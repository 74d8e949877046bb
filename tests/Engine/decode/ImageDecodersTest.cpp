/*
 * Feeds fixtures and hand-built byte streams to the image sniffing, RAW, PNG, MNG/JNG and JPEG
 * functions, and checks sizes, pixels and the way they fail. Small wrappers put each decoder's
 * output into a Decoded, which owns its BGRA pixels. PNG data goes through decodeMng and also
 * straight to decodePng, so the fallback cannot hide a failure of the reader. The stream builders
 * write correct CRCs, so a stream with an odd size is not refused merely for its checksum. Failure
 * tests look at what a caller sees: the thrown text, untouched outputs or a log line.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DecodeFixtures.h"
#include "Engine/ImageDecoders.h"
#include "Engine/cError.h"
#include "decode/PngDecoder.h"

using decodetest::appendChunk;
using decodetest::fixture;
using decodetest::LogCapture;
using decodetest::makePng;
using Engine::eImageKind;

namespace {

// A decoded picture that owns its pixels: rows packed without padding, top row first, four bytes a
// pixel in the order blue, green, red, alpha.
struct Decoded {
  unsigned width = 0;
  unsigned height = 0;
  std::unique_ptr<unsigned char[]> pixels;
  // In a picture 16 wide, pixel (12, 4) starts at byte (4 * 16 + 12) * 4 = 304. Nothing checks the
  // range, so tests assert the size before they call this.
  const unsigned char* at(unsigned x, unsigned y) const {
    return pixels.get() + (y * width + x) * 4;
  }
};

// Failure arrives as a cError, which passes through to the caller. On success the array handed out
// belongs to the caller, and the unique_ptr takes it over.
Decoded mng(const std::vector<unsigned char>& data) {
  Decoded d;
  unsigned char* p = nullptr;
  Engine::decodeMng(data.data(), static_cast<unsigned>(data.size()), &d.width, &d.height, &p);
  d.pixels.reset(p);
  return d;
}

// Unlike mng, this reports failure by its result. The pointer starts as null, so a refused stream
// that leaves it alone gives a Decoded without pixels.
bool jpeg(const std::vector<unsigned char>& data, Decoded& d) {
  unsigned char* p = nullptr;
  const bool ok =
      Engine::decodeJpeg(data.data(), static_cast<unsigned>(data.size()), &d.width, &d.height, &p);
  d.pixels.reset(p);
  return ok;
}

// The PNG reader alone, without the libmng fallback behind decodeMng.
bool png(const std::vector<unsigned char>& data, Decoded& d) {
  // Starts empty and is moved into d whatever the result, so a reader that failed but left a
  // buffer behind would show up as non-null pixels.
  std::unique_ptr<unsigned char[]> p;
  const bool ok = Engine::decodePng(data.data(), data.size(), d.width, d.height, p);
  d.pixels = std::move(p);
  return ok;
}

// Gives the thrown text, or an empty string if decoding succeeded, so comparing with an expected
// message also catches a missing throw.
std::string mngError(const std::vector<unsigned char>& data) {
  try {
    mng(data);
  } catch (const Engine::cError& error) {
    return error.what();
  }
  return "";
}

// The 4x4 source pixels of the PNG fixtures.
void sourceRgba(unsigned x, unsigned y, int rgba[4]) {
  // Red follows x and green follows y, so swapped axes or channels show up. Pixel (3, 2) is red
  // 190, green 140, blue 120, alpha 155; over the 4x4 square no value leaves the range of a byte.
  rgba[0] = 10 + 60 * x;
  rgba[1] = 20 + 60 * y;
  rgba[2] = 200 - 20 * x - 10 * y;
  rgba[3] = 255 - 20 * (x + y);
}

// Takes the expected colour as red, green, blue but reads the pixel as blue, green, red. Alpha is
// left to the callers.
void expectNear(const unsigned char* bgra, int r, int g, int b, int tolerance,
                const std::string& where) {
  EXPECT_NEAR(bgra[0], b, tolerance) << where << " blue";
  EXPECT_NEAR(bgra[1], g, tolerance) << where << " green";
  EXPECT_NEAR(bgra[2], r, tolerance) << where << " red";
}

// The four 8x8 quadrants of the 16x16 fixtures: red, green / blue, white.
void expectQuadrants(const Decoded& d, int tolerance, const std::string& name) {
  // A failed ASSERT leaves only this helper, not the calling test, but it does stop the pixel
  // reads below from running outside a smaller picture.
  ASSERT_EQ(d.width, 16u) << name;
  ASSERT_EQ(d.height, 16u) << name;
  const int colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int q = 0; q < 4; ++q) {
    // Samples the middle of each quadrant, away from the borders where lossy JPEG coding blends
    // neighbouring colours. Quadrant 2 gives (4, 12).
    const unsigned x = (q % 2) * 8 + 4, y = (q / 2) * 8 + 4;
    expectNear(d.at(x, y), colours[q][0], colours[q][1], colours[q][2], tolerance,
               name + " quadrant " + std::to_string(q));
    EXPECT_EQ(d.at(x, y)[3], 255) << name;
  }
}

// A literal turns into a std::string only up to its first zero byte: "RAW\x01\x04\x00" gives five
// bytes, not six.
std::vector<unsigned char> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A PNG signature and IHDR chunk (valid CRC) claiming the given size, then the
// rest of the stream missing.
std::vector<unsigned char> pngHeaderOnly(std::uint32_t w, std::uint32_t h) {
  // The last four bytes are the length of the IHDR body, 13, with the highest byte first.
  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13};
  // Four bytes of type and 13 of body. The bytes not set below stay zero: compression, filter and
  // interlace method.
  unsigned char chunk[17] = {'I', 'H', 'D', 'R'};
  for (int i = 0; i < 4; ++i) {
    // Highest byte first, as PNG stores numbers: 20000 is 0x4E20 and becomes 0, 0, 0x4E, 0x20.
    chunk[4 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
    chunk[8 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
  }
  chunk[12] = 8;  // bit depth
  chunk[13] = 6;  // RGBA
  out.insert(out.end(), chunk, chunk + 17);
  // A chunk's CRC covers its type and body but not its length field, so the sum starts at the
  // type.
  const uLong crc = crc32(0, chunk, 17);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(crc >> (24 - 8 * i)));
  return out;
}

// Sets the width and height of the first chunk of that type and redoes its CRC.
std::vector<unsigned char> withChunkSize(std::vector<unsigned char> data, const char* type,
                                         std::uint32_t w, std::uint32_t h) {
  // Skips the signature, which is eight bytes long in PNG and MNG alike.
  std::size_t pos = 8;
  // Twelve bytes is the smallest chunk: length, type and CRC around an empty body.
  while (pos + 12 <= data.size()) {
    const std::uint32_t length =
        std::uint32_t(data[pos]) << 24 | data[pos + 1] << 16 | data[pos + 2] << 8 | data[pos + 3];
    if (std::memcmp(&data[pos + 4], type, 4) == 0) {
      // IHDR and MHDR both begin their body with width and height, so the same offsets serve
      // either type.
      for (int i = 0; i < 4; ++i) {
        data[pos + 8 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
        data[pos + 12 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
      }
      // Without a fresh CRC the stream could be refused for its checksum, and the test would say
      // nothing about the size.
      const uLong crc = crc32(0, &data[pos + 4], 4 + length);
      for (int i = 0; i < 4; ++i)
        data[pos + 8 + length + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
      return data;
    }
    pos += 12 + length;
  }
  // Fails the test when the chunk is not found; otherwise the caller would go on with unpatched
  // data and not notice.
  ADD_FAILURE() << "no " << type << " chunk";
  return data;
}

}  // namespace

TEST(ImageSniff, SignaturesInOrder) {
  // The tag fills bytes 44 to 47, so 48 bytes hold all of it and are still not accepted; one byte
  // more is enough.
  std::vector<unsigned char> pvr48(48, 0), pvr49(49, 0);
  std::memcpy(pvr48.data() + 44, "PVR!", 4);
  std::memcpy(pvr49.data() + 44, "PVR!", 4);
  // The two answers are checked separately because they differ for MNG: it is recognised as a kind
  // but does not count as image data.
  const struct {
    std::vector<unsigned char> data;
    eImageKind kind;
    bool image;
  } rows[] = {
      {bytes("RAW"), eImageKind::None, false},
      {bytes("RAW\x01"), eImageKind::Raw, true},
      {bytes("\x8BJNG"), eImageKind::Jng, true},
      {bytes("\x89PNG"), eImageKind::Png, true},
      {bytes("\x89PNx"), eImageKind::None, false},
      {bytes("\xFF\xD8\xFF\xE0"), eImageKind::Jpeg, true},
      {bytes("\x8AMNG"), eImageKind::Mng, false},
      {pvr48, eImageKind::None, false},
      {pvr49, eImageKind::Pvr, true},
      {bytes("GIF89a"), eImageKind::None, false},
      {fixture("png_rgba.png"), eImageKind::Png, true},
      {fixture("jpeg_grey.jpg"), eImageKind::Jpeg, true},
      {fixture("jng_alpha.jng"), eImageKind::Jng, true},
  };
  int row = 0;
  for (const auto& r : rows) {
    EXPECT_EQ(Engine::classifyImage(r.data.data(), r.data.size()), r.kind) << "row " << row;
    EXPECT_EQ(Engine::isImageData(r.data.data(), r.data.size()), r.image) << "row " << row;
    ++row;
  }
  // A null pointer must give None whatever length comes with it, so it has to be tested before any
  // byte is read.
  EXPECT_EQ(Engine::classifyImage(nullptr, 100), eImageKind::None);
}

TEST(RawImage, HeaderCheckedAgainstLength) {
  // Builds an eight-byte header (tag, format, then width and height with the low byte first) and
  // as many pixel bytes as asked for, whether or not they match the size.
  auto raw = [](unsigned char format, unsigned w, unsigned h, std::size_t pixelBytes) {
    std::vector<unsigned char> d = {'R',
                                    'A',
                                    'W',
                                    format,
                                    static_cast<unsigned char>(w),
                                    static_cast<unsigned char>(w >> 8),
                                    static_cast<unsigned char>(h),
                                    static_cast<unsigned char>(h >> 8)};
    for (std::size_t i = 0; i < pixelBytes; ++i) d.push_back(static_cast<unsigned char>(i));
    return d;
  };
  // A 4x2 picture has 8 pixels: 16 bytes at two bytes each, 32 at four. One byte too many (17)
  // passes, one too few (15 or 31) is refused. A width of 0 is refused as well, although it would
  // need no pixels.
  const struct {
    std::vector<unsigned char> data;
    bool ok;
    Engine::eRawFormat format;
    unsigned bpp;
  } rows[] = {
      {raw(1, 4, 2, 16), true, Engine::eRawFormat::R5G6B5, 2},
      {raw(2, 4, 2, 16), true, Engine::eRawFormat::A4R4G4B4, 2},
      {raw(3, 4, 2, 17), true, Engine::eRawFormat::A1R5G5B5, 2},
      {raw(9, 4, 2, 32), true, Engine::eRawFormat::A8R8G8B8, 4},
      {raw(9, 4, 2, 31), false, {}, 0},
      {raw(1, 4, 2, 15), false, {}, 0},
      {raw(0, 0xFFFF, 0xFFFF, 64), false, {}, 0},
      {raw(0, 0, 5, 64), false, {}, 0},
      {bytes("RAW\x01\x04\x00"), false, {}, 0},
  };
  int row = 0;
  for (const auto& r : rows) {
    // A new capture for each row, so a message logged for an earlier row cannot satisfy this one.
    LogCapture log;
    Engine::cRawImage image;
    ASSERT_EQ(Engine::parseRawImage(r.data.data(), r.data.size(), image), r.ok) << "row " << row;
    if (r.ok) {
      EXPECT_EQ(image.format, r.format) << "row " << row;
      EXPECT_EQ(image.bytesPerPixel, r.bpp) << "row " << row;
      EXPECT_EQ(image.width, 4u);
      EXPECT_EQ(image.height, 2u);
      // The result points into the input just past the header instead of holding a copy, so the
      // input must outlive the image.
      EXPECT_EQ(image.pixels, r.data.data() + 8);
    } else {
      EXPECT_TRUE(log.contains("(EE) RAW image")) << "row " << row;
    }
    ++row;
  }
}

TEST(MngDecoder, PngColourTypesGiveBgra) {
  const struct {
    const char* file;
    bool alpha;
    bool grey;
  } rows[] = {
      // ImageMagick writes gAMA and cHRM chunks: the stored values still come out.
      {"png_rgba.png", true, false},
      {"png_rgb.png", false, false},
      {"png_rgba16.png", true, false},
      {"png_palette.png", false, false},
      {"png_grey.png", false, true},
      // Written interlaced by optipng: seven passes, some of them empty.
      {"png_interlaced.png", true, false},
  };
  for (const auto& r : rows) {
    const Decoded d = mng(fixture(r.file));
    ASSERT_EQ(d.width, 4u) << r.file;
    ASSERT_EQ(d.height, 4u) << r.file;
    for (unsigned y = 0; y < 4; ++y) {
      for (unsigned x = 0; x < 4; ++x) {
        int c[4];
        sourceRgba(x, y, c);
        // The grey fixture has its own ramp, from 10 at (0, 0) to 235 at (3, 3).
        if (r.grey) c[0] = c[1] = c[2] = 10 + 60 * x + 15 * y;
        const std::string where =
            std::string(r.file) + " pixel " + std::to_string(x) + "," + std::to_string(y);
        // PNG is lossless, so no tolerance is allowed.
        expectNear(d.at(x, y), c[0], c[1], c[2], 0, where);
        // Files without alpha must come out fully opaque.
        EXPECT_EQ(d.at(x, y)[3], r.alpha ? c[3] : 255) << where;
      }
    }
  }
}

// The image data cut into IDAT chunks of at most `piece` bytes each.
std::vector<unsigned char> withImageDataIn(const std::vector<unsigned char>& png,
                                           std::size_t piece) {
  // Chunks ahead of the image data collect in head and those after it in tail, while the IDAT
  // bodies are joined in data. The three parts are put together again at the end, so the order of
  // the other chunks is kept.
  std::vector<unsigned char> head(png.begin(), png.begin() + 8), tail, data;
  std::size_t pos = 8;
  while (pos + 12 <= png.size()) {
    const std::uint32_t length =
        std::uint32_t(png[pos]) << 24 | png[pos + 1] << 16 | png[pos + 2] << 8 | png[pos + 3];
    const auto begin = png.begin() + std::ptrdiff_t(pos);
    const auto end = begin + std::ptrdiff_t(12 + length);
    // Drops the eight bytes of length and type in front and the four of CRC behind. The new chunks
    // get their own from appendChunk.
    if (std::memcmp(&png[pos + 4], "IDAT", 4) == 0)
      data.insert(data.end(), begin + 8, end - 4);
    else
      (data.empty() ? head : tail).insert((data.empty() ? head : tail).end(), begin, end);
    pos += 12 + length;
  }
  // 2500 bytes with a piece of 1000 become chunks of 1000, 1000 and 500. A piece of 0 would never
  // advance, so callers must not pass it.
  for (std::size_t at = 0; at < data.size(); at += piece)
    appendChunk(head, "IDAT",
                {data.begin() + std::ptrdiff_t(at),
                 data.begin() + std::ptrdiff_t(std::min(data.size(), at + piece))});
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(MngDecoder, LargerPngsMatchImageMagicksDecoding) {
  // A 97x61 picture with every row filter ImageMagick chose, plain and
  // interlaced, its image data in one chunk or spread over many (down to one
  // byte each): every pixel as ImageMagick decodes it (RGBA, stored order).
  const std::vector<unsigned char> expected = fixture("png_plasma.rgba");
  // 23668 bytes. The loop below indexes the decoded pixels by this size, so it has to match the
  // picture exactly.
  ASSERT_EQ(expected.size(), 97u * 61u * 4u);
  for (const char* file : {"png_plasma.png", "png_plasma_interlaced.png"}) {
    // Here 0 means the fixture as it is, not split at all.
    for (std::size_t piece : {std::size_t(0), std::size_t(1000), std::size_t(1)}) {
      const std::vector<unsigned char> png =
          piece ? withImageDataIn(fixture(file), piece) : fixture(file);
      const Decoded d = mng(png);
      const std::string where = std::string(file) + ", chunks of " + std::to_string(piece);
      ASSERT_EQ(d.width, 97u) << where;
      ASSERT_EQ(d.height, 61u) << where;
      // Counts wrong pixels instead of asserting each one, so a broken decoder gives one line per
      // case and not thousands.
      std::size_t wrong = 0;
      for (std::size_t i = 0; i < expected.size(); i += 4) {
        const unsigned char* bgra = d.pixels.get() + i;
        // The reference is in RGBA order and the decoder's output in BGRA, so bytes 0 and 2 are
        // compared crosswise.
        if (bgra[0] != expected[i + 2] || bgra[1] != expected[i + 1] || bgra[2] != expected[i] ||
            bgra[3] != expected[i + 3])
          ++wrong;
      }
      EXPECT_EQ(wrong, 0u) << where;
    }
  }
}

TEST(MngDecoder, TransparentPngPixelsKeepTheirStoredColour) {
  // Each image holds transparent pixels of a strong colour; they must come out
  // in that colour (blue, green, red, alpha), never as transparent black.
  using Bytes = std::vector<unsigned char>;
  struct Shape {
    std::uint32_t width;
    unsigned char depth, colourType;
  };
  // Each picture is a single row, and its data starts with filter byte 0. The palette byte 0x18 is
  // 00 01 10 00 in binary: indexes 0, 1, 2 and two unused bits. Its tRNS covers only entry 0, so
  // the others stay opaque. In the 1-bit picture 0xA0 starts with the bits 1010: white, black,
  // white, black.
  const struct {
    const char* name;
    Shape shape;
    Bytes rows;
    std::vector<std::pair<const char*, Bytes>> extra;
    std::vector<Bytes> expected;
  } rows[] = {
      {"RGBA, 8 bits",
       {2, 8, 6},
       {0, 255, 0, 0, 0, 0, 255, 0, 255},
       {},
       {{0, 0, 255, 0}, {0, 255, 0, 255}}},
      {"RGBA, 16 bits (high bytes)",
       {1, 16, 6},
       {0, 0x12, 0x34, 0xAB, 0xCD, 0x56, 0x78, 0, 0},
       {},
       {{0x56, 0xAB, 0x12, 0}}},
      {"grey and alpha",
       {2, 8, 4},
       {0, 200, 0, 90, 255},
       {},
       {{200, 200, 200, 0}, {90, 90, 90, 255}}},
      {"palette of 2-bit indexes, the first entry transparent",
       {3, 2, 3},
       {0, 0x18},  // indexes 0, 1, 2
       {{"PLTE", {255, 0, 0, 0, 0, 255, 0, 255, 0}}, {"tRNS", {0}}},
       {{0, 0, 255, 0}, {255, 0, 0, 255}, {0, 255, 0, 255}}},
      {"RGB with a transparent colour",
       {2, 8, 2},
       {0, 10, 20, 30, 1, 2, 3},
       {{"tRNS", {0, 10, 0, 20, 0, 30}}},
       {{30, 20, 10, 0}, {3, 2, 1, 255}}},
      {"grey, 16 bits, with a transparent grey",
       {2, 16, 0},
       {0, 0x12, 0x34, 0xFF, 0x00},
       {{"tRNS", {0x12, 0x34}}},
       {{0x12, 0x12, 0x12, 0}, {0xFF, 0xFF, 0xFF, 255}}},
      {"grey, 1 bit",
       {4, 1, 0},
       {0, 0xA0},
       {},
       {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}}},
  };
  for (const auto& r : rows) {
    const Shape& shape = r.shape;
    const Bytes file = makePng(shape.width, 1, shape.depth, shape.colourType, r.rows, r.extra);
    // Through decodeMng, and by the PNG reader alone (no libmng repair).
    Decoded direct;
    ASSERT_TRUE(png(file, direct)) << r.name;
    const Decoded d = mng(file);
    ASSERT_EQ(d.width, shape.width) << r.name;
    ASSERT_EQ(d.height, 1u) << r.name;
    // Alpha is compared together with the colour, so a pixel turned into transparent black fails
    // even though it would look the same when drawn.
    for (unsigned x = 0; x < shape.width; ++x) {
      EXPECT_EQ(Bytes(d.at(x, 0), d.at(x, 0) + 4), r.expected[x]) << r.name << ", pixel " << x;
      EXPECT_EQ(Bytes(direct.at(x, 0), direct.at(x, 0) + 4), r.expected[x])
          << r.name << ", PNG reader, pixel " << x;
    }
  }
}

TEST(PngReader, ReadsEveryFixtureWholeAndRefusesCutOrDamagedStreams) {
  // Every fixture is read by the PNG reader itself, the same as decodeMng
  // hands it out.
  for (const char* file :
       {"png_rgba.png", "png_rgb.png", "png_rgba16.png", "png_palette.png", "png_grey.png",
        "png_interlaced.png", "png_plasma.png", "png_plasma_interlaced.png"}) {
    const std::vector<unsigned char> bytes = fixture(file);
    Decoded direct;
    ASSERT_TRUE(png(bytes, direct)) << file;
    const Decoded d = mng(bytes);
    ASSERT_EQ(direct.width, d.width) << file;
    ASSERT_EQ(direct.height, d.height) << file;
    // Comparing this many bytes is valid only because both sizes have just been found equal.
    EXPECT_EQ(std::memcmp(direct.pixels.get(), d.pixels.get(), std::size_t(d.width) * d.height * 4),
              0)
        << file;
  }
  const std::vector<unsigned char> whole = fixture("png_plasma.png");
  auto damagedImageData = whole;
  // The first IDAT's checksum: the chunk after IHDR (33 bytes in) may be
  // ancillary, so find it.
  std::size_t pos = 8;
  // Goes from chunk to chunk by length, with no check for the end, so the fixture must contain an
  // IDAT.
  while (std::memcmp(&whole[pos + 4], "IDAT", 4) != 0)
    pos += 12 + (std::size_t(whole[pos]) << 24 | whole[pos + 1] << 16 | whole[pos + 2] << 8 |
                 whole[pos + 3]);
  // Flips one bit in the first byte of the image data and leaves the stored CRC alone, so the two
  // no longer agree.
  damagedImageData[pos + 8] ^= 0x40;
  // An IEND chunk has no body and is exactly 12 bytes long, so the first case loses that chunk and
  // nothing else.
  const struct {
    const char* name;
    std::vector<unsigned char> data;
  } bad[] = {
      {"without IEND", {whole.begin(), whole.end() - 12}},
      {"cut in the image data", {whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)}},
      {"image data damaged", damagedImageData},
      {"truncated fixture", fixture("png_truncated.png")},
      {"empty", {}},
  };
  for (const auto& b : bad) {
    Decoded d;
    // A marker value: a refused stream must leave the caller's width as it was, which a width of 0
    // would show less clearly.
    d.width = 7;
    EXPECT_FALSE(png(b.data, d)) << b.name;
    EXPECT_EQ(d.width, 7u) << b.name << ": outputs touched";
    EXPECT_EQ(d.pixels, nullptr) << b.name;
  }
}

TEST(MngDecoder, JngAndFirstMngFrame) {
  // The colour part of a JNG is a JPEG, so a small error is allowed here; the alpha test below
  // allows none.
  expectQuadrants(mng(fixture("jng_quadrants.jng")), 8, "jng");

  // JNG keeps its alpha lossless beside the JPEG colour.
  const Decoded alpha = mng(fixture("jng_alpha.jng"));
  ASSERT_EQ(alpha.width, 4u);
  for (unsigned y = 0; y < 4; ++y)
    for (unsigned x = 0; x < 4; ++x) {
      int c[4];
      sourceRgba(x, y, c);
      EXPECT_EQ(alpha.at(x, y)[3], c[3]) << x << "," << y;
    }

  // Two frames, red then blue: only the first is drawn.
  const Decoded anim = mng(fixture("mng_two_frames.mng"));
  ASSERT_EQ(anim.width, 8u);
  ASSERT_EQ(anim.height, 8u);
  for (unsigned i = 0; i < 64; ++i) {
    // Opaque red in BGRA order. The second frame's blue would put 255 in the first byte instead.
    const unsigned char* p = anim.pixels.get() + i * 4;
    ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 255 && p[3] == 255) << "pixel " << i;
  }
}

// Fully transparent pixels of a JNG, and of a PNG inside an MNG, come out in
// their stored colour with alpha 0, as from the PNG reader.
TEST(MngDecoder, TransparentJngAndMngPixelsKeepTheirColour) {
  // The JPEG quadrants (red, green / blue, white) with an alpha channel that
  // hides the left half.
  std::vector<unsigned char> jng = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // 16 x 16, JPEG colour with an 8-bit alpha channel stored as compressed PNG rows. That is why
  // the alpha goes into IDAT and the picture into JDAT.
  appendChunk(jng, "JHDR", {0, 0, 0, 16, 0, 0, 0, 16, 14, 8, 8, 0, 8, 0, 0, 0});
  std::vector<unsigned char> alphaRows;
  for (int y = 0; y < 16; ++y) {
    alphaRows.push_back(0);  // no filter
    for (int x = 0; x < 16; ++x) alphaRows.push_back(x < 8 ? 0 : 255);
  }
  // compressBound gives the worst case. compress then writes back the real size, and the buffer is
  // cut to it so that no unused bytes get into the chunk.
  uLongf packedSize = compressBound(uLong(alphaRows.size()));
  std::vector<unsigned char> packed(packedSize);
  compress(packed.data(), &packedSize, alphaRows.data(), uLong(alphaRows.size()));
  packed.resize(packedSize);
  appendChunk(jng, "IDAT", packed);
  appendChunk(jng, "JDAT", fixture("jpeg_quadrants.jpg"));
  appendChunk(jng, "IEND", {});
  const Decoded d = mng(jng);
  ASSERT_EQ(d.width, 16u);
  const struct {
    unsigned x, y;
    int r, g, b, a;
  } jngPixels[] = {{4, 4, 255, 0, 0, 0},
                   {12, 4, 0, 255, 0, 255},
                   {4, 12, 0, 0, 255, 0},
                   {12, 12, 255, 255, 255, 255}};
  for (const auto& p : jngPixels) {
    const std::string where = "jng " + std::to_string(p.x) + "," + std::to_string(p.y);
    // The colour is checked on the hidden left half too: red and blue must still be there under
    // alpha 0.
    expectNear(d.at(p.x, p.y), p.r, p.g, p.b, 8, where);
    EXPECT_EQ(d.at(p.x, p.y)[3], p.a) << where;
  }

  // A palette PNG in an MNG, its first entry (red) transparent.
  std::vector<unsigned char> mngData = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Seven fields of four bytes, highest byte first, so a small value sits in a field's last byte:
  // width 2, height 1 and simplicity profile 1.
  std::vector<unsigned char> mhdr(28, 0);
  mhdr[3] = 2;
  mhdr[7] = 1;
  mhdr[27] = 1;
  appendChunk(mngData, "MHDR", mhdr);
  const std::vector<unsigned char> png =
      makePng(2, 1, 8, 3, {0, 0, 1}, {{"PLTE", {255, 0, 0, 0, 0, 255}}, {"tRNS", {0}}});
  // An MNG holds the chunks of a PNG, IHDR to IEND, directly in its own stream, so the PNG
  // signature is left out.
  mngData.insert(mngData.end(), png.begin() + 8, png.end());
  appendChunk(mngData, "MEND", {});
  const Decoded framed = mng(mngData);
  ASSERT_EQ(framed.width, 2u);
  using Bytes = std::vector<unsigned char>;
  EXPECT_EQ(Bytes(framed.at(0, 0), framed.at(0, 0) + 4), (Bytes{0, 0, 255, 0}));
  EXPECT_EQ(Bytes(framed.at(1, 0), framed.at(1, 0) + 4), (Bytes{255, 0, 0, 255}));
}

TEST(MngDecoder, EndlessRepeatWithoutFramesEnds) {
  // An 8x8 MNG that asks to repeat 2^31 - 1 times and holds no image.
  std::vector<unsigned char> mngData = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<unsigned char> mhdr(28, 0);
  mhdr[3] = 8;
  mhdr[7] = 8;
  mhdr[27] = 1;  // simplicity profile: valid
  appendChunk(mngData, "MHDR", mhdr);
  // Action 3 (repeat), the action to take afterwards, a four-byte delay of 0, then the count
  // 0x7FFFFFFF.
  appendChunk(mngData, "TERM", {3, 0, 0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF});
  appendChunk(mngData, "MEND", {});
  // Returning at all is the main point: a decoder that followed the count would loop about two
  // thousand million times.
  const Decoded d = mng(mngData);
  ASSERT_EQ(d.width, 8u);
  ASSERT_EQ(d.height, 8u);
  // No frame was ever drawn, so all 256 bytes must be zero, not leftover memory.
  for (unsigned i = 0; i < 8 * 8 * 4; ++i) ASSERT_EQ(d.pixels[i], 0) << "byte " << i;
}

TEST(MngDecoder, BadInputThrowsItsText) {
  auto png = fixture("png_rgba.png");
  std::vector<unsigned char> garbage = bytes("\x89PNG");
  // Made by a formula and not at random, so a failure can be repeated.
  for (int i = 0; i < 200; ++i) garbage.push_back(static_cast<unsigned char>(i * 37));
  // At four bytes a pixel, 20000 x 20000 would need 1.6 thousand million bytes and 16384 x 16384
  // exactly 2^30. The MNG rows patch a working two-frame file, so the size is all that is wrong
  // with it.
  const struct {
    const char* name;
    std::vector<unsigned char> data;
  } rows[] = {
      {"truncated", fixture("png_truncated.png")},
      {"signature then garbage", garbage},
      {"empty", {}},
      {"only the signature", std::vector<unsigned char>(png.begin(), png.begin() + 8)},
      {"header claims 20000x20000", pngHeaderOnly(20000, 20000)},
      {"header claims 16384x16384", pngHeaderOnly(16384, 16384)},
      {"header claims 0x10", pngHeaderOnly(0, 10)},
      // libmng reports only the first header; a later image must be checked too.
      {"MNG frame holding a 4294967295-wide image",
       withChunkSize(fixture("mng_two_frames.mng"), "IHDR", 0xFFFFFFFF, 8)},
      {"MNG frame of 20000x20000",
       withChunkSize(fixture("mng_two_frames.mng"), "MHDR", 20000, 20000)},
      // An image of no rows or no columns inside an MNG: libmng would read
      // its missing rows.
      {"MNG frame holding an 8x0 image",
       withChunkSize(fixture("mng_two_frames.mng"), "IHDR", 8, 0)},
      {"MNG frame holding a 0x8 image",
       withChunkSize(fixture("mng_two_frames.mng"), "IHDR", 0, 8)},
  };
  for (const auto& r : rows) {
    LogCapture log;
    // All these causes share one text, so a caller cannot tell them apart by the message.
    EXPECT_EQ(mngError(r.data), "Error mng_read.") << r.name;
  }
}

TEST(MngDecoder, NeverReadsPastTheGivenLength) {
  // The whole file followed by a second copy: a decoder given only the first
  // file's length must produce the image without touching the rest.
  auto png = fixture("png_rgba.png");
  const std::size_t size = png.size();
  auto doubled = png;
  doubled.insert(doubled.end(), png.begin(), png.end());
  unsigned w = 0, h = 0;
  unsigned char* p = nullptr;
  // Called directly because the mng helper passes the vector's full size, while here the length
  // must be shorter than the buffer.
  Engine::decodeMng(doubled.data(), static_cast<unsigned>(size), &w, &h, &p);
  std::unique_ptr<unsigned char[]> owned(p);
  EXPECT_EQ(w, 4u);
  // Each shorter prefix fails cleanly (AddressSanitizer checks the reads).
  for (std::size_t cut = 0; cut < size; cut += 7) {
    // A copy of its own, so a read past the cut leaves the buffer instead of landing in the rest
    // of the file. The first cut is at 0, the empty input.
    std::vector<unsigned char> part(png.begin(), png.begin() + cut);
    EXPECT_EQ(mngError(part), "Error mng_read.") << "cut at " << cut;
  }
}

TEST(JpegDecoder, ColourGreyAndCmykInBgraOrder) {
  for (const char* file : {"jpeg_quadrants.jpg", "jpeg_progressive.jpg", "jpeg_cmyk.jpg"}) {
    Decoded d;
    ASSERT_TRUE(jpeg(fixture(file), d)) << file;
    // Baseline, progressive and CMYK files show the same picture, so one check serves all three.
    expectQuadrants(d, 8, file);
  }

  Decoded grey;
  ASSERT_TRUE(jpeg(fixture("jpeg_grey.jpg"), grey));
  ASSERT_EQ(grey.width, 16u);
  // Luma of red, green, blue and white.
  const int levels[4] = {76, 150, 29, 255};
  // The weights 0.299, 0.587 and 0.114 times 255 give 76.2, 149.7 and 29.1. A grey file must
  // repeat its level in all three colour bytes.
  for (int q = 0; q < 4; ++q) {
    const unsigned char* p = grey.at((q % 2) * 8 + 4, (q / 2) * 8 + 4);
    expectNear(p, levels[q], levels[q], levels[q], 3, "grey quadrant " + std::to_string(q));
    EXPECT_EQ(p[3], 255);
  }

  Decoded small;
  ASSERT_TRUE(jpeg(fixture("jpeg_3x2.jpg"), small));
  ASSERT_EQ(small.width, 3u);
  ASSERT_EQ(small.height, 2u);
  // Six pixels in a row are read without regard to lines. If the decoder padded its 3-pixel rows,
  // the second row, pixels 3 to 5, would be out of place.
  for (unsigned i = 0; i < 6; ++i) {
    const unsigned char* p = small.pixels.get() + i * 4;
    expectNear(p, 200, 100, 50, 6, "3x2 pixel " + std::to_string(i));
    EXPECT_EQ(p[3], 255);
  }
}

TEST(JpegDecoder, TruncatedStreamDecodesWhatItHolds) {
  LogCapture log;
  Decoded d;
  ASSERT_TRUE(jpeg(fixture("jpeg_truncated.jpg"), d));
  ASSERT_EQ(d.width, 256u);
  ASSERT_EQ(d.height, 256u);
  // The top rows survive: red rises with x, green with y, blue stays 128.
  expectNear(d.at(2, 2), 2, 2, 128, 6, "top left");
  expectNear(d.at(240, 10), 240, 10, 128, 6, "top right");
  // A cut stream counts as a success with a warning (WW), whereas the unreadable data in the next
  // test fails with an error (EE).
  EXPECT_TRUE(log.contains("(WW) JPEG"));
}

TEST(JpegDecoder, UnreadableDataFailsWithoutEndingTheProcess) {
  auto good = fixture("jpeg_quadrants.jpg");
  std::vector<unsigned char> garbage = {0xFF, 0xD8};
  for (int i = 0; i < 300; ++i) garbage.push_back(static_cast<unsigned char>(i * 91 + 7));
  // A start-of-frame claiming 65000 x 65000.
  std::vector<unsigned char> huge = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11,   8, 0xFD,
                                     0xE8, 0xFD, 0xE8, 1,    1, 0x11, 0};
  // The huge frame stores 0xFDE8, which is 65000, as both height and width.
  const struct {
    const char* name;
    std::vector<unsigned char> data;
  } rows[] = {
      {"empty", {}},
      {"only SOI", {0xFF, 0xD8}},
      {"SOI then garbage", garbage},
      {"header cut", std::vector<unsigned char>(good.begin(), good.begin() + 40)},
      {"huge frame", huge},
  };
  for (const auto& r : rows) {
    LogCapture log;
    unsigned w = 77, h = 77;
    // Any non-null address will do as a marker. It is only compared afterwards, never read through
    // or freed, and must come back unchanged, like the 77s.
    unsigned char* p = reinterpret_cast<unsigned char*>(&w);
    EXPECT_FALSE(
        Engine::decodeJpeg(r.data.data(), static_cast<unsigned>(r.data.size()), &w, &h, &p))
        << r.name;
    EXPECT_EQ(w, 77u) << r.name;
    EXPECT_EQ(p, reinterpret_cast<unsigned char*>(&w)) << r.name;
    EXPECT_TRUE(log.contains("(EE) JPEG")) << r.name;
  }
}
