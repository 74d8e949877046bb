// A locked deck slot looks the same wherever the deck shows: in the shop, in
// the briefing and on the towers bar in the battle's hero phase. Each layout
// draws the lock over a plate; the plates are the bundled pictures, read from
// their atlases as the game reads them, and must be the kit's plain disabled
// plate: one grey, nothing drawn on its face under the lock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "TestSupport.h"

namespace locked_slot_look {
namespace {

struct Picture {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(double rx, double ry) const {
    return pixels[std::size_t(int(ry * height)) * std::size_t(width) + std::size_t(int(rx * width))];
  }
};

std::string dataPath(const std::string& relative) { return test::sourceDir() + "/data/" + relative; }

// A picture by its name: its rectangle of the atlas "textures.xml" sends it
// to, or the loose file.
Picture loadPicture(const std::string& name) {
  Picture out;
  out.name = name;
  const std::string table = test::readFile(dataPath("textures.xml"));
  const std::regex entry("<Texture name=\"" + name + "\" texture1=\"([^\"]+)\" rect1=\"(\\d+),(\\d+),(\\d+),(\\d+)\"");
  std::smatch m;
  std::string file = name;
  int x = 0, y = 0, w = 0, h = 0;
  if (std::regex_search(table, m, entry)) {
    file = m[1];
    x = std::stoi(m[2]), y = std::stoi(m[3]), w = std::stoi(m[4]), h = std::stoi(m[5]);
  }
  const auto png = test::Screenshot::loadPng(dataPath(file));
  if (!png) return out;
  if (w == 0) w = int(png->width), h = int(png->height);
  out.width = w, out.height = h;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      out.pixels.push_back(png->pixels[std::size_t(y + row) * png->width + std::size_t(x + col)]);
  return out;
}

// The plates under the lock: every button state of the layout whose child
// draws the lock icon.
std::vector<std::string> lockedPlates(const std::string& layout) {
  const std::string text = test::readFile(dataPath(layout));
  const std::regex locked(
      "<(out|pressed|disabled)\\s+texture=\"([^\"]+)\"[^>]*>\\s*<\\w+\\s+texture=\"icons/lock\\.png\"");
  std::vector<std::string> plates;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), locked); it != std::sregex_iterator();
       ++it)
    plates.push_back((*it)[2]);
  return plates;
}

int channelGap(std::uint32_t a, std::uint32_t b) {
  int gap = 0;
  for (int shift : {0, 8, 16, 24})
    gap = std::max(gap, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return gap;
}

TEST(LockedSlotLook, TheShopTheBriefingAndTheHeroPhaseLockTheirSlotsOnOnePlate) {
  const char* layouts[] = {"shop_extended/shop_extended_view.xml", "game/mission_goals_view.xml",
                           "game/towers_bar_v1.xml"};
  std::map<std::string, std::string> plates;  // picture -> the layout naming it
  for (const char* layout : layouts) {
    const std::vector<std::string> found = lockedPlates(layout);
    EXPECT_FALSE(found.empty()) << layout << " shows no locked slot";
    for (const std::string& plate : found) plates[plate] = layout;
  }
  // The kit's disabled plate is the reference: the briefing's square button.
  const Picture reference = loadPicture("ui/button_square_olive_disabled.png");
  ASSERT_FALSE(reference.pixels.empty());
  for (const auto& [name, layout] : plates) {
    SCOPED_TRACE(name + " (" + layout + ")");
    const Picture plate = loadPicture(name);
    ASSERT_FALSE(plate.pixels.empty());
    // The face's grey, at the same place of the face (its gradient runs down
    // the face, whatever the plate's size), above the lock and in its middle.
    for (double ry : {0.2, 0.45})
      EXPECT_LE(channelGap(plate.at(0.5, ry), reference.at(0.5, ry)), 12)
          << std::hex << plate.at(0.5, ry) << " against " << reference.at(0.5, ry) << " at " << ry;
    // Nothing drawn on the face: a row across it, away from the rounded
    // corners, is one colour (a sign or a mark behind the lock is not).
    for (double ry : {0.2, 0.3}) {
      const std::uint32_t left = plate.at(0.2, ry);
      int marked = 0;
      for (double rx = 0.2; rx <= 0.8; rx += 1.0 / plate.width)
        if (channelGap(plate.at(rx, ry), left) > 6) ++marked;
      EXPECT_EQ(marked, 0) << "pixels off the face's grey across row " << ry;
    }
  }
}

}  // namespace
}  // namespace locked_slot_look
