// The number of a starting wave as a player sees it: drawn by the battle over
// the fields of the first world's first and fourth missions (the first
// mission's middle is its two bridges over the river, the fourth's a
// crossroad), in a 1024 x 768 window and in fullscreen on 1280 x 800 and
// 1920 x 1080 desktops, and read back as pixels. The battle stands paused and
// without lessons, so the field behind the number is the same picture once
// the number is gone.
//
// What "reads as a number" means here, measured on the frame with the number
// against the same frame without it:
//  - the figure: the pixels the number changes strongly (a channel by 64 or
//    more) and everything they enclose; its 8-connected parts, leaving out
//    slivers (under a twentieth of the largest part's area);
//  - each digit is one such part standing the digit's full height: as many
//    parts as the number has digits, each at least 3/4 of the drawn digit's
//    height, and together in the middle of the screen;
//  - its edge stands out from the field: at each pixel of the figure's outer
//    edge, the figure's dark and light colours nearby (10th and 90th
//    luminance percentile) against the field's mean colour just outside, as
//    a contrast ratio (L1 + 0.05) / (L2 + 0.05); at least 9 in 10 edge pixels
//    reach 3 : 1 with one of them (a dark edge on light ground, a light fill
//    on dark ground);
//  - it reads long enough: followed every 6 frames from its start until it
//    is gone, the looks at no less than the picture's own size that pass the
//    checks above add up to 1.2 s or more (a number that stays faint or
//    fades early does not).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Battle/cGame.h"
#include "Battle/cWorld.h"
#include "Battle/hud/cWaveInfoEffect.h"
#include "Engine/cRect.h"
#include "Engine/iGraphics.h"
#include "GameDriver.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"

namespace {

struct WaveNumberScreen {
  const char* name;
  int width, height;
  bool fullscreen;
};

// What the pixels of one drawn number say.
struct WaveNumberReading {
  int figures = 0;              // connected parts beyond slivers
  float shortestFigure = 0.0f;  // the shortest part's height over the digit's drawn height
  float centreOffset = 0.0f;    // the figures' middle from the screen's middle, in pixels
  float contrastShare = 0.0f;   // share of edge pixels whose contrast reaches 3 : 1
  float medianContrast = 0.0f;
};

float waveNumberLuminance(std::uint32_t argb) {
  auto channel = [](std::uint32_t v) {
    const float c = float(v & 0xFF) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * channel(argb >> 16) + 0.7152f * channel(argb >> 8) + 0.0722f * channel(argb);
}

int waveNumberChange(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {16, 8, 0})
    most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}

// Reads the number inside the box (x0, y0, x1, y1) of the frames with and
// without it; `digitHeight` is a digit's drawn height in the frame's pixels.
WaveNumberReading readWaveNumber(const test::Screenshot& with, const test::Screenshot& without,
                                 int x0, int y0, int x1, int y1, float digitHeight) {
  const int w = int(with.width), h = int(with.height);
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w), y1 = std::min(y1, h);
  auto at = [w](int x, int y) { return std::size_t(y) * std::size_t(w) + std::size_t(x); };
  auto inBox = [&](int x, int y) { return x >= x0 && y >= y0 && x < x1 && y < y1; };
  std::vector<char> changed(with.pixels.size(), 0), outside(with.pixels.size(), 0);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      changed[at(x, y)] = waveNumberChange(with.pixels[at(x, y)], without.pixels[at(x, y)]) >= 64;

  // The field around the number: unchanged pixels reached from the box's
  // rim through unchanged pixels (4-neighbours). Everything else is figure,
  // so a stretch of fill that happens to match the field is no hole in it.
  std::vector<std::pair<int, int>> open;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if ((x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1) && !changed[at(x, y)]) {
        outside[at(x, y)] = 1;
        open.emplace_back(x, y);
      }
  while (!open.empty()) {
    const auto [px, py] = open.back();
    open.pop_back();
    for (const auto& [dx, dy] :
         {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
      if (inBox(px + dx, py + dy) && !changed[at(px + dx, py + dy)] &&
          !outside[at(px + dx, py + dy)]) {
        outside[at(px + dx, py + dy)] = 1;
        open.emplace_back(px + dx, py + dy);
      }
  }
  auto inFigure = [&](int x, int y) { return inBox(x, y) && !outside[at(x, y)]; };

  // Connected parts, 8-neighbours.
  struct Part {
    std::vector<std::pair<int, int>> pixels;
    int minX, minY, maxX, maxY;
  };
  std::vector<Part> parts;
  std::vector<char> seen(with.pixels.size(), 0), kept(with.pixels.size(), 0);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (!inFigure(x, y) || seen[at(x, y)]) continue;
      Part part{{}, x, y, x, y};
      open.assign(1, {x, y});
      seen[at(x, y)] = 1;
      while (!open.empty()) {
        const auto [px, py] = open.back();
        open.pop_back();
        part.pixels.emplace_back(px, py);
        part.minX = std::min(part.minX, px), part.maxX = std::max(part.maxX, px);
        part.minY = std::min(part.minY, py), part.maxY = std::max(part.maxY, py);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (inFigure(px + dx, py + dy) && !seen[at(px + dx, py + dy)]) {
              seen[at(px + dx, py + dy)] = 1;
              open.emplace_back(px + dx, py + dy);
            }
      }
      parts.push_back(std::move(part));
    }
  // Figures: the parts with at least a twentieth of the largest one's area.
  // Smaller ones are slivers, where a dark thing of the field (a bridge's
  // rail) meets the figure's dark edge and cuts a few pixels off.
  std::size_t largest = 0;
  for (const Part& part : parts) largest = std::max(largest, part.pixels.size());
  WaveNumberReading reading;
  float shortest = 1e9f, left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  for (const Part& part : parts) {
    if (part.pixels.size() * 20 < largest) continue;
    ++reading.figures;
    shortest = std::min(shortest, float(part.maxY - part.minY + 1));
    left = std::min(left, float(part.minX)), right = std::max(right, float(part.maxX + 1));
    top = std::min(top, float(part.minY)), bottom = std::max(bottom, float(part.maxY + 1));
    for (const auto& [px, py] : part.pixels) kept[at(px, py)] = 1;
  }
  if (reading.figures == 0) return reading;
  reading.shortestFigure = shortest / digitHeight;
  reading.centreOffset =
      std::hypot((left + right) / 2 - float(w) / 2, (top + bottom) / 2 - float(h) / 2);

  // The edge: figure pixels beside the field around it. Near each, the
  // figure's dark and light colours (its 10th and 90th luminance percentile
  // within about an edge's width) against the field's mean colour there in
  // the frame without the number: the figure stands out where either
  // differs from the field, as a dark edge on a light field or a light fill
  // on a dark one.
  const int r = std::max(3, int(std::lround(digitHeight / 20.0f)));
  std::vector<float> ratios, inner;
  for (int y = y0 + 1; y < y1 - 1; ++y)
    for (int x = x0 + 1; x < x1 - 1; ++x) {
      if (!kept[at(x, y)] || !(outside[at(x - 1, y)] || outside[at(x + 1, y)] ||
                               outside[at(x, y - 1)] || outside[at(x, y + 1)]))
        continue;
      float outer = 0;
      int outerCount = 0;
      inner.clear();
      for (int qy = std::max(y - r, y0); qy <= std::min(y + r, y1 - 1); ++qy)
        for (int qx = std::max(x - r, x0); qx <= std::min(x + r, x1 - 1); ++qx)
          if (kept[at(qx, qy)]) {
            inner.push_back(waveNumberLuminance(with.pixels[at(qx, qy)]));
          } else if (outside[at(qx, qy)]) {
            outer += waveNumberLuminance(without.pixels[at(qx, qy)]);
            ++outerCount;
          }
      std::sort(inner.begin(), inner.end());
      const float field = outer / float(outerCount);
      float best = 0.0f;
      for (float figure : {inner[inner.size() / 10], inner[inner.size() * 9 / 10]})
        best =
            std::max(best, (std::max(figure, field) + 0.05f) / (std::min(figure, field) + 0.05f));
      ratios.push_back(best);
    }
  if (!ratios.empty()) {
    reading.contrastShare =
        float(std::count_if(ratios.begin(), ratios.end(), [](float v) { return v >= 3.0f; })) /
        float(ratios.size());
    std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 2), ratios.end());
    reading.medianContrast = ratios[ratios.size() / 2];
  }
  return reading;
}

class WaveNumberReads : public ::testing::TestWithParam<WaveNumberScreen> {
 protected:
  void enter(int missionIndex) {
    m_game.reset();
    test::GameDriver::Options options;
    const WaveNumberScreen& screen = GetParam();
    options.dataFiles["sys/settings.xml"] =
        std::string(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
            "  <graphics width=\"1024\" height=\"768\" fullscreen=\"") +
        (screen.fullscreen ? "1" : "0") + "\"/>\n  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";
    if (screen.fullscreen) options.desktop = std::make_pair(screen.width, screen.height);
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->setRasterizing(false);
    ASSERT_TRUE(m_game->enterMainMenuWithProfile());
    // No lesson: its moving hand would be part of the difference.
    getTutorialManager()->setAvailableMask(0);
    ASSERT_TRUE(m_game->enterBattle(0, missionIndex));
    getTutorialManager()->clear();
    m_game->step(10);
  }

  // A frame's middle, `w` x `h` pixels around the screen's centre.
  static test::Screenshot middleOf(const test::Screenshot& frame, int w, int h) {
    test::Screenshot out;
    w = std::min(w, int(frame.width)), h = std::min(h, int(frame.height));
    out.width = std::uint32_t(w), out.height = std::uint32_t(h);
    const int x0 = int(frame.width) / 2 - w / 2, y0 = int(frame.height) / 2 - h / 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        out.pixels.push_back(frame.pixels[std::size_t(y0 + y) * frame.width + std::size_t(x0 + x)]);
    return out;
  }

  // Starts the number (by the wave's own start where the mission has that
  // wave) and reads it against the field at its largest. With
  // `readableSeconds`, follows it every few frames until it is gone and
  // says how long it reads.
  WaveNumberReading showAndRead(int number, const std::string& shotName,
                                float* readableSeconds = nullptr) {
    cGame* battle = getGame();
    cWaveInfoEffect* effect = battle ? battle->getWaveInfo() : nullptr;
    if (!effect) {
      ADD_FAILURE() << "no wave number";
      return {};
    }
    cGameState::getInstance()->m_paused = true;
    m_game->stepUntil([&] { return effect->getState() == cWaveInfoEffect::kIdle; }, 600);
    if (number <= int(battle->getWorld()->getWaveCount()))
      battle->beginWave(number - 1);
    else
      effect->show(number);
    cGameState::getInstance()->m_paused = true;
    EXPECT_EQ(effect->getNumberText(), std::to_string(number));

    // The number's size in the frame's pixels at a zoom of 1, and a middle
    // part of the frame with room for a zoom of 2.
    const float display = Engine::iGraphics::getInstance()->getDisplayScale();
    float width = 0.0f, height = 0.0f;
    for (char c : std::to_string(number)) {
      const gfxSprite* digit = effect->getDigit(c - '0');
      if (!digit) continue;
      cRect rect;
      digit->getTextureRect(&rect);
      width += rect.right * display;
      height = std::max(height, rect.bottom * display);
    }
    const int cropW = int(width * 2.4f), cropH = int(height * 2.4f);

    struct Look {
      float scale;
      std::int64_t ms;
      test::Screenshot middle;
    };
    std::vector<Look> looks;
    test::Screenshot whole;  // the screen with the number at its largest
    float largest = 0.0f;
    std::size_t largestLook = 0;
    auto look = [&] {
      test::Screenshot frame = m_game->screenshot();
      looks.push_back({effect->getScale(), m_game->clockMs(), middleOf(frame, cropW, cropH)});
      if (effect->getState() == cWaveInfoEffect::kFlat && effect->getScale() > largest) {
        largest = effect->getScale();
        largestLook = looks.size() - 1;
        whole = std::move(frame);
      }
    };
    if (readableSeconds) {
      for (int guard = 0; guard < 400 && effect->getState() != cWaveInfoEffect::kIdle; ++guard) {
        look();
        m_game->step(6);
      }
    } else {
      // The zoom grows on through the flat phase.
      m_game->stepUntil([&] { return effect->getState() == cWaveInfoEffect::kFlat; }, 600);
      float last = -1.0f;
      while (effect->getState() == cWaveInfoEffect::kFlat && effect->getScale() > last + 1e-4f) {
        last = effect->getScale();
        m_game->step(1);
      }
      look();
    }
    const std::int64_t endMs = m_game->clockMs();
    m_game->stepUntil([&] { return effect->getState() == cWaveInfoEffect::kIdle; }, 600);
    const test::Screenshot without = middleOf(m_game->screenshot(), cropW, cropH);
    if (largest <= 0.0f) {
      ADD_FAILURE() << "the number never stood at its full size";
      return {};
    }
    whole.savePng(std::string(GAME_BINARY_DIR "/wave_number_") + shotName + ".png");

    auto read = [&](const Look& at) {
      const float w = width * at.scale, h = height * at.scale;
      const int cx = int(without.width) / 2, cy = int(without.height) / 2, margin = int(h / 6);
      return readWaveNumber(at.middle, without, cx - int(w / 2) - margin, cy - int(h / 2) - margin,
                            cx + int(w / 2) + margin, cy + int(h / 2) + margin, h);
    };
    const WaveNumberReading reading = read(looks[largestLook]);
    if (readableSeconds) {
      // Each passing look counts for the time until the next one.
      *readableSeconds = 0.0f;
      for (std::size_t i = 0; i < looks.size(); ++i) {
        if (looks[i].scale < 1.0f || !readsAsNumber(number, read(looks[i]))) continue;
        const std::int64_t next = i + 1 < looks.size() ? looks[i + 1].ms : endMs;
        *readableSeconds += float(next - looks[i].ms) / 1000.0f;
      }
    }
    std::printf(
        "%s: %d figures, shortest %.2f of a digit, %.1f px off the middle, edge at 3:1 "
        "on %.2f (median %.2f)",
        shotName.c_str(), reading.figures, reading.shortestFigure, reading.centreOffset,
        reading.contrastShare, reading.medianContrast);
    if (readableSeconds) std::printf("; reads for %.2f s", *readableSeconds);
    std::printf("\n");
    return reading;
  }

  static bool readsAsNumber(int number, const WaveNumberReading& reading) {
    return reading.figures == int(std::to_string(number).size()) &&
           reading.shortestFigure >= 0.75f && reading.contrastShare >= 0.9f;
  }

  void expectReadable(int number, const WaveNumberReading& reading, const std::string& where) {
    SCOPED_TRACE(where + ", wave " + std::to_string(number));
    EXPECT_EQ(reading.figures, int(std::to_string(number).size()))
        << "each digit must be one connected figure";
    EXPECT_GE(reading.shortestFigure, 0.75f) << "a figure shorter than a digit: a piece of one";
    EXPECT_LE(reading.centreOffset, 0.02f * float(GetParam().height)) << "not in the middle";
    EXPECT_GE(reading.contrastShare, 0.9f) << "the edge melts into the field";
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_P(WaveNumberReads, EachDigitIsOneFigureThatStandsOutFromTheField) {
  const std::string screen = GetParam().name;
  // Wave 6 is the fourth mission's last; 10 and 12 show two digits. The first
  // number of each mission is also followed through its whole showing.
  struct Sights {
    int mission;
    std::vector<int> numbers;
  };
  for (const Sights& sights : {Sights{0, {1, 10}}, Sights{3, {6, 12}}}) {
    enter(sights.mission);
    for (int number : sights.numbers) {
      const std::string where = screen + "_mission_" + std::to_string(sights.mission + 1) +
                                "_wave_" + std::to_string(number);
      float readable = 0.0f;
      const bool follow = number == sights.numbers.front();
      expectReadable(number, showAndRead(number, where, follow ? &readable : nullptr), where);
      if (follow) {
        EXPECT_GE(readable, 1.2f) << where << ": the number reads too briefly";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, WaveNumberReads,
                         ::testing::Values(WaveNumberScreen{"window_1024x768", 1024, 768, false},
                                           WaveNumberScreen{"fullscreen_1280x800", 1280, 800, true},
                                           WaveNumberScreen{"fullscreen_1920x1080", 1920, 1080,
                                                            true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
