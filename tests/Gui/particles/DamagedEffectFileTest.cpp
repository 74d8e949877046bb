// A damaged effect file spawned again and again by the two effects that share
// it, through the real kit, manager, atlas loader and file manager: what is
// wrong is said once for the run, in a few lines that each name the effect
// file (not the document the caller was reading), and an effect that cannot
// be loaded is simply not shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "Engine/cXML.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/particles/guiParticleAtlas.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "TestSupport.h"
#include "file/cFileManager.h"

namespace {

namespace fs = std::filesystem;

const std::string kGlint =
    "<particles version=\"1\"><emitter name=\"glint\" duration=\"2\"><layer "
    "atlas=\"fx/fx.atlas\" image=\"spark\" rate=\"2\" life=\"0.5\"/></emitter></particles>";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

std::string withEmitterTwice() {
  const std::size_t from = kGlint.find("<emitter"), to = kGlint.find("</particles>");
  return replaced(kGlint, "</particles>", kGlint.substr(from, to - from) + "</particles>");
}

struct Row {
  const char* name;
  std::optional<std::string> text;  // none: the file is gone
  int lines;                        // the lines that must say it
  bool loads;
};

const Row kRows[] = {
    {"CutShort", kGlint.substr(0, 60), 1, false},
    {"Emptied", std::string(), 1, false},
    {"Deleted", std::nullopt, 1, false},
    {"EmitterTwice", withEmitterTwice(), 1, false},
    {"VersionText", replaced(kGlint, "version=\"1\"", "version=\"abc\""), 1, false},
    // The atlas missing: the file manager and the atlas loader say so (the
    // kit adds nothing about an atlas that could not be read at all).
    {"AtlasGivenText", replaced(kGlint, "fx/fx.atlas", "abc"), 2, true},
    {"LayerValueGivenText", replaced(kGlint, "life=\"0.5\"", "life=\"abc\""), 1, true},
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class DamagedEffectFile : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    ::setenv("XDG_DATA_HOME", (m_root.path() / "user").c_str(), 1);
    resetParticleHooks();
    m_device.reset(pf::gfx::createRecordingDeviceForTests(pf::gfx::PresentParams{}));
    (new gfxRenderer(m_device.get()))->init(100, 800, 600);
    guiParticleAtlasLoader::install();
  }
  void TearDown() override {
    m_manager.reset();
    cExplodingManager::setAtlasLoaderFactory({});
    gfxRenderer::destroyInstance();
    m_files.reset();
    resetParticleHooks();
    Engine::setDebugSink({});
  }
  fs::path data(const std::string& name) const { return m_root.path() / "data" / name; }

  test::TempDir m_root;
  std::string m_log;
  std::unique_ptr<pf::gfx::RecordingDevice> m_device;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<cExplodingManager> m_manager;
};

TEST_P(DamagedEffectFile, IsSaidOnceInLinesNamingIt) {
  const Row& row = GetParam();
  test::writeFile(data("sys/constants.xml"), "<c><game app_directory=\"EffectTest\"/></c>");
  test::writeFile(data("fx/fx.atlas"),
                  test::readFile(test::sourceDir() + "/data/particles/particles.atlas"));
  test::writeFile(data("particles/particles.xml"),
                  "<r><particles><e name=\"medal\" filename=\"fx/glint.xml\"/>"
                  "<e name=\"glow\" filename=\"fx/glint.xml\"/></particles></r>");
  test::writeFile(data("ui/screen.xml"), "<screen effect=\"medal\"/>");
  if (row.text) test::writeFile(data("fx/glint.xml"), *row.text);
  m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
  m_manager = std::make_unique<cExplodingManager>();
  m_log.clear();

  // The effects are spawned while a screen's layout is read, as the game does.
  Engine::cXML screen(std::string("ui/screen.xml"));
  for (int round = 0; round < 3; ++round) {
    for (const char* effect : {"medal", "glow"}) {
      ASSERT_FALSE(screen.getAttribute("effect").empty());
      EXPECT_EQ(m_manager->spawnEffect(effect, nullptr, true) != nullptr, row.loads) << effect;
    }
  }

  int lines = 0;
  std::istringstream log(m_log);
  for (std::string line; std::getline(log, line);) {
    if (line.find("(WW)") == std::string::npos && line.find("(EE)") == std::string::npos) continue;
    ++lines;
    EXPECT_NE(line.find("fx/glint.xml"), std::string::npos) << line;
    EXPECT_EQ(line.find("ui/screen.xml"), std::string::npos) << line;
  }
  EXPECT_EQ(lines, row.lines) << m_log;
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedEffectFile, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
