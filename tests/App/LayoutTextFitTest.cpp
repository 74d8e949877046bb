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
// Texts the game fills in at run time are measured the same way in the
// element that shows them, with the widest values they can carry: every
// tower level's title and descriptions as the shop's upgrade page shows
// them, the page's fixed notes, and the text of every question and message
// box the game opens with numbers or names put into it.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <initializer_list>
#include <utility>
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
#include "Engine/iStringManager.h"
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

 public:
  // The element at `path` (names or "tag"s from the root's children down,
  // "/" between them) of a layout, showing `text`; a problem when there is
  // no such element.
  void checkFilled(const fs::path& dataFolder, const std::string& file, const std::string& path,
                   const std::wstring& text, const std::optional<Room>& room = std::nullopt) {
    const std::string bytes = test::readFile((dataFolder / file).string());
    Engine::cXML doc(bytes.data(), bytes.size());
    std::vector<Frame> chain;
    Engine::iXML* node = &doc;
    std::size_t start = 0;
    while (node && start <= path.size()) {
      const std::size_t end = std::min(path.find('/', start), path.size());
      const std::string step = path.substr(start, end - start);
      chain.push_back({step, node});  // the ancestors, as the layout walk keeps them
      Engine::iXML* next = nullptr;
      for (int i = 0; i < node->getChildCount() && !next; ++i) {
        Engine::iXML* child = nullptr;
        std::string name;
        if (!node->getChildAt(i, child, &name) || !child) continue;
        if (name == step || Engine::wideToUtf8(child->getAttribute("tag")) == step) next = child;
      }
      node = next;
      start = end + 1;
    }
    if (!node) {
      m_problems.push_back(file + " " + path + ": no such element");
      return;
    }
    checkText(*node, file, "/" + path, chain, &text, room);
  }
  // A text element found by the caller, showing `text` within `room`.
  void checkNode(Engine::iXML& node, const std::string& file, const std::string& path,
                 const std::wstring& text, const Room& room) {
    checkText(node, file, path, {}, &text, room);
  }
  const std::vector<std::string>& problems() const { return m_problems; }

 private:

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

  // `filled`: the text the game puts there instead of the layout's; `room`:
  // where it must stay when it has no box (else found from the layout).
  void checkText(Engine::iXML& node, const std::string& file, const std::string& path,
                 const std::vector<Frame>& chain, const std::wstring* filled = nullptr,
                 const std::optional<Room>& room = std::nullopt) {
    gfxFont font(&node);
    if (filled) font.setText(filled->c_str());
    const std::wstring& text = font.getText();
    if (text.empty() || font.getAngle() != 0.0f) return;
    const Engine::cVector2 box = *font.getSize();
    if (box.x > 0.0f) {
      checkBox(font, box, file, path);
      return;
    }
    if (room) {
      within(font, *room, "its column", file, path);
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

// The first occurrence of each placeholder, in order, becomes its value.
std::wstring fitFill(std::wstring text,
                    std::initializer_list<std::pair<const wchar_t*, std::wstring>> values) {
  for (const auto& [placeholder, value] : values) {
    const std::size_t at = text.find(placeholder);
    if (at != std::wstring::npos) text.replace(at, std::wcslen(placeholder), value);
  }
  return text;
}

// The first child named `name`, or else the first whose "tag" it is.
Engine::iXML* fitChild(Engine::iXML* node, const char* name) {
  Engine::iXML* found = nullptr;
  if (!node) return nullptr;
  if (node->getChild(name, found)) return found;
  for (int i = 0; i < node->getChildCount(); ++i) {
    Engine::iXML* child = nullptr;
    if (node->getChildAt(i, child, nullptr) && child &&
        Engine::wideToUtf8(child->getAttribute("tag")) == name)
      return child;
  }
  return nullptr;
}

std::wstring fitTranslated(const char* key) {
  const std::wstring wide = Engine::utf8StringToWide(key);
  Engine::iStringManager* strings = Engine::iStringManager::getInstance();
  const std::wstring text = strings ? strings->translate(wide) : wide;
  if (text == wide) ADD_FAILURE() << key << " has no translation";
  return text;
}

// Amounts as wide as a player's can be: five digits held (stars, coins,
// money), the dearest prices the data asks (three digits), a friend's full
// name.
const std::wstring kFitHeld = L"99999";
const std::wstring kFitShort = L"9999";  // held when short of a five-digit price
const std::wstring kFitPrice = L"999";
const std::wstring kFitFriend = L"Alexandra Konstantinova";

TEST(LayoutTextFit, EveryTextTheGameFillsInFitsItsRoom) {
  test::GameDriver::Options options;
  options.headless = true;
  test::GameDriver game(options);
  ASSERT_TRUE(game.skipSplash());
  const fs::path data = fs::path(test::sourceDir()) / "data";
  TextFitChecker checker;

  // Every question and message box that carries numbers or names.
  struct Box {
    const char* layout;
    const char* element;
    std::wstring text;
  };
  const Box boxes[] = {
      {"game/confirmation_not_enough.xml", "caption",
       fitFill(fitTranslated("heroslot.not_enough"), {{L"%dp", kFitPrice}, {L"%cur", L"998"}})},
      {"game/confirmation_buy_hero_deck_slot_by_stars.xml", "caption",
       fitFill(fitTranslated("heroslot.stars"), {{L"%dp", kFitPrice}, {L"%da", kFitHeld}})},
      {"game/confirmation_buy_hero_deck_slot_by_coins.xml", "caption",
       fitFill(fitTranslated("heroslot.coins"), {{L"%dp", kFitPrice}, {L"%da", kFitHeld}})},
      {"game/confirmation_nostars.xml", "text",
       fitFill(fitTranslated("nostars.text"), {{L"%d", kFitShort}, {L"%d", kFitHeld}})},
      {"game/confirmation_nocoins.xml", "text",
       fitFill(fitTranslated("nocoins.text"), {{L"%d", kFitShort}, {L"%d", kFitHeld}})},
      {"game/confirmation_nomoney.xml", "text",
       fitFill(fitTranslated("nomoney.text"), {{L"%d", kFitShort}, {L"%d", kFitHeld}})},
      {"game/buy_hero_dialog.xml", "description",
       fitFill(fitTranslated("buyhero.description"), {{L"%d", kFitPrice}, {L"%d", kFitHeld}})},
      {"game/buy_hero_dialog.xml", "insufficient",
       fitFill(fitTranslated("buyhero.insufficient"), {{L"%d", kFitPrice}})},
      {"common/addstarsdialog.xml", "text", fitFill(fitTranslated("addstars.text"), {{L"%d", kFitHeld}})},
      {"common/messagebox.xml", "texts/body",
       fitFill(fitTranslated("tournament.newfriends"), {{L"%d", kFitPrice}, {L"%d", kFitHeld}})},
      {"common/messagebox.xml", "texts/body",
       fitFill(fitTranslated("tournament.gift.text"), {{L"%s", kFitFriend}, {L"%d", kFitHeld}})},
      {"common/messagebox.xml", "texts/body", fitTranslated("tournament.network")},
      {"game/slot_availability_view.xml", "level_txt", L"99"},
  };
  for (const Box& box : boxes) checker.checkFilled(data, box.layout, box.element, box.text);
  // The store's progress line, each of the texts it shows in turn.
  for (const char* key : {"transactions.wait", "transactions.begin", "transactions.done",
                          "transactions.repair", "transactions.fail", "transactions.cancel"})
    checker.checkFilled(data, "common/transactions_dlg.xml", "description", fitTranslated(key));

  // Each tower level's title and descriptions on the shop's upgrade page,
  // with the page's own notes, in the information column beside the tree:
  // the description box's width, the shop's inset's height.
  const std::string shop = "shop_extended/shop_extended_view.xml";
  const std::string bytes = test::readFile((data / shop).string());
  Engine::cXML doc(bytes.data(), bytes.size());
  Engine::iXML* worlds = fitChild(fitChild(fitChild(fitChild(&doc, "shop_back"), "tab_control"), "shop_column"),
                               "worlds");
  ASSERT_NE(worlds, nullptr);
  int levels = 0;
  for (int w = 0; w < worlds->getChildCount(); ++w) {
    Engine::iXML* world = nullptr;
    if (!worlds->getChildAt(w, world, nullptr) || !world) continue;
    Engine::iXML* page = fitChild(world, "page_towers");
    Engine::iXML* title = fitChild(page, "info_title");
    Engine::iXML* description = fitChild(page, "info_description");
    ASSERT_TRUE(title && description) << "world " << w;
    Engine::cVector2 at, size;
    Engine::parseVector2W(at, description->getAttribute("position"));
    Engine::parseVector2W(size, description->getAttribute("size"));
    const Room column{at.x, 136.0f, at.x + size.x, 648.0f};
    const std::string where = shop + " world " + std::to_string(w) + " ";
    for (const char* note : {"info_unavailable", "hits", "rank_label"}) {
      Engine::iXML* node = fitChild(page, note);
      if (!node) node = fitChild(world, note);
      ASSERT_NE(node, nullptr) << where << note;
      checker.checkNode(*node, where + note, "", gfxFont(node).getText(), column);
    }
    Engine::iXML* pages = fitChild(page, "pages");
    for (int p = 0; pages && p < pages->getChildCount(); ++p) {
      Engine::iXML* tree = nullptr;
      if (!pages->getChildAt(p, tree, nullptr) || !tree || !(tree = fitChild(tree, "towers"))) continue;
      for (int l = 0; l < tree->getChildCount(); ++l) {
        Engine::iXML* level = nullptr;
        std::string name;
        if (!tree->getChildAt(l, level, &name) || !level) continue;
        ++levels;
        checker.checkNode(*title, where + name, " title", level->getAttribute("title"), column);
        for (const char* key : {"description", "description_1", "description_2",
                                "description_final"}) {
          const std::wstring& text = level->getAttribute(key);
          // A level's texts open with what the tower is, then its rank.
          EXPECT_FALSE(text.empty() || text.front() == L' ') << where << name << " " << key;
          checker.checkNode(*description, where + name, std::string(" ") + key, text, column);
        }
      }
    }
  }
  EXPECT_GT(levels, 0);

  std::string lines;
  for (const std::string& p : checker.problems()) lines += "  " + p + "\n";
  EXPECT_TRUE(checker.problems().empty())
      << checker.problems().size() << " texts do not fit:\n" << lines;
}

}  // namespace
