// Every text of every layout in data/ fits where it is drawn, at 1024 x 768:
// each text element is loaded through the game's own text loader (the real
// fonts and translations) and its shown text measured against its room:
//   - a text with a box ("size"): each line (or, wrapped, each word) within
//     the box's width and all lines within its height, unless the text
//     shrinks or cuts itself to the box ("auto_scale", "auto_reduce");
//   - a button's caption without a box, placed on the button: within the
//     button's picture;
//   - any other text without a box: within the smallest picture beside it
//     that holds its position (a title's ribbon, a note's paper), else
//     within its dialog's "bounding_box";
//   - each hint of "common/tooltip.xml": within its balloon's text box at the
//     hint's width.
// Texts a screen sets at run time (names, counts, prices) are not known here;
// the screens' own tests look at those.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cRect.h"
#include "Engine/cXML.h"
#include "GameDriver.h"
#include "Gfx/text/gfxFont.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Rounding of glyph advances: a pixel either way is no overflow.
constexpr float kSlack = 1.0f;

struct Room {
  float left, top, right, bottom;
};

// The rectangle a text without a box covers, relative to its position's
// frame: its widest line placed by its alignment, its lines rising above the
// position (the pen sits at the bottom of the first line).
Room extentWithoutBox(gfxFont& font) {
  const std::wstring& text = font.getText();
  float widest = 0.0f;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(L'\n', start), text.size());
    const std::wstring line = text.substr(start, end - start);
    widest = std::max(widest, font.getLineWidth(line.c_str(), false));
    start = end + 1;
  }
  const Engine::cVector2 at = *font.getPosition();
  const float m = font.getMultiplier();
  float left = at.x;
  if (font.getAlign() == 0) left -= 0.5f * widest;
  if (font.getAlign() == 2) left -= widest;
  const float height = font.getTextHeight(text.c_str());
  // Later lines go down from the first one's bottom.
  const float below = height - font.getLineHeight() * m;
  return {left, at.y - font.getLineHeight() * m, left + widest, at.y + below};
}

std::string describe(const Room& r) {
  std::ostringstream out;
  out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
  return out.str();
}

class TextFitChecker {
 public:
  std::vector<std::string> run(const fs::path& dataFolder) {
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
      const std::string file = fs::relative(entry.path(), dataFolder).generic_string();
      if (file.rfind("sys/", 0) == 0) continue;  // tables, not layouts
      const std::string bytes = test::readFile(entry.path().string());
      Engine::cXML doc(bytes.data(), bytes.size());
      std::vector<Frame> chain;
      walk(doc, file, "", chain);
      if (file == "common/tooltip.xml") checkTips(doc, file);
    }
    return m_problems;
  }

 private:
  struct Frame {
    std::string name;
    Engine::iXML* node;
  };

  void walk(Engine::iXML& node, const std::string& file, const std::string& path,
            std::vector<Frame>& chain) {
    if (!node.getAttribute("font").empty()) checkText(node, file, path, chain);
    chain.push_back({path.substr(path.rfind('/') + 1), &node});
    for (int i = 0; i < node.getChildCount(); ++i) {
      Engine::iXML* child = nullptr;
      std::string name;
      if (node.getChildAt(i, child, &name) && child) walk(*child, file, path + "/" + name, chain);
    }
    chain.pop_back();
  }

  void problem(const std::string& file, const std::string& path, const std::wstring& text,
               const std::string& what) {
    m_problems.push_back(file + " " + path + " \"" + Engine::wideToUtf8(text) + "\": " + what);
  }

  void checkText(Engine::iXML& node, const std::string& file, const std::string& path,
                 const std::vector<Frame>& chain) {
    gfxFont font(&node);
    const std::wstring& text = font.getText();
    if (text.empty() || font.getAngle() != 0.0f) return;
    const Engine::cVector2 box = *font.getSize();
    if (box.x > 0.0f) {
      checkBox(font, box, file, path);
      return;
    }
    // A button's caption: the button's picture.
    Engine::iXML* picture = nullptr;
    Engine::iXML* out = nullptr;
    if (path.ends_with("/caption") && !chain.empty() &&
        chain.back().node->getChild("button", picture) && picture->getChild("out", out) &&
        !out->getAttribute("rect").empty()) {
      cRect rect;
      Engine::parseRectW(rect, out->getAttribute("rect"));
      // A "rect" is written x, y, width, height.
      const Room button{0.0f, 0.0f, rect.right, rect.bottom};
      // A label set under or beside an icon is not on it.
      const Engine::cVector2 at = *font.getPosition();
      if (at.x >= button.left && at.x <= button.right && at.y >= button.top &&
          at.y <= button.bottom)
        within(font, button, "its button", file, path);
      return;
    }
    // A text on a picture (a title on its ribbon, a line on its paper): the
    // smallest picture beside it that holds its position.
    if (!chain.empty()) {
      if (const std::optional<Room> picture = pictureUnder(*chain.back().node, font)) {
        within(font, *picture, "its picture", file, path);
        return;
      }
    }
    // A dialog's text: the dialog's bounding box.
    for (std::size_t i = chain.size(); i-- > 0;) {
      const std::wstring& written = chain[i].node->getAttribute("bounding_box");
      if (written.empty()) continue;
      Engine::cVector2 bounds;
      Engine::parseVector2W(bounds, written);
      within(font, {0.0f, 0.0f, bounds.x, bounds.y}, "its dialog", file, path);
      return;
    }
  }

  // The smallest picture among node's children (a "rect" or "extents" with
  // its "hotspot" at its "position", each (0, 0) when not given; no font)
  // whose rectangle holds the text's position.
  static std::optional<Room> pictureUnder(Engine::iXML& node, gfxFont& font) {
    const Engine::cVector2 at = *font.getPosition();
    std::optional<Room> best;
    for (int i = 0; i < node.getChildCount(); ++i) {
      Engine::iXML* child = nullptr;
      if (!node.getChildAt(i, child, nullptr) || !child || !child->getAttribute("font").empty())
        continue;
      const std::wstring& position = child->getAttribute("position");
      const std::wstring& extents = child->getAttribute("extents");
      const std::wstring& rectText = child->getAttribute("rect");
      if (extents.empty() && rectText.empty()) continue;
      Engine::cVector2 p, size;
      if (!position.empty()) Engine::parseVector2W(p, position);
      if (!extents.empty()) {
        Engine::parseVector2W(size, extents);
      } else {
        cRect rect;
        Engine::parseRectW(rect, rectText);
        size = Engine::cVector2(rect.right, rect.bottom);  // x, y, width, height
      }
      // A picture is drawn with its "hotspot" on its position.
      Engine::cVector2 hotspot;
      if (!child->getAttribute("hotspot").empty())
        Engine::parseVector2W(hotspot, child->getAttribute("hotspot"));
      p.x -= hotspot.x;
      p.y -= hotspot.y;
      const Room room{p.x, p.y, p.x + size.x, p.y + size.y};
      if (at.x < room.left || at.x > room.right || at.y < room.top || at.y > room.bottom) continue;
      if (!best || size.x * size.y < (best->right - best->left) * (best->bottom - best->top))
        best = room;
    }
    return best;
  }

  void within(gfxFont& font, const Room& room, const char* what, const std::string& file,
              const std::string& path) {
    const Room r = extentWithoutBox(font);
    if (r.left < room.left - kSlack || r.right > room.right + kSlack || r.top < room.top - kSlack ||
        r.bottom > room.bottom + kSlack)
      problem(file, path, font.getText(), describe(r) + " outside " + what + " " + describe(room));
  }

  void checkBox(gfxFont& font, const Engine::cVector2& box, const std::string& file,
                const std::string& path) {
    if (font.isAutoScale()) return;
    const std::wstring& text = font.getText();
    std::ostringstream out;
    if (font.isMultiline()) {
      // No word may be wider than the box: it would stick out of its line.
      for (std::size_t at = 0; at < text.size();) {
        const float word = font.getLineWidth(text.c_str() + at, true);
        if (word > box.x + kSlack) out << "a word " << word << " wide; ";
        const std::size_t next = text.find_first_of(L" \n", at);
        if (next == std::wstring::npos) break;
        at = next + 1;
      }
    } else if (!font.isAutoReduce()) {
      const float width = font.getLineWidth(text.c_str(), false);
      if (width > box.x + kSlack) out << width << " wide; ";
    }
    const float height = font.getTextHeight(text.c_str());
    if (box.y > 0.0f && !font.isAutoReduce() && height > box.y + kSlack) out << height << " high; ";
    if (!out.str().empty())
      problem(file, path, text,
              out.str() + "box " + std::to_string(int(box.x)) + " x " + std::to_string(int(box.y)));
  }

  // Each hint in the balloon above and below a point, at its own width: the
  // balloon's body is whole tiles of its middle piece.
  void checkTips(Engine::iXML& doc, const std::string& file) {
    Engine::iXML* background = nullptr;
    Engine::iXML* tips = nullptr;
    if (!doc.getChild("background", background) || !doc.getChild("tips", tips)) return;
    for (const char* variantName : {"background_up", "background_dn"}) {
      Engine::iXML* variant = nullptr;
      Engine::iXML* textNode = nullptr;
      Engine::iXML* middle = nullptr;
      if (!background->getChild(variantName, variant) || !variant->getChild("text", textNode) ||
          !variant->getChild("middle", middle))
        continue;
      cRect tile;
      Engine::parseRectW(tile, middle->getAttribute("rect"));
      const float step = tile.right;  // x, y, width, height
      for (int i = 0; i < tips->getChildCount(); ++i) {
        Engine::iXML* tip = nullptr;
        if (!tips->getChildAt(i, tip, nullptr) || !tip) continue;
        float width = 0.0f;
        Engine::parseFloatW(width, tip->getAttribute("width"));
        const float body = step > 0.0f ? std::ceil(width / step) * step : width;
        gfxFont font(textNode);
        font.setSize(Engine::cVector2(body, font.getSize()->y));
        font.setText(tip->getAttribute("text").c_str());
        checkBox(font, *font.getSize(), file,
                 std::string("/tips/tip ") + std::to_string(i) + " in " + variantName);
      }
    }
  }

  std::vector<std::string> m_problems;
};

TEST(LayoutTextFit, EveryLayoutTextFitsItsRoom) {
  test::GameDriver::Options options;
  options.headless = true;
  test::GameDriver game(options);
  ASSERT_TRUE(game.skipSplash());
  const std::vector<std::string> problems =
      TextFitChecker().run(fs::path(test::sourceDir()) / "data");
  std::string lines;
  for (const std::string& p : problems) lines += "  " + p + "\n";
  EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not fit:\n" << lines;
}

}  // namespace
