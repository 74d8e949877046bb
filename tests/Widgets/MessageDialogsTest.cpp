// The message box and the add-stars dialog over their shipped layouts and over
// small ones written by the tests: text slots, the safe count substitution,
// building on show, and what a missing layout leaves.
#include <memory>
#include <string>

#include "Gui/widgets/guiText.h"
#include "Widgets/BackKey.h"
#include "Widgets/TextFormat.h"
#include "Widgets/cAddStarsDialog.h"
#include "Widgets/cMessageBox.h"
#include "WidgetsFixture.h"

namespace {

// The function is tested on strings alone, without services. Only a bare %d or %i takes a value
// and %% becomes one percent sign; everything else stays as written, since layout text must never
// act as a printf format.
TEST(SubstituteIntegersTest, PutsValuesInOrderAndShowsEverythingElseAsWritten) {
  struct Row {
    const char* text;
    std::string expected;
  };
  // Each row gets the single value 25. Once it is used, a further %d stays as text, and forms with
  // a width, flag or length such as %5d, %-d or %ld are not placeholders.
  const Row rows[] = {
      {"You got %d stars", "You got 25 stars"},
      {"%i", "25"},
      {"100%% sure: %d", "100% sure: 25"},
      {"%d and %d", "25 and %d"},
      {"%s%n%x %p %ld %", "%s%n%x %p %ld %"},
      {"%5d %-d %", "%5d %-d %"},
      {"", ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(substituteIntegers(row.text, {25}), row.expected) << row.text;
  EXPECT_EQ(substituteIntegers("%d/%d", {-3, 7}), "-3/7");
  EXPECT_EQ(substituteIntegers("%d", {}), "%d");
}

// Each test puts its layout in place or hides the shipped one, starts the services, then drives a
// dialog through show(), pointer or back key, and update(). An update that returns true means the
// dialog was answered. The back request is a flag outside the fixture, so it is cleared before and
// after each test and can't answer the next test's dialog.
class MessageDialogsTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override { setBackRequested(false); }
  void TearDown() override {
    setBackRequested(false);
    WidgetsFixture::TearDown();
  }
  // Replaces a bundled layout with the test's own before the services start.
  void layout(const std::string& name, const std::string& text) {
    m_withoutFiles.insert(name);
    writeData(name, text);
  }
  // The marker tells a missing text object from one whose text is empty.
  static std::wstring textOf(cDialog& d, std::int32_t id) {
    auto* text = dynamic_cast<guiText*>(d.findGuiObject(id));
    return text ? text->getText() : L"<none>";
  }
  static void onRight(void* count) { ++*static_cast<int*>(count); }
};

TEST_F(MessageDialogsTest, TextSlotsFollowTheLayoutsChildren) {
  // Slots count the children of "texts" whatever their element names: a, b and c become slots 0 to
  // 2, with the ids 1000 to 1002.
  layout("common/messagebox.xml", R"(<m bounding_box="200,100">
    <texts><a font="fonts/main.font" texture="fonts/main.png" string=""/>
           <b font="fonts/main.font" texture="fonts/main.png" string=""/>
           <c font="fonts/main.font" texture="fonts/main.png" string=""/></texts>
    <btnleft><button><out texture="gui/button_out.png" rect="0,0,128,48"/></button></btnleft>
  </m>)");
  startGameWidgets(false);
  cMessageBox box;
  box.setText(L"first", 0);
  box.setText(L"third", 2);
  // Slots outside 0 to 2 are ignored when set and read back as empty.
  box.setText(L"none", 3);
  box.setText(L"none", -1);
  EXPECT_EQ(box.getText(0), L"first");
  EXPECT_EQ(box.getText(1), L"");
  EXPECT_EQ(box.getText(2), L"third");
  EXPECT_EQ(box.getText(3), L"");
  EXPECT_EQ(box.findGuiObject(1003), nullptr);
  // Without autocenter the texts keep their own places.
  EXPECT_EQ(box.findGuiObject(1000)->getOrigin(), Engine::cVector2(0, 0));

  // The button or the back key answers once.
  box.show(true);
  // The request stays set until a dialog takes it. The first update uses it up and answers, so the
  // second has nothing left to report.
  setBackRequested(true);
  beginFrame();
  EXPECT_TRUE(box.update(0.016f));
  EXPECT_FALSE(box.update(0.016f));
}

TEST_F(MessageDialogsTest, TheShippedMessageBoxIsCentredWithItsTextAndButton) {
  startGameWidgets(false);
  cMessageBox box;
  ASSERT_TRUE(box.isLoaded()) << m_log;
  // On a 1024 x 768 screen this is the corner of a centred 480 x 288 box: (1024 - 480) / 2 = 272
  // and (768 - 288) / 2 = 240. The text is carried along by the same offset as its origin.
  EXPECT_EQ(box.getPosition(), Engine::cVector2(272, 240));
  EXPECT_EQ(box.findGuiObject(1000)->getOrigin(), Engine::cVector2(272, 240));
  box.setText(L"The tournament has ended.", 0);
  EXPECT_EQ(box.getText(0), L"The tournament has ended.");
  EXPECT_NE(box.findGuiObject(1), nullptr);
  int right = 0;
  box.setRightButtonHandler(onRight, &right);
  box.show(true);
  setBackRequested(true);  // no right button: the back key is its OK
  EXPECT_TRUE(box.update(0.016f));
  EXPECT_EQ(box.getPressedId(), 1);
}

TEST_F(MessageDialogsTest, AMissingMessageBoxLayoutLeavesAnEmptyBox) {
  m_withoutFiles.insert("common/messagebox.xml");
  startGameWidgets(false);
  cMessageBox box;
  EXPECT_FALSE(box.isLoaded());
  // With no layout there is no slot 0, so the text is dropped, and a back request can't answer a
  // box that has nothing in it.
  box.setText(L"lost", 0);
  EXPECT_EQ(box.getText(0), L"");
  box.show(true);
  setBackRequested(true);
  EXPECT_FALSE(box.update(0.016f));
}

// Centred on a 1024 x 768 screen, this 400 x 200 box starts at (312, 284). The tests add the
// button positions below and 10 more pixels to get points inside each button.
const char* const kStarsLayout = R"(<s autocenter="1" bounding_box="400,200">
  <text font="fonts/main.font" texture="fonts/main.png" localized="0" string="%s"/>
  <btnleft><button><out texture="gui/button_out.png" rect="0,0,128,48" position="32,120"/></button></btnleft>
  <btnright><button><out texture="gui/button_out.png" rect="0,0,128,48" position="240,120"/></button></btnright>
</s>)";

// The mark is replaced by a string search and not by a format call, so percent signs in the text
// reach the dialog untouched. The text goes into an XML attribute as it is, so it must not hold
// quotes, ampersands or angle brackets.
std::string starsLayout(const std::string& text) {
  std::string layout = kStarsLayout;
  layout.replace(layout.find("%s"), 2, text);
  return layout;
}

TEST_F(MessageDialogsTest, TheStarsTextTakesTheCountOnlyWhereItsPlaceholderStands) {
  struct Row {
    std::string layoutText;
    std::wstring shown;
  };
  // The long row checks that the text isn't cut at some buffer size and that the %n at its end
  // survives.
  const std::string big(4096, 'x');
  const Row rows[] = {
      {"You got %d stars", L"You got 25 stars"},
      {"%s%n%x", L"%s%n%x"},
      {"%d%% more, %d", L"25% more, %d"},
      {big + "%n", std::wstring(big.begin(), big.end()) + L"%n"},
  };
  layout("common/addstarsdialog.xml", starsLayout(""));
  startGameWidgets(false);
  cAddStarsDialog stars;
  stars.setStarCount(25);
  for (const Row& row : rows) {
    // Every showing reads the layout anew.
    writeData("common/addstarsdialog.xml", starsLayout(row.layoutText));
    stars.show(true);
    EXPECT_EQ(textOf(stars, cAddStarsDialog::kTextId), row.shown);
    // Hiding drops the built content. Without it the next show would not read the new layout.
    stars.show(false);
  }
}

TEST_F(MessageDialogsTest, TheStarsDialogIsBuiltWhenShownAndOnlyItsLeftButtonClosesIt) {
  layout("common/addstarsdialog.xml", starsLayout("+%d"));
  startGameWidgets(false);
  cAddStarsDialog stars;
  EXPECT_FALSE(stars.isBuilt());
  EXPECT_EQ(stars.findGuiObject(cAddStarsDialog::kTextId), nullptr);
  // The count has to be set before show(), as the text is made while the dialog is being built.
  stars.setStarCount(5);
  stars.show(true);
  EXPECT_TRUE(stars.isShown());
  EXPECT_EQ(textOf(stars, cAddStarsDialog::kTextId), L"+5");
  stars.show(false);
  EXPECT_FALSE(stars.isBuilt());
  EXPECT_EQ(stars.findGuiObject(cAddStarsDialog::kTextId), nullptr);
  stars.setStarCount(7);
  stars.show(true);
  EXPECT_EQ(textOf(stars, cAddStarsDialog::kTextId), L"+7");

  // The right button's handler runs, but the dialog stays.
  int right = 0;
  stars.setRightButtonHandler(onRight, &right);
  // The point (562, 414) lies 10 pixels inside the right button. Press and release need a frame
  // each, because beginFrame() is what picks up the button's edges.
  m_pointer->press(312 + 240 + 10, 284 + 120 + 10);
  beginFrame();
  stars.update(0.016f);
  m_pointer->release();
  beginFrame();
  EXPECT_FALSE(stars.update(0.016f));
  EXPECT_EQ(right, 1);
  EXPECT_TRUE(stars.isShown());

  // The left one (here: the back key takes the right button) closes it.
  m_pointer->press(312 + 32 + 10, 284 + 120 + 10);
  beginFrame();
  stars.update(0.016f);
  m_pointer->release();
  beginFrame();
  EXPECT_TRUE(stars.update(0.016f));
  EXPECT_FALSE(stars.isShown());
  EXPECT_FALSE(stars.isBuilt());
}

TEST_F(MessageDialogsTest, AStarsDialogWithoutItsLayoutStaysHiddenAndHoldsNoInput) {
  m_withoutFiles.insert("common/addstarsdialog.xml");
  startGameWidgets(false);
  cAddStarsDialog stars;
  stars.setStarCount(3);
  // The layout can't be read, so show(true) has to leave the dialog hidden; one that counted as
  // shown would hold the input with no button to close it.
  stars.show(true);
  EXPECT_FALSE(stars.isShown());
  EXPECT_FALSE(stars.isBuilt());
  setBackRequested(true);
  EXPECT_FALSE(stars.update(0.016f));
  // The back key is left for whatever holds the input instead.
  EXPECT_TRUE(isBackRequested());
  stars.draw();
}

TEST_F(MessageDialogsTest, AHandlerMayDeleteTheStarsDialog) {
  layout("common/addstarsdialog.xml", starsLayout("%d"));
  startGameWidgets(false);
  // The dialog lives on the heap because its own handler deletes it, which is why the test has no
  // delete.
  auto* stars = new cAddStarsDialog();
  stars->show(true);
  stars->setLeftButtonHandler([](void* self) { delete static_cast<cAddStarsDialog*>(self); },
                              stars);
  stars->setRightButtonHandler(nullptr, nullptr);
  m_pointer->press(312 + 32 + 10, 284 + 120 + 10);
  beginFrame();
  stars->update(0.016f);
  m_pointer->release();
  beginFrame();
  // The handler runs inside this call, so update() must return its result without touching the
  // object again. The pointer is dead from here on.
  EXPECT_TRUE(stars->update(0.016f));
}

}  // namespace
