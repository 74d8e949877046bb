// The currency confirmation over the shipped layouts: the amounts in its text,
// the buttons it keeps for an affordable and an unaffordable amount, and the
// hidden buy button answered as the left one.
#include <iterator>
#include <string>

#include "Gui/widgets/guiText.h"
#include "Widgets/BackKey.h"
#include "Widgets/cStarsDialog.h"
#include "WidgetsFixture.h"

namespace {

void countStarsDialogCall(void* data) { ++*static_cast<int*>(data); }

// Texts with two, one or no placeholders; printf directives stay as written.
const char* kStarsTexts[] = {"have %d need %d", "have %d", "plain", "%s %n %d %x %d %d"};
const wchar_t* kStarsShown[] = {L"have 7 need 9", L"have 7", L"plain", L"%s %n 7 %x 9 %d"};

const char* kStarsLayouts[] = {"game/confirmation_nomoney.xml", "game/confirmation_nostars.xml",
                               "game/confirmation_nocoins.xml"};

class StarsDialogTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override {
    for (const char* layout : kStarsLayouts) copyBundled(layout);
    for (std::size_t i = 0; i < std::size(kStarsTexts); ++i) {
      writeData("game/t" + std::to_string(i) + ".xml",
                std::string("<d><text font=\"fonts/main.font\" texture=\"fonts/main.png\" "
                            "string=\"") +
                    kStarsTexts[i] + "\"/><btnleft/><btnright/></d>");
    }
    writeData("game/notext.xml", "<d><btnleft/></d>");
    startGameWidgets(false);
  }
  std::wstring textOf(cStarsDialog& dialog) {
    auto* text = dynamic_cast<guiText*>(dialog.findGuiObject(cStarsDialog::kTextId));
    return text ? text->getText() : L"<none>";
  }
  // A click at a point of the dialog (its top-left corner is the origin).
  bool click(cStarsDialog& dialog, float x, float y) {
    const Engine::cVector2 at = dialog.getPosition() + Engine::cVector2(x, y);
    m_pointer->press(int(at.x), int(at.y));
    beginFrame();
    bool pressed = dialog.update(0.016f);
    m_pointer->release();
    beginFrame();
    pressed = dialog.update(0.016f) || pressed;
    return pressed;
  }
};

// Each shipped layout, affordable or not: the text shows the amount available
// and then the amount required; the left button is shown only when the amount
// is covered, and the right button is then the layout's "btnright", else its
// centred "btnrightcenter". A negative balance never covers a price.
TEST_F(StarsDialogTest, ButtonsFollowWhatThePlayerCanPay) {
  struct Row {
    int required;
    int available;
    bool affordable;
  };
  const Row rows[] = {{150, 100, false}, {100, 100, true}, {0, 0, true}, {10, -5, false}};
  for (const char* layout : kStarsLayouts) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(layout) + " " + std::to_string(row.required) + "/" +
                   std::to_string(row.available));
      cStarsDialog dialog(layout, row.required, row.available);
      ASSERT_TRUE(dialog.isLoaded()) << m_log;
      const std::wstring text = textOf(dialog);
      const std::wstring have = std::to_wstring(row.available);
      const std::wstring need = std::to_wstring(row.required);
      const auto at = text.find(L" " + have + L" ");
      ASSERT_NE(at, std::wstring::npos) << text;
      EXPECT_NE(text.find(L" " + need + L".", at + have.size()), std::wstring::npos) << text;
      EXPECT_EQ(text.find(L"%"), std::wstring::npos) << text;

      guiObject* left = dialog.findGuiObject(cDialog::kLeftButtonId);
      guiObject* right = dialog.findGuiObject(cDialog::kRightButtonId);
      guiObject* buy = dialog.findGuiObject(cStarsDialog::kBuyStarsId);
      ASSERT_TRUE(left && right && buy);
      EXPECT_EQ(left->m_visible, row.affordable);
      EXPECT_EQ(right->m_layoutElement, row.affordable ? "btnright" : "btnrightcenter");
      EXPECT_FALSE(buy->m_visible);
    }
  }
}

// The centred button answers as the right button; the back key too.
TEST_F(StarsDialogTest, CentredButtonCallsTheRightHandler) {
  cStarsDialog dialog("game/confirmation_nostars.xml", 150, 100);
  int left = 0, right = 0;
  dialog.setLeftButtonHandler(countStarsDialogCall, &left);
  dialog.setRightButtonHandler(countStarsDialogCall, &right);
  dialog.show(true);
  EXPECT_TRUE(click(dialog, 240, 272));
  EXPECT_EQ(dialog.getPressedId(), cDialog::kRightButtonId);
  EXPECT_EQ(right, 1);
  EXPECT_FALSE(click(dialog, 100, 272)) << "the hidden left button takes no press";
  setBackRequested(true);
  EXPECT_TRUE(dialog.update(0.016f));
  EXPECT_EQ(right, 2);
  EXPECT_EQ(left, 0);
}

// A press of the buy button (made visible here) calls the left handler.
TEST_F(StarsDialogTest, BuyButtonAnswersAsLeft) {
  cStarsDialog dialog("game/confirmation_nocoins.xml", 10, 20);
  int left = 0;
  dialog.setLeftButtonHandler(countStarsDialogCall, &left);
  dialog.show(true);
  dialog.findGuiObject(cStarsDialog::kBuyStarsId)->m_visible = true;
  EXPECT_TRUE(click(dialog, 240, 272));
  EXPECT_EQ(dialog.getPressedId(), cStarsDialog::kBuyStarsId);
  EXPECT_EQ(left, 1);
}

// The texts of kStarsTexts come out as kStarsShown, and a layout without a text keeps
// an empty one. Without "btnbuystars" the buttons stay.
TEST_F(StarsDialogTest, PlaceholdersAndPlainLayouts) {
  for (std::size_t i = 0; i < std::size(kStarsTexts); ++i) {
    cStarsDialog dialog(("game/t" + std::to_string(i) + ".xml").c_str(), 9, 7);
    EXPECT_EQ(textOf(dialog), kStarsShown[i]);
    ASSERT_NE(dialog.findGuiObject(cDialog::kLeftButtonId), nullptr);
    EXPECT_TRUE(dialog.findGuiObject(cDialog::kLeftButtonId)->m_visible);
    EXPECT_EQ(dialog.findGuiObject(cStarsDialog::kBuyStarsId), nullptr);
  }
  cStarsDialog noText("game/notext.xml", 9, 7);
  EXPECT_TRUE(noText.isLoaded());
  EXPECT_EQ(textOf(noText), L"");
}

// A missing layout leaves the dialog unloaded: it never answers.
TEST_F(StarsDialogTest, MissingLayoutStaysUnloaded) {
  cStarsDialog dialog("game/absent.xml", 1, 2);
  EXPECT_FALSE(dialog.isLoaded());
  dialog.show(true);
  setBackRequested(true);
  EXPECT_FALSE(dialog.update(0.016f));
  setBackRequested(false);
  dialog.draw();
}

}  // namespace
