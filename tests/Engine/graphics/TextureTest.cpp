// Texture creation from image bytes, the image readers and the texture
// resource with its memory counting, on the recording device.
#include <cstring>

#include "../decode/DecodeFixtures.h"
#include "Engine/EngineErrors.h"
#include "Engine/ImagePrefetch.h"
#include "Engine/LoadProfiler.h"
#include "Engine/cTexture.h"
#include "GraphicsFixture.h"
#include "Platform/device/gfxTextureLoad.h"

namespace {

using namespace pf::gfx;

// Runs each test on the headless backend with a 1920x1080 desktop. SetUp only picks the backend,
// so a test must call startWith before it touches m_graphics; data files are written first and the
// engine started after them. From there a test either feeds bytes to createTexture through create,
// or names a written file to the readers or to cTexture, then checks the locked pixels, the
// counters and the text gathered in m_log.
class TextureTest : public gfxtest::GraphicsFixture {
 protected:
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    pf::setHeadlessDesktop(pf::Rect{0, 0, 1920, 1080}, pf::Rect{0, 0, 1920, 1040});
  }
  // Starts everything with the given data files present.
  void startWith(const std::vector<std::pair<std::string, std::string>>& files) {
    // Written before start, so that the files are already in place when the engine comes up.
    for (const auto& [name, bytes] : files) writeData(name, bytes);
    start("width=\"800\" height=\"600\"");
  }
  // Hands the bytes to createTexture with zero for the wanted width and height, so the size comes
  // from the data and is reported in size. The result code is dropped: a failure shows as a null
  // return. The caller owns the texture and must release it.
  Texture* create(const std::string& bytes, int size[2]) {
    Texture* t = nullptr;
    const int length = static_cast<int>(bytes.size());
    m_graphics->createTexture(bytes.data(), &length, &t, Pool::Managed, size, 0, 0);
    return t;
  }
  // Builds an eight-byte header, "RAW", the format byte, then width and height with the low byte
  // first, followed by filler bytes 1, 8, 15 and so on. A width of 60000 (0xEA60) is stored as
  // 0x60, 0xEA. The filler length is not tied to the width and height, so a test can ask for data
  // that is too short.
  static std::string raw(std::uint8_t format, std::uint16_t w, std::uint16_t h, std::size_t bytes) {
    std::string s = "RAW";
    s += char(format);
    s += char(w & 0xFF);
    s += char(w >> 8);
    s += char(h & 0xFF);
    s += char(h >> 8);
    for (std::size_t i = 0; i < bytes; ++i) s += char(i * 7 + 1);
    return s;
  }
};

// A 100x50 picture lands in a 128x64 texture, while size still reports 100x50; callers need both
// numbers to find the part of the texture the picture covers.
TEST_F(TextureTest, ImagesBecomePowerOfTwoTexturesWithTheirOwnSizeReported) {
  startWith({});
  struct Row {
    const char* file;
    int w, h;
    std::uint32_t firstPixel;
  } rows[] = {{"red_100x50.png", 100, 50, 0xFFFF0000u},
              {"green_100x50.jpg", 100, 50, 0xFF00FF00u},
              {"half_blue_8x8.png", 8, 8, 0x800000FFu}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    int size[2] = {-1, -1};
    Texture* t = create(fixture(r.file), size);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(size[0], r.w);
    EXPECT_EQ(size[1], r.h);
    SurfaceDesc desc;
    t->getLevelDesc(0, desc);
    EXPECT_EQ(desc.width, nextPowerOfTwo(r.w));
    EXPECT_EQ(desc.height, nextPowerOfTwo(r.h));
    EXPECT_EQ(desc.format, Format::A8R8G8B8);
    LockedRect locked;
    ASSERT_EQ(t->lockRect(0, locked, nullptr, LOCK_READONLY), Result::Ok);
    std::uint32_t px;
    std::memcpy(&px, locked.bits, 4);
    // The channels are compared as doubles because an unsigned difference would wrap below zero.
    // The tolerance is there for the JPEG row, whose lossy coding may miss pure green by a step or
    // two.
    EXPECT_NEAR(double(px >> 24), double(r.firstPixel >> 24), 1);
    EXPECT_NEAR(double((px >> 16) & 0xFF), double((r.firstPixel >> 16) & 0xFF), 2);
    EXPECT_NEAR(double((px >> 8) & 0xFF), double((r.firstPixel >> 8) & 0xFF), 2);
    EXPECT_NEAR(double(px & 0xFF), double(r.firstPixel & 0xFF), 2);
    t->unlockRect(0);
    t->release();
  }
}

TEST_F(TextureTest, TransparentPixelsKeepTheirColourInTheTexture) {
  // Linear filtering blends a sprite's edge with its transparent neighbours:
  // they must hold the painted colour, not black.
  startWith({});
  // Eight bits per channel, colour type 6 (RGBA). Each row opens with a filter byte 0, so the
  // first row reads 0, then red with alpha 0, then opaque green; the second holds blue with alpha
  // 0 and half-transparent white.
  const std::vector<unsigned char> png = decodetest::makePng(
      2, 2, 8, 6, {0, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255, 128});
  int size[2] = {-1, -1};
  Texture* t = create(std::string(png.begin(), png.end()), size);
  ASSERT_NE(t, nullptr);
  LockedRect locked;
  ASSERT_EQ(t->lockRect(0, locked, nullptr, LOCK_READONLY), Result::Ok);
  std::uint32_t px[4];
  // Copied row by row: two pixels take 8 bytes, but the next row begins a pitch further on, which
  // may be more than 8.
  for (int y = 0; y < 2; ++y)
    std::memcpy(px + 2 * y, static_cast<const char*>(locked.bits) + y * locked.pitch, 8);
  t->unlockRect(0);
  t->release();
  // Exact values are expected here, since PNG is lossless. The stored bytes 255, 0, 0, 0 are red,
  // green, blue, alpha and become 0x00FF0000 once alpha moves to the top byte.
  EXPECT_EQ(px[0], 0x00FF0000u);
  EXPECT_EQ(px[1], 0xFF00FF00u);
  EXPECT_EQ(px[2], 0x000000FFu);
  EXPECT_EQ(px[3], 0x80FFFFFFu);
}

TEST_F(TextureTest, RawDataKeepsItsFormatAndIsCheckedAgainstItsLength) {
  startWith({});
  int size[2] = {0, 0};
  // Format 1 takes two bytes per pixel, so 4x2 pixels need exactly the 16 bytes given.
  Texture* t = create(raw(1, 4, 2, 16), size);
  ASSERT_NE(t, nullptr);
  SurfaceDesc desc;
  t->getLevelDesc(0, desc);
  EXPECT_EQ(desc.format, Format::R5G6B5);
  EXPECT_EQ(desc.width, 4u);
  EXPECT_EQ(desc.height, 2u);
  LockedRect locked;
  ASSERT_EQ(t->lockRect(0, locked, nullptr, LOCK_READONLY), Result::Ok);
  // Skips the eight header bytes and compares 8 bytes, the first row of four 16-bit pixels, so the
  // pitch plays no part.
  EXPECT_EQ(std::memcmp(locked.bits, raw(1, 4, 2, 16).data() + 8, 8), 0);
  t->unlockRect(0);
  t->release();

  // Format 9 takes four bytes per pixel: 4 * 2 * 4 = 32, again an exact fit. The check below with
  // 31 bytes is one short of it.
  t = create(raw(9, 4, 2, 32), size);
  ASSERT_NE(t, nullptr);
  t->getLevelDesc(0, desc);
  EXPECT_EQ(desc.format, Format::A8R8G8B8);
  t->release();

  // A header that promises more pixels than follow makes no texture.
  m_log.clear();
  EXPECT_EQ(create(raw(9, 4, 2, 31), size), nullptr);
  EXPECT_EQ(m_log.find("Failed to create texture"), std::string::npos)
      << "the texture that asked names its file";
  // 60000 * 60000 is 3.6 billion pixels, beyond a signed 32-bit count, and four times that in
  // bytes exceeds an unsigned one too. The length check must still refuse it when only 16 bytes
  // follow.
  EXPECT_EQ(create(raw(0, 60000, 60000, 16), size), nullptr);
}

TEST_F(TextureTest, UnreadableDataMakesNoTexture) {
  startWith({});
  // Starts at 5 so that the zero checked below can only have been written by the call.
  int size[2] = {5, 5};
  EXPECT_EQ(create("GIF89a not a known image", size), nullptr);
  EXPECT_EQ(size[0], 0);
  // Two kinds of failure are kept apart: bytes with an unknown signature return quietly with no
  // texture, while data handed to the PNG decoder and rejected there throws cError out of
  // createTexture.
  EXPECT_THROW(create(fixture("bad_signature.png"), size), Engine::cError)
      << "the PNG decoder's text ends the creation";
  const std::string jpeg = fixture("green_100x50.jpg");
  Texture* t = create(jpeg.substr(0, jpeg.size() / 2), size);  // truncated: no crash
  // Half a JPEG may give a partial picture or nothing; both are accepted, so the release depends
  // on the pointer.
  if (t) t->release();
}

TEST_F(TextureTest, CreationWithoutDataGivesAClearedTextureAndCountsForTheProfiler) {
  startWith({});
  // The profile outlives a single call, so it is reset to make the counts below start from zero.
  Engine::resetLoadProfile();
  Texture* t = nullptr;
  int size[2] = {0, 0};
  // With no data, the last two arguments give the size, and 3x5 is kept as it is, not rounded up
  // to a power of two as pictures are.
  ASSERT_EQ(m_graphics->createTexture(nullptr, nullptr, &t, Pool::Default, size, 3, 5), Result::Ok);
  SurfaceDesc desc;
  t->getLevelDesc(0, desc);
  EXPECT_EQ(desc.width, 3u);
  EXPECT_EQ(desc.height, 5u);
  t->release();
  // A texture made without data does not raise the count; the one made from a PNG below does.
  EXPECT_EQ(Engine::loadProfiler().textureCount, 0u);
  const std::string png = fixture("red_100x50.png");
  create(png, size)->release();
  EXPECT_EQ(Engine::loadProfiler().textureCount, 1u);

  // A zero width must fail. At this point t still holds the address of the released texture, so
  // the null check proves that a failed call clears the pointer and does not leave the old one
  // behind.
  EXPECT_NE(m_graphics->createTexture(nullptr, nullptr, &t, Pool::Default, size, 0, 5), Result::Ok);
  EXPECT_EQ(t, nullptr);
  EXPECT_NE(Engine::getErrorText().find("CreateTexture(...)"), std::string::npos);
}

TEST_F(TextureTest, SignaturesAreRecognisedByLength) {
  startWith({});
  // The tag sits in bytes 44 to 47, so this string ends right behind it. That alone is not enough:
  // 48 bytes are refused and 49 accepted.
  std::string pvr(48, '\0');
  std::memcpy(&pvr[44], "PVR!", 4);
  // The rows sit on both sides of the length limits: "RAW" has three bytes and is refused, "RAW!"
  // has four and is accepted. "GIF8" is long enough but has no known signature.
  const struct {
    std::string bytes;
    bool image;
  } rows[] = {{"RAW", false},       {"RAW!", true},  {"\x89PNG", true}, {"\x8BJNG", true},
              {"\xFF\xD8xx", true}, {"GIF8", false}, {pvr, false},      {pvr + "x", true}};
  for (const auto& r : rows)
    EXPECT_EQ(m_graphics->isImageData(r.bytes.data(), int(r.bytes.size())), r.image)
        << r.bytes.size();
}

TEST_F(TextureTest, ReadersTurnAnImageFileIntoOpacityBitsAndColours) {
  std::string pvr(60, '\0');
  std::memcpy(&pvr[44], "PVR!", 4);
  // The tag in tex.pvr is followed by 12 more bytes, so it is long enough to be recognised.
  // short.png keeps only the first 47 bytes of a valid picture.
  startWith({{"mask.png", fixture("mask_3x2.png")},
             {"short.png", fixture("mask_3x2.png").substr(0, 47)},
             {"tex.pvr", pvr}});
  // Indexed by x first and then y: one inner vector per column of the picture, true where the
  // pixel is not fully transparent.
  std::vector<std::vector<bool>> columns;
  EXPECT_EQ(m_graphics->readImageFile("mask.png", columns), 0);
  ASSERT_EQ(columns.size(), 3u);
  for (unsigned x = 0; x < 3; ++x) {
    ASSERT_EQ(columns[x].size(), 2u);
    for (unsigned y = 0; y < 2; ++y) EXPECT_EQ(columns[x][y], x == 2 && y == 1) << x << "," << y;
  }
  // For this format the tag is returned and the columns stay as the previous read left them.
  EXPECT_EQ(m_graphics->readImageFile("tex.pvr", columns), Engine::cGraphics::kPvrTag);
  // A missing file returns 0, just as a decoded one does, so the return value alone does not tell
  // them apart; only the unchanged output does.
  EXPECT_EQ(m_graphics->readImageFile("missing.png", columns), 0);
  EXPECT_EQ(columns.size(), 3u) << "untouched";

  std::vector<DXColor> colors;
  // Set to -1 to show that a refused file leaves the size alone.
  int w = -1, h = -1;
  m_log.clear();
  m_graphics->getColorMask("short.png", colors, &w, &h);
  EXPECT_NE(m_log.find("[cGraphics::getColorMask] ERROR. Bad size file."), std::string::npos);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(m_graphics->getColorMask("tex.pvr", colors, &w, &h), Engine::cGraphics::kPvrTag);
  m_graphics->getColorMask("mask.png", colors, &w, &h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  ASSERT_EQ(colors.size(), 6u);
  // Unlike the columns above, the colours lie row after row, so (x, y) is at x + y * width: (2, 1)
  // is at 5, the last of six.
  EXPECT_EQ(colors[2 + 1 * 3], DXColor(0, 1, 0, 1)) << "green, opaque";
  EXPECT_EQ(colors[0].a, 0.0f);
}

// The readers decode in memory: each RAW format's channels are widened to
// the same colours a texture of that data holds.
TEST_F(TextureTest, ReadersWidenEveryRawFormatToTheTexturesColours) {
  // Stored bytes and the colour expected from them. The 16-bit formats have the low byte first:
  // 0x00, 0xF8 is 0xF800, where the five red bits are full and widen to 0xFF. In A4R4G4B4, 0x8F00
  // has alpha 8, which widens to 0x88 by repeating the digit. Format 0 is stored as blue, green,
  // red, alpha, so 10, 20, 30, 40 becomes 0x281E140A.
  struct Row {
    std::uint8_t format;
    unsigned bytesPerPixel;
    std::vector<std::uint8_t> first, second;  // the first two pixels as stored
    std::uint32_t argb[2];
  } rows[] = {
      {1, 2, {0x00, 0xF8}, {0xE0, 0x07}, {0xFFFF0000u, 0xFF00FF00u}},  // R5G6B5
      {2, 2, {0x0F, 0xF0}, {0x00, 0x8F}, {0xFF0000FFu, 0x88FF0000u}},  // A4R4G4B4
      {3, 2, {0x1F, 0x80}, {0x00, 0x7C}, {0xFF0000FFu, 0x00FF0000u}},  // A1R5G5B5
      {0, 4, {10, 20, 30, 40}, {1, 2, 3, 0}, {0x281E140Au, 0x00030201u}},
  };
  std::vector<std::pair<std::string, std::string>> files;
  for (const Row& r : rows) {
    // Only the header comes from raw; the pixels are appended by hand. They are zero except for
    // the first two, and their length fits the 8x4 size exactly.
    std::string bytes = raw(r.format, 8, 4, 0);
    std::string pixels(8 * 4 * r.bytesPerPixel, '\0');
    std::memcpy(pixels.data(), r.first.data(), r.first.size());
    std::memcpy(pixels.data() + r.bytesPerPixel, r.second.data(), r.second.size());
    files.push_back({"raw" + std::to_string(r.format) + ".raw", bytes + pixels});
  }
  startWith(files);
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.format));
    const std::string name = "raw" + std::to_string(r.format) + ".raw";
    std::vector<DXColor> colors;
    int w = 0, h = 0;
    EXPECT_EQ(m_graphics->getColorMask(name, colors, &w, &h), 0);
    ASSERT_EQ(w, 8);
    ASSERT_EQ(h, 4);
    ASSERT_EQ(colors.size(), 32u);
    std::vector<std::vector<bool>> columns;
    m_graphics->readImageFile(name, columns);
    ASSERT_EQ(columns.size(), 8u);
    for (int i = 0; i < 2; ++i) {
      DXColor expected;
      expected.setARGB(r.argb[i]);
      EXPECT_EQ(colors[i], expected) << i;
      // Any alpha above zero counts as opaque: 0x88 gives true, while the red pixel with alpha 0
      // gives false although it has a colour. Both pixels are in the top row, hence index 0.
      EXPECT_EQ(columns[i][0], (r.argb[i] >> 24) != 0) << i;
    }
  }
}

TEST_F(TextureTest, TextureResourceScalesAndCountsItsMemory) {
  startWith({{"img/red.png", fixture("red_100x50.png")}});
  // Later checks are relative to this value, so textures already held by the engine do not matter.
  const unsigned before = m_graphics->getTextureMemory();
  {
    // A missing file does not throw from the constructor. The object stays usable with no texture,
    // width 0 and a scale of 1, so code that multiplies by the scale still gets a sane number.
    Engine::cTexture missing("img/none.png");
    EXPECT_EQ(missing.getTexture(), nullptr);
    EXPECT_EQ(missing.getUScale(), 1.0f);
    EXPECT_EQ(missing.getTextureWidth(), 0u);
  }
  auto* texture = new Engine::cTexture("img/red.png");
  ASSERT_NE(texture->getTexture(), nullptr);
  EXPECT_EQ(texture->getType(), 0);
  EXPECT_EQ(texture->getTextureWidth(), 128u);
  EXPECT_EQ(texture->getTextureHeight(), 64u);
  EXPECT_EQ(texture->getImageWidth(), 100u);
  // The scale is the picture's share of the texture: 100 / 128 and 50 / 64 both give 0.78125. Half
  // a texel is 0.5 / 128 across and 0.5 / 64 down.
  EXPECT_FLOAT_EQ(texture->getUScale(), 0.78125f);
  EXPECT_FLOAT_EQ(texture->getVScale(), 0.78125f);
  EXPECT_FLOAT_EQ(texture->getHalfTexelU(), 0.00390625f);
  EXPECT_FLOAT_EQ(texture->getHalfTexelV(), 0.0078125f);
  // 128 * 64 pixels of four bytes are 32768 bytes, the 32kb named in the log line. The padding up
  // to the power of two is counted as well.
  EXPECT_EQ(m_graphics->getTextureMemory(), before + 32768);
  EXPECT_NE(m_log.find("Loaded texture 'img/red.png' [128x64]=32kb"), std::string::npos);

  // Gives back the device texture and its share of the count, but the object keeps what it needs
  // for load to bring the picture back.
  texture->unload();
  EXPECT_EQ(texture->getTexture(), nullptr);
  EXPECT_EQ(m_graphics->getTextureMemory(), before);
  texture->load();
  EXPECT_EQ(m_graphics->getTextureMemory(), before + 32768);
  // Loading over the held texture neither leaks it nor counts it twice.
  texture->load();
  texture->load();
  EXPECT_EQ(m_graphics->getTextureMemory(), before + 32768);
  delete texture;
  EXPECT_EQ(m_graphics->getTextureMemory(), before);
}

TEST_F(TextureTest, CorruptImageFileLeavesTheTextureEmptyWithOneLineNamingIt) {
  const std::string png = fixture("red_100x50.png");
  // Each row breaks at a different depth: a wrong signature, a picture cut in half, and a correct
  // PNG signature with garbage behind it.
  const struct {
    const char* file;
    std::string bytes;
  } rows[] = {{"bad.png", fixture("bad_signature.png")},
              {"cut.png", png.substr(0, png.size() / 2)},
              {"header.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not the rest"}};
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& row : rows) files.emplace_back(row.file, row.bytes);
  startWith(files);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    m_log.clear();
    // createTexture throws for a bad PNG, but here the error must stay inside the constructor and
    // turn into a log line.
    Engine::cTexture texture(row.file);
    EXPECT_EQ(texture.getTexture(), nullptr);
    int lines = 0;
    // Counts every error mark in the log, stepping one character past each hit. Exactly one is
    // wanted, so no second message may come from a lower layer for the same file.
    for (std::size_t at = m_log.find("(EE) "); at != std::string::npos;
         at = m_log.find("(EE) ", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1) << m_log;
    EXPECT_NE(m_log.find(std::string("(EE) Texture '") + row.file + "'"), std::string::npos)
        << m_log;
  }
}

// What a texture holds, read back from the device.
struct TextureContents {
  bool made = false;
  unsigned textureWidth = 0, textureHeight = 0, imageWidth = 0, imageHeight = 0;
  std::string pixels;
};

// Copies everything out, so the result stays valid after the texture is destroyed. The device
// texture is only borrowed and not released here. Without one, made stays false; if the lock is
// refused, the sizes are set but pixels stays empty.
TextureContents contentsOf(const Engine::cTexture& texture) {
  TextureContents c;
  Texture* t = texture.getTexture();
  if (!t) return c;
  c.made = true;
  c.textureWidth = texture.getTextureWidth();
  c.textureHeight = texture.getTextureHeight();
  c.imageWidth = texture.getImageWidth();
  c.imageHeight = texture.getImageHeight();
  LockedRect locked;
  if (t->lockRect(0, locked, nullptr, LOCK_READONLY) != Result::Ok) return c;
  // Keeps the visible bytes of each row and drops any padding up to the pitch, so two textures
  // compare equal whatever their pitch. Four bytes per pixel are taken for granted, so pass only
  // 32-bit textures.
  for (unsigned y = 0; y < c.textureHeight; ++y)
    c.pixels.append(static_cast<const char*>(locked.bits) + std::size_t(y) * locked.pitch,
                    std::size_t(c.textureWidth) * 4);
  t->unlockRect(0);
  return c;
}

// First loads each file on its own as the reference, then loads the same list after a prefetch and
// compares sizes, pixels, error lines and counters file by file.
TEST_F(TextureTest, PicturesDecodedAheadMakeTheSameTexturesAndFailuresStillLogged) {
  const std::vector<unsigned char> keyed = decodetest::makePng(
      2, 2, 8, 6, {0, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255, 128});
  startWith({{"img/red.png", fixture("red_100x50.png")},
             {"img/green.jpg", fixture("green_100x50.jpg")},
             {"img/keyed.png", std::string(keyed.begin(), keyed.end())},
             {"img/raw.raw", raw(9, 4, 2, 32)},
             {"img/bad.png", fixture("bad_signature.png")},
             {"img/short.jpg", fixture("green_100x50.jpg").substr(0, 40)}});
  const std::vector<std::string> files = {"img/red.png",    "img/green.jpg", "img/keyed.png",
                                          "img/raw.raw",    "img/bad.png",   "img/short.jpg",
                                          "img/missing.png"};
  std::vector<TextureContents> alone;
  std::vector<bool> loggedFailure;
  Engine::resetLoadProfile();
  for (const std::string& file : files) {
    m_log.clear();
    Engine::cTexture texture(file);
    alone.push_back(contentsOf(texture));
    loggedFailure.push_back(m_log.find("(EE) ") != std::string::npos);
  }
  // Makes sure that the reference holds both a success and a logged failure; otherwise the
  // comparisons below could agree on nothing at all.
  ASSERT_TRUE(alone[0].made);
  ASSERT_FALSE(alone[4].made);
  ASSERT_TRUE(loggedFailure[4]);
  const std::uint32_t created = Engine::loadProfiler().textureCount;
  // Read when the reference textures are already destroyed, so the same figure at the end shows
  // that no prefetched one was leaked.
  const unsigned memory = m_graphics->getTextureMemory();

  // Taken at once (whatever no helper started is decoded by the taker) and
  // once more after a first taker waited for the helpers: the same either way.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Engine::prefetchImageData(files);
    if (round == 1) {
      Engine::cDecodedImage first;
      EXPECT_TRUE(Engine::takePrefetchedImage("img/red.png", first));
      EXPECT_EQ(first.width, 100u);
      EXPECT_EQ(first.height, 50u);
      EXPECT_FALSE(Engine::takePrefetchedImage("img/red.png", first)) << "taken once";
      // The takes above used up this picture, so it is asked for again to make the list complete
      // for the loop below.
      Engine::prefetchImageData({"img/red.png"});
    }
    // Comes after the extra takes, so that only the textures built in the loop are counted.
    Engine::resetLoadProfile();
    for (std::size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(files[i]);
      m_log.clear();
      Engine::cTexture texture(files[i]);
      const TextureContents ahead = contentsOf(texture);
      EXPECT_EQ(ahead.made, alone[i].made);
      EXPECT_EQ(ahead.textureWidth, alone[i].textureWidth);
      EXPECT_EQ(ahead.textureHeight, alone[i].textureHeight);
      EXPECT_EQ(ahead.imageWidth, alone[i].imageWidth);
      EXPECT_EQ(ahead.imageHeight, alone[i].imageHeight);
      // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of raw bytes.
      EXPECT_TRUE(ahead.pixels == alone[i].pixels);
      EXPECT_EQ(m_log.find("(EE) ") != std::string::npos, loggedFailure[i]) << m_log;
      if (ahead.made) {
        EXPECT_NE(m_log.find("Loaded texture '" + files[i] + "'"), std::string::npos);
      }
      // Building the texture must use up the prefetched entry, for failed and missing files too;
      // an entry left here would be handed to a later load of the same name.
      Engine::cDecodedImage left;
      EXPECT_FALSE(Engine::takePrefetchedImage(files[i], left)) << "nothing left behind";
    }
    // Every texture counted once for the profiler, as when decoded in place.
    EXPECT_EQ(Engine::loadProfiler().textureCount, created);
  }
  EXPECT_EQ(m_graphics->getTextureMemory(), memory);

  // Dropped, nothing is taken.
  Engine::prefetchImageData(files);
  Engine::dropPrefetchedImageData();
  Engine::cDecodedImage none;
  EXPECT_FALSE(Engine::takePrefetchedImage("img/red.png", none));
}

}  // namespace
