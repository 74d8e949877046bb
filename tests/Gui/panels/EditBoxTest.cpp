// The edit box over the real input service: which typed characters it takes,
// the width limit, the cursor, deletion while registered, and text typed as
// SDL text events through the window procedure.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "../../Gfx/text/TextFixture.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/panels/guiEditBox.h"
#include "Platform/pfWindow.h"
#include "input/cInput.h"
#include "logic/cEngine.h"

namespace {

// Digits and A..E, all 30 wide with an advance of 30.
std::string editFontBytes() {
  std::vector<Engine::FontGlyphRecord> glyphs(15, texttest::glyphAt(10, 0, 30, 20, 30));
  const auto bytes = Engine::writeFontFile({{48, 57, 0}, {65, 69, 0}}, glyphs);
  return std::string(bytes.begin(), bytes.end());
}

class EditBoxTest : public texttest::TextFixture {
 protected:
  void startEditing() {
    writeData("fonts/edit.font", editFontBytes());
    startText();
    m_input = std::make_unique<Engine::cInput>(&m_inputRecord);
    m_doc = parse(test::readFile(test::sourceDir() + "/tests/fixtures/panels/editbox.xml"));
  }
  void TearDown() override {
    m_boxes.clear();
    m_input.reset();
    texttest::TextFixture::TearDown();
  }
  static std::unique_ptr<Engine::cXML> parse(const std::string& text) {
    return std::make_unique<Engine::cXML>(text.data(), text.size());
  }
  guiEditBox* box(const char* element) {
    m_boxes.push_back(std::make_unique<guiEditBox>(1, m_doc.get(), element));
    return m_boxes.back().get();
  }
  // Typed between two frames, handed out in the next input update.
  void type(const std::wstring& keys) {
    for (wchar_t c : keys) m_input->pushChar(static_cast<std::uint32_t>(c));
    m_input->update();
  }

  EngineStartupRecord m_inputRecord{"", nullptr, nullptr, nullptr, nullptr, nullptr};
  std::unique_ptr<Engine::cInput> m_input;
  std::unique_ptr<Engine::cXML> m_doc;
  std::vector<std::unique_ptr<guiEditBox>> m_boxes;
};

TEST_F(EditBoxTest, TypedCharactersPassFiltersGlyphsAndTheBoxWidth) {
  startEditing();
  struct Row {
    const char* element;
    std::wstring keys;
    std::wstring text;  // after the keys
  };
  const Row rows[] = {
      // 100 wide, glyphs of 30: three fit, the fourth (120) does not.
      {"name", L"ABCD", L"ABC"},      {"name", L"ABCD\bD", L"ABD"},
      {"name", L"\b\b\b\b\bA", L"A"},  // backspace on an empty text is harmless
      {"name", L"A\r\nB", L"AB"},      // line feed and carriage return are ignored
      {"name", L"A B", L"AB"},         // prohibited, although the font takes spaces
      {"name", L"A\tBz\xE9", L"AB"},   // no glyph in the font
      {"digits", L"1A2a3", L"123"},   {"spaced", L"A B", L"A B"},
      {"closed", L"A", L""},  // a box 0 wide takes nothing
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.element + std::string(" ") + std::string(row.keys.begin(), row.keys.end()));
    guiEditBox* b = box(row.element);
    b->onShow();
    type(row.keys);
    EXPECT_EQ(b->getText(), row.text);
    b->onHide();
    m_boxes.clear();
  }
}

TEST_F(EditBoxTest, OnlyShownBoxesReceiveAndAllOfThemDo) {
  startEditing();
  guiEditBox* a = box("spaced");
  guiEditBox* b = box("digits");
  type(L"A1");
  EXPECT_EQ(a->getText(), L"");
  a->onShow();
  b->onShow();
  b->onShow();           // registering twice keeps one registration
  a->m_visible = false;  // the flags are not consulted
  a->m_enabled = false;
  type(L"1");
  EXPECT_EQ(a->getText(), L"1");
  EXPECT_EQ(b->getText(), L"1");
  b->onHide();
  type(L"2");
  EXPECT_EQ(a->getText(), L"12");
  EXPECT_EQ(b->getText(), L"1");
  EXPECT_FALSE(a->hitTest(Engine::cVector2(110.0f, 55.0f)));
}

TEST_F(EditBoxTest, KeystrokeAfterDeletingAShownBoxReachesNobody) {
  startEditing();
  guiEditBox* kept = box("spaced");
  kept->onShow();
  guiEditBox* doomed = box("digits");
  doomed->onShow();
  m_boxes.pop_back();  // deleted while still registered
  type(L"1A");         // under ASan a dead handler call would fail here
  EXPECT_EQ(kept->getText(), L"1A");
}

TEST_F(EditBoxTest, CursorFollowsTheTextByAlignmentAndBlinks) {
  startEditing();
  struct Row {
    const char* element;
    float x;  // the end of "AB" (60 wide) at font x 100 under origin x 10
  };
  // Centred text without wrapping is centred on the position; right-aligned
  // text ends at the right edge of its 1000 wide box.
  const Row rows[] = {{"centre", 140.0f}, {"right", 1110.0f}, {"left", 170.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.element);
    guiEditBox* b = box(row.element);
    ASSERT_NE(b->getCursor(), nullptr);
    b->setOrigin(Engine::cVector2(10.0f, 20.0f));
    b->setText(L"AB");
    EXPECT_FLOAT_EQ(b->getCursor()->getPosition()->x, row.x);
    EXPECT_FLOAT_EQ(b->getCursor()->getPosition()->y, 70.0f);
  }

  guiEditBox* name = box("name");  // flash 0.25
  name->onShow();
  name->setOrigin(Engine::cVector2(0.0f, 0.0f));
  type(L"A");
  EXPECT_FLOAT_EQ(name->getCursor()->getPosition()->x, 130.0f);  // after the typed glyph
  type(L"\b");
  EXPECT_FLOAT_EQ(name->getCursor()->getPosition()->x, 100.0f);  // back at the start
  type(L"A");
  EXPECT_TRUE(name->isCursorShown());
  const float steps[] = {0.1f, 0.1f, 0.2f, 0.1f};
  const bool shown[] = {false, false, true, true};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(name->update(steps[i]), 1);
    EXPECT_EQ(name->isCursorShown(), shown[i]) << "update " << i;
  }
  // Drawn: the glyph, then the cursor while it is shown.
  EXPECT_EQ(drawn([name] { name->draw(); }).size(), 2u);
  name->update(0.3f);
  EXPECT_EQ(drawn([name] { name->draw(); }).size(), 1u);
}

TEST_F(EditBoxTest, MissingElementGivesABoxThatTakesNothing) {
  startEditing();
  guiEditBox* b = box("no_such_element");
  EXPECT_EQ(b->getCursor(), nullptr);
  b->onShow();
  type(L"A1\b");
  EXPECT_EQ(b->getText(), L"");
  b->update(1.0f);
  b->draw();
}

// The path a desktop takes: SDL text events on the game window become
// character messages, the engine's window procedure queues them in the input
// service, and its next update hands them to the edit box.
class EditBoxSdlTest : public EditBoxTest {
 protected:
  void TearDown() override {
    if (m_gameWindow) pf::destroyWindow(m_gameWindow);
    pf::unregisterClass(L"edit_box_test", nullptr);
    pf::clearMessageQueue();
    EditBoxTest::TearDown();
  }
  SDL_Window* sdlWindow(const std::string& title) const {
    for (Uint32 id = 1; id < 100000; ++id) {
      SDL_Window* w = SDL_GetWindowFromID(id);
      if (w && title == SDL_GetWindowTitle(w)) return w;
    }
    return nullptr;
  }
  void pushText(SDL_Window* window, const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window);
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void pumpMessages() {
    pf::Message m;
    while (pf::peekMessage(m)) {
      pf::translateMessage(m);
      pf::dispatchMessage(m);
    }
  }
  pf::WindowHandle m_gameWindow = nullptr;
};

TEST_F(EditBoxSdlTest, TextEventsReachTheBoxThroughTheWindowProcedure) {
  if (!std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "needs SDL_VIDEODRIVER (CTest sets it)";
  pf::selectBackend(pf::Backend::Sdl);
  if (pf::activeBackend() != pf::Backend::Sdl) GTEST_SKIP() << "SDL video could not start";
  startEditing();
  pf::WindowClass wc;
  wc.proc = Engine::engineWndProc;
  wc.name = L"edit_box_test";
  ASSERT_TRUE(pf::registerClass(wc));
  m_gameWindow = pf::createWindow(wc.name, L"edit-box-test", pf::STYLE_CAPTION);
  ASSERT_NE(m_gameWindow, nullptr);
  SDL_Window* window = sdlWindow("edit-box-test");
  ASSERT_NE(window, nullptr);
  pumpMessages();

  guiEditBox* digits = box("digits");
  guiEditBox* doomed = box("spaced");
  digits->onShow();
  doomed->onShow();
  pushText(window, "1A2");
  pumpMessages();
  m_input->update();
  EXPECT_EQ(digits->getText(), L"12");
  EXPECT_EQ(doomed->getText(), L"1A2");

  m_boxes.pop_back();             // deleted while shown
  pushText(window, "3\xc3\xa9");  // a digit and a letter the font lacks
  pumpMessages();
  m_input->update();
  EXPECT_EQ(digits->getText(), L"123");

  // Characters beyond U+FFFF arrive whole: U+20031 is no "1", whatever its
  // low 16 bits say, and an emoji is one character.
  static std::vector<std::uint32_t> seen;
  seen.clear();
  const auto record = [](std::uint32_t c, void*) { seen.push_back(c); };
  m_input->addCharHandler(record, nullptr);
  pushText(window, "\xF0\xA0\x80\xB1\xF0\x9F\x98\x80");
  pumpMessages();
  m_input->update();
  m_input->removeCharHandler(record, nullptr);
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{0x20031, 0x1F600}));
  EXPECT_EQ(digits->getText(), L"123");
}

}  // namespace
