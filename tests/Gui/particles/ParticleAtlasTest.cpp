// Particle bitmap atlas files read through the real file manager onto the
// recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Engine/PlatformHelpers.h"
#include "Gfx/particles/gfxParticleDevice.h"
#include "Gui/particles/guiParticleAtlas.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "TestSupport.h"
#include "file/cFileManager.h"

namespace {

namespace fs = std::filesystem;

// Atlas files are built here byte by byte, without the production writer, so that a test can also
// produce broken ones. A test writes its files with the fixture, calls startFiles, and only then
// loads them by name through a guiParticleAtlasLoader. The checks cover the name hash, frame
// lookup, the counted cache and the refusal of damaged files.
struct Image {
  std::string name;
  std::uint32_t first, count;
};

// Appends the lowest byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void put(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
// Stores the bit pattern of the float, not its value converted to an integer; 0.5f is 0x3F000000
// and is written as 00 00 00 3F.
void putF(std::string& s, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  put(s, v);
}

// Nothing is validated: indices, counts, rectangles and size go into the file as given, which the
// refusal cases depend on.
std::string atlasBytes(std::vector<Image> images, const std::vector<std::array<float, 4>>& rects,
                       std::uint32_t w, std::uint32_t h) {
  // Entries are stored by ascending hash, not in the caller's order. Each keeps its first index
  // while being moved, and the rectangles are not reordered, so the indices stay right.
  std::sort(images.begin(), images.end(), [](const Image& a, const Image& b) {
    return particleNameHash(a.name.c_str()) < particleNameHash(b.name.c_str());
  });
  std::string s;
  put(s, static_cast<std::uint32_t>(images.size()));
  for (const Image& i : images) {
    put(s, particleNameHash(i.name.c_str()));
    put(s, i.first);
    put(s, i.count);
  }
  put(s, static_cast<std::uint32_t>(rects.size()));
  for (const auto& r : rects)
    for (float f : r) putF(s, f);
  put(s, w);
  put(s, h);
  // Widening w first makes the product a size_t, so it is not cut to 32 bits where size_t is
  // wider.
  s.append(std::size_t(w) * h * 4, '\x7f');
  return s;
}

class ParticleAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    write("sys/constants.xml", "<c><game app_directory=\"AtlasTest\"/></c>");
    ::setenv("XDG_DATA_HOME", (m_root.path() / "user").c_str(), 1);
    m_device.reset(pf::gfx::createRecordingDeviceForTests(pf::gfx::PresentParams{}));
    m_adapter = std::make_unique<gfxParticleDevice>(m_device.get(), 4);
  }
  // The sink writes to m_log through this fixture and must not outlive it.
  void TearDown() override { Engine::setDebugSink({}); }
  void write(const std::string& name, const std::string& bytes) {
    const fs::path p = m_root.path() / "data" / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void startFiles() {
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
  }

  test::TempDir m_root;
  std::string m_log;
  std::unique_ptr<pf::gfx::RecordingDevice> m_device;
  // Built on the raw device pointer; being declared after m_device, it is destroyed before it.
  std::unique_ptr<gfxParticleDevice> m_adapter;
  std::unique_ptr<Engine::cFileManager> m_files;
};

TEST(ParticleNameHash, AddsBytesAsSignedValues) {
  EXPECT_EQ(particleNameHash(""), 0u);
  EXPECT_EQ(particleNameHash("a"), 0xCA2E9442u);  // the one-at-a-time value of "a"
  // 0xE9 added as -23 differs from the unsigned form.
  std::uint32_t h = 0;
  // The unsigned form adds 233 here, while the signed form adds 0xFFFFFFE9. The next two steps
  // belong to each byte, and the last three run once at the end.
  h += 0xE9u;
  h += h << 10;
  h ^= h >> 6;
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  EXPECT_NE(particleNameHash("\xE9"), h);
}

TEST_F(ParticleAtlasTest, FramesAreFoundAndCachedByName) {
  write("fx/a.pba",
        atlasBytes({{"spark", 0, 2}, {"smoke", 2, 1}},
                   {{0, 0, 0.25f, 0.5f}, {0.25f, 0.5f, 0.5f, 1.0f}, {0.5f, 0, 1, 1}}, 256, 128));
  startFiles();
  guiParticleAtlasLoader loader(m_adapter.get());
  pf::particles::iAtlas* a = loader.loadAtlas("fx/a.pba", "spark");
  ASSERT_NE(a, nullptr) << m_log;
  // The image name plays no part in the cache: the second load returns the same atlas and counts
  // as another use, so two releases are needed before the cache is empty.
  EXPECT_EQ(loader.loadAtlas("fx/a.pba", nullptr), a);
  EXPECT_EQ(a->getFrameCount("spark"), 2);
  EXPECT_EQ(a->getFrameCount("smoke"), 1);
  int w = 0, h = 0;
  float l, t, r, b;
  ASSERT_NE(a->getFrame("spark", 1, &w, &h, &l, &t, &r, &b), nullptr);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  EXPECT_FLOAT_EQ(l, 0.25f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  // Index 2 does exist in the rectangle table, but it belongs to "smoke"; the limit is the image's
  // own count of 2.
  EXPECT_EQ(a->getFrame("spark", 2, &w, &h, &l, &t, &r, &b), nullptr) << "past the image";
  for (const char* missing : {"", "fire", "zzzzzzzz", "\x01"}) {
    EXPECT_EQ(a->getFrameCount(missing), 0) << missing;
    EXPECT_EQ(a->getFrame(missing, 0, &w, &h, &l, &t, &r, &b), nullptr);
  }
  loader.releaseAtlas(a);
  EXPECT_EQ(loader.getCacheSize(), 1u);
  loader.releaseAtlas(a);
  EXPECT_EQ(loader.getCacheSize(), 0u);
}

TEST_F(ParticleAtlasTest, EmptyAtlasFindsNothing) {
  // No images and no rectangles, yet a real 1 x 1 texture: this is a valid file, unlike the
  // zero-width one refused below.
  write("fx/e.pba", atlasBytes({}, {}, 1, 1));
  startFiles();
  guiParticleAtlasLoader loader(m_adapter.get());
  pf::particles::iAtlas* a = loader.loadAtlas("fx/e.pba", "x");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getFrameCount("x"), 0);
  loader.releaseAtlas(a);
}

TEST_F(ParticleAtlasTest, BrokenFilesAreRefusedAndLogged) {
  const std::string good = atlasBytes({{"spark", 0, 2}}, {{0, 0, 1, 1}, {0, 0, 1, 1}}, 2, 2);
  std::string hugeCount = good;
  // The count becomes 0x7FFFFFFF, and at 12 bytes an entry the table size no longer fits in 32
  // bits.
  hugeCount[0] = '\xff', hugeCount[1] = '\xff', hugeCount[2] = '\xff', hugeCount[3] = '\x7f';
  // In the first case frames 1 and 2 are wanted but only 0 and 1 exist. In the second, 0xFFFFFFFF
  // + 2 wraps to 1 in 32 bits, which would look valid against one rectangle. The 10-byte header
  // ends inside the first entry. NaN compares false with everything, so a test for "below 0 or
  // above 1" alone would let it through.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"fx/frames.pba", atlasBytes({{"spark", 1, 2}}, {{0, 0, 1, 1}, {0, 0, 1, 1}}, 2, 2)},
      {"fx/index.pba", atlasBytes({{"spark", 0xFFFFFFFFu, 2}}, {{0, 0, 1, 1}}, 2, 2)},
      {"fx/short.pba", good.substr(0, good.size() - 1)},
      {"fx/header.pba", good.substr(0, 10)},
      {"fx/count.pba", hugeCount},
      {"fx/size.pba", atlasBytes({}, {}, 0, 5)},
      // Frame sizes in pixels come from the rectangles: they must lie on the texture.
      {"fx/far.pba", atlasBytes({{"spark", 0, 1}}, {{0, 0, 1e20f, 1}}, 2, 2)},
      {"fx/below.pba", atlasBytes({{"spark", 0, 1}}, {{-0.5f, 0, 1, 1}}, 2, 2)},
      {"fx/nan.pba", atlasBytes({{"spark", 0, 1}}, {{0, std::nanf(""), 1, 1}}, 2, 2)},
  };
  for (const auto& c : cases) write(c.name, c.bytes);
  startFiles();
  guiParticleAtlasLoader loader(m_adapter.get());
  for (const auto& c : cases) {
    // Cleared for each case, so an earlier file's error cannot satisfy the check.
    m_log.clear();
    EXPECT_EQ(loader.loadAtlas(c.name, "spark"), nullptr) << c.name;
    EXPECT_NE(m_log.find("(EE) Particle atlas"), std::string::npos) << c.name;
  }
  EXPECT_EQ(loader.loadAtlas("fx/missing.pba", "spark"), nullptr);
  // Refused and absent files must leave no entry behind in the cache.
  EXPECT_EQ(loader.getCacheSize(), 0u);
}

}  // namespace
