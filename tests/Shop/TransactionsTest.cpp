// The store-purchase progress dialog over a real layout file: state 2 shows
// it (loading once), other states are refused, a button (here the back key,
// which answers for it) hides it; the outcome texts come from the messages
// file. Also the buy-stars button, which never flips on a click.
#include "Engine/cXML.h"
#include "Gui/widgets/guiText.h"
#include "Shop/cBuyStarsButton.h"
#include "Shop/cTransactions.h"
#include "ShopFixture.h"
#include "Widgets/BackKey.h"

namespace shoptest {

// Runs the progress dialog and the buy-stars button on files written by SetUp and on inline
// markup, so layout reading, text lookup and input handling are tested together. The dialog stays
// unloaded until something shows it, which is why a test can still delete the layout after
// start(). Frames are stepped by hand through update(), whose result tells whether a press was
// taken.
class TransactionsTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    writeData("common/transactions_dlg.xml",
              "<t><static><a string=\"title\"/></static>"
              "<description string=\"wait %d\"/><btnleft/></t>");
    writeData("common/messages.xml",
              "<m><buybeg string=\"begin\"/><buyenddone string=\"done\"/>"
              "<buyendrepear string=\"repair\"/><buyendfail string=\"fail\"/></m>");
    start();
  }
  void TearDown() override {
    // The back request lives outside the dialog. The first test raises it and does not lower it,
    // so it is cleared here instead of being left for the next test.
    setBackRequested(false);
    ShopFixture::TearDown();
  }
};

TEST_F(TransactionsTest, StateTwoShowsTheProgressLoadedOnceAndAButtonHidesIt) {
  cTransactions dialog;
  EXPECT_EQ(cTransactions::getInstance(), &dialog);
  // These run before the first accepted state, so isLoaded() staying false shows that a refusal
  // does not touch the layout.
  for (int state : {0, 1, 3, 7}) {
    EXPECT_FALSE(dialog.onTransactionState("any", state, 0)) << state;
    EXPECT_FALSE(dialog.isLoaded());
    EXPECT_FALSE(dialog.isShown());
  }
  ASSERT_TRUE(dialog.onTransactionState("any", 2, 0));
  EXPECT_TRUE(dialog.isShown());
  guiText* description = dialog.getDescription();
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description->m_id, cTransactions::kDescriptionId);
  EXPECT_EQ(dialog.findGuiObject(cTransactions::kDescriptionId), description);
  EXPECT_TRUE(dialog.onTransactionState("other", 2, 5));
  EXPECT_EQ(dialog.getDescription(), description) << "loaded a second time";

  // The start text is the same for each of these outcomes, while the end text depends on it: 0
  // reads buyenddone, 1 buyendrepear and 2 buyendfail. The messages file has no entry for 3.
  for (int outcome = 0; outcome < 4; ++outcome) EXPECT_EQ(dialog.getStartText(outcome), L"begin");
  EXPECT_EQ(dialog.getEndText(0), L"done");
  EXPECT_EQ(dialog.getEndText(1), L"repair");
  EXPECT_EQ(dialog.getEndText(2), L"fail");
  EXPECT_EQ(dialog.getEndText(3), L"") << "a missing message stays empty";

  EXPECT_FALSE(dialog.update(0.1f));
  EXPECT_TRUE(dialog.isShown()) << "no press keeps it";
  setBackRequested(true);
  EXPECT_TRUE(dialog.update(0.1f));
  EXPECT_FALSE(dialog.isShown());

  // The number replaces the placeholder in the current text, not in a kept template: "wait %d"
  // becomes "wait 42", and the later 7 finds nothing to replace. To show another number, the
  // original text must be set again first.
  putNumberIntoText(description, 42);
  EXPECT_EQ(description->getText(), L"wait 42");
  putNumberIntoText(description, 7);
  EXPECT_EQ(description->getText(), L"wait 42") << "no \"%d\" left";
}

TEST_F(TransactionsTest, OnlyOneProgressDialogAndAMissingLayoutStillShows) {
  std::filesystem::remove(m_root.path() / "data" / "common" / "transactions_dlg.xml");
  cTransactions dialog;
  // The first dialog is still alive here, so the second constructor has to throw; the first one
  // must keep working afterwards, which the rest of the test relies on.
  EXPECT_ANY_THROW(cTransactions second);
  dialog.showProgress();
  EXPECT_TRUE(dialog.isShown());
  EXPECT_TRUE(dialog.isLoaded()) << "an empty document loads an empty dialog";
  EXPECT_FALSE(dialog.update(0.1f));
  EXPECT_TRUE(dialog.isShown());
}

TEST_F(TransactionsTest, BuyStarsButtonClicksWithoutFlipping) {
  const std::string text =
      "<b><button><out rect=\"0,0,8,8\"/><group group_id=\"1\"><out rect=\"0,0,8,8\"/></group>"
      "</button></b>";
  Engine::cXML node(text.c_str(), text.size());
  cBuyStarsButton stars(1, &node);
  guiCheckBox plain(2, &node);
  // Both widgets are built from the same node and get the same press and release, so a different
  // checked state afterwards can only come from their classes.
  for (guiButton* button : {static_cast<guiButton*>(&stars), static_cast<guiButton*>(&plain)}) {
    button->setHovered(true);
    button->setPressed(true);
    EXPECT_TRUE(button->setPressed(false)) << button->m_id;
  }
  EXPECT_FALSE(stars.isChecked());
  EXPECT_TRUE(plain.isChecked());
  stars.setState(1);
  EXPECT_TRUE(stars.isChecked());
  // The same click again, now starting from checked: the button must not flip in this direction
  // either.
  stars.setHovered(true);
  stars.setPressed(true);
  stars.setPressed(false);
  EXPECT_TRUE(stars.isChecked()) << "only code sets it back";
}

}  // namespace shoptest
