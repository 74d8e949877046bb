// The game over start-up files with one refused value each: a settings file
// whose width is "abc", whose music volume is "-5" or whose fullscreen switch
// is "2", a "textures.xml" whose entry names an XML document as the picture
// that stands for a button's, and an "atlases.xml" whose atlas names a
// picture as its map or a document as its picture. Each is reported in one
// line naming the file and the value, the game uses a value in range (the
// button's own name, the atlas's pictures from their own files) and goes on
// to the main menu, and the settings it saves hold the value used.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "App/ModeMachine.h"
#include "Engine/iGraphics.h"
#include "Engine/iSettings.h"
#include "Engine/iSoundManager.h"
#include "GameDriver.h"
#include "TestSupport.h"

namespace {

std::string settingsWith(const std::string& graphics, const std::string& sound) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n  <graphics " + graphics +
         "/>\n  <Sound " + sound + "/>\n</main>\n";
}

struct StartupValue {
  const char* name;
  const char* file;               // below data/
  std::string content;            // the whole damaged file
  std::vector<const char*> line;  // what the one line says, piece by piece
  std::function<void()> check;    // in the main menu: the value in use
};

void PrintTo(const StartupValue& row, std::ostream* out) { *out << row.name; }

std::string texturesNamingALayout() {
  std::string text = test::bundledFile("textures.xml");
  const std::string entry = "name=\"ui/button_large_olive_normal.png\" texture1=\"";
  const std::size_t at = text.find(entry);
  EXPECT_NE(at, std::string::npos);
  const std::size_t value = at + entry.size();
  return text.replace(value, text.find('"', value) - value, "mainmenu/mainmenu.xml");
}

// The bundled atlases.xml with `from` replaced by `to` (once).
std::string atlasesWith(const std::string& from, const std::string& to) {
  std::string text = test::bundledFile("atlases.xml");
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos);
  return text.replace(at, from.size(), to);
}

const StartupValue kStartupValues[] = {
    {"WidthNotANumber",
     "sys/settings.xml",
     settingsWith("width=\"abc\" height=\"768\" fullscreen=\"0\"", "Sound=\"1\" Music=\"1\""),
     {"(WW) Settings 'sys/settings.xml': graphics/width 'abc' is not a number; 800 is used."},
     [] {
       int width = 0;
       Engine::iSettings::getInstance()->getInt("graphics", "width", &width);
       EXPECT_EQ(width, 800);
     }},
    {"MusicBelowZero",
     "sys/settings.xml",
     settingsWith("width=\"1024\" height=\"768\" fullscreen=\"0\"", "Sound=\"0.5\" Music=\"-5\""),
     {"(WW) Settings 'sys/settings.xml': Sound/Music '-5' is outside 0..1; 0 is used."},
     [] {
       // The music is silent; the sound keeps its volume.
       float music = 1, sound = 0;
       Engine::iSettings::getInstance()->getFloat("Sound", "Music", &music);
       Engine::iSettings::getInstance()->getFloat("Sound", "Sound", &sound);
       EXPECT_FLOAT_EQ(music, 0.0f);
       EXPECT_FLOAT_EQ(sound, 0.5f);
     }},
    {"FullscreenTwo",
     "sys/settings.xml",
     settingsWith("width=\"1024\" height=\"768\" fullscreen=\"2\"", "Sound=\"1\" Music=\"1\""),
     {"(WW) Settings 'sys/settings.xml': graphics/fullscreen '2' is not 0 or 1; 0 is used."},
     [] { EXPECT_FALSE(Engine::iGraphics::getInstance()->isFullscreen()); }},
    {"TextureNamingALayout",
     "textures.xml",
     texturesNamingALayout(),
     {"(WW) textures.xml: the entry 'ui/button_large_olive_normal.png' names "
      "'mainmenu/mainmenu.xml' as its texture, which is no picture; the entry is ignored."},
     [] {}},
    {"AtlasMapIsAPicture",
     "atlases.xml",
     atlasesWith("<Map>atlases/ui.xml</Map>", "<Map>atlases/ui.png</Map>"),
     {"(WW) atlases.xml: atlas 1 names 'atlases/ui.png' as its map, which is no XML document; "
      "the atlas is left out."},
     [] {}},
    {"AtlasPictureIsADocument",
     "atlases.xml",
     atlasesWith("<Path>atlases/icons.png</Path>", "<Path>atlases/icons.xml</Path>"),
     {"(WW) atlases.xml: atlas 2 names 'atlases/icons.xml' as its picture, which is no picture; "
      "the atlas is left out."},
     [] {}},
};

class DamagedStartupValue : public ::testing::TestWithParam<StartupValue> {};

TEST_P(DamagedStartupValue, IsReportedOnceAndTheGameGoesOn) {
  const StartupValue& row = GetParam();
  test::GameDriver::Options options;
  options.dataFiles[row.file] = row.content;
  options.headless = true;
  test::GameDriver game(options);
  ASSERT_TRUE(game.enterMainMenuWithProfile());
  game.step(30);
  EXPECT_EQ(game.mode(), App::kMainMenu);
  row.check();

  std::vector<std::string> problems;
  for (const std::string& line : game.log())
    if (line.rfind("(WW)", 0) == 0 || line.rfind("(EE)", 0) == 0) problems.push_back(line);
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems[0], row.line[0]);
  for (std::size_t i = 1; i < problems.size(); ++i) ADD_FAILURE() << "also: " << problems[i];
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedStartupValue, ::testing::ValuesIn(kStartupValues),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
