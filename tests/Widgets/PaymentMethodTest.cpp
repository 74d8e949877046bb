// The payment-method dialog on the bundled layout: which id each button
// reports, the back key (never a payment), the layout missing or without
// its payment buttons, and how it looks at 1024 x 768 under OpenGL.
#include <string>

#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Widgets/BackKey.h"
#include "Widgets/cSelectPaymentMethod.h"
#include "WidgetsFixture.h"

namespace {

constexpr float kPaymentDt = 1.0f / 60.0f;
int g_leftCalls = 0;
void onLeft(void*) { ++g_leftCalls; }

class PaymentMethodTest : public widgetstest::WidgetsFixture {
 protected:
  void SetUp() override {
    g_leftCalls = 0;
    setBackRequested(false);
  }
  void TearDown() override {
    m_dialog.reset();
    setBackRequested(false);
    widgetstest::WidgetsFixture::TearDown();
  }
  // The bundled layout, or `layout` written in its place ("" leaves it out).
  bool start(const std::string* layout = nullptr, bool pixels = false) {
    if (!layout)
      copyBundled(cSelectPaymentMethod::kLayoutPath);
    else if (!layout->empty())
      writeData(cSelectPaymentMethod::kLayoutPath, *layout);
    if (!startGameWidgets(pixels)) return false;
    m_dialog = std::make_unique<cSelectPaymentMethod>();
    m_dialog->show(true);
    return true;
  }
  bool step() {
    beginFrame();
    return m_dialog->update(kPaymentDt);
  }
  // A click at (x, y) inside the dialog; the id pressed, or 0.
  std::int32_t clickAt(float x, float y) {
    const Engine::cVector2 at = m_dialog->getPosition() + Engine::cVector2(x, y);
    step();
    m_pointer->press(int(at.x), int(at.y));
    if (step()) return m_dialog->getPressedId();
    m_pointer->release();
    return step() ? m_dialog->getPressedId() : 0;
  }
  std::unique_ptr<cSelectPaymentMethod> m_dialog;
};

TEST_F(PaymentMethodTest, EachButtonReportsItsId) {
  ASSERT_TRUE(start());
  m_dialog->setLeftButtonHandler(onLeft, nullptr);
  ASSERT_TRUE(m_dialog->isLoaded());
  EXPECT_EQ(m_dialog->getPosition(), Engine::cVector2((1024 - 480) / 2, (768 - 288) / 2));
  struct Row {
    const char* what;
    float x, y;
    std::int32_t id;
  };
  const Row rows[] = {{"SMS", 144, 144, cSelectPaymentMethod::kPayBySmsId},
                      {"card", 336, 144, cSelectPaymentMethod::kPayByCardId},
                      {"back", 240, 232, cDialog::kLeftButtonId},
                      {"close", 436, 44, cDialog::kRightButtonId}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(clickAt(row.x, row.y), row.id);
  }
  EXPECT_EQ(g_leftCalls, 1);
  EXPECT_EQ(m_dialog->getSmsButton()->m_id, 100);
  EXPECT_EQ(m_dialog->getCardButton()->m_id, 101);
}

TEST_F(PaymentMethodTest, BackKeyIsTheCloseButtonOrElseBackNeverAPayment) {
  ASSERT_TRUE(start());
  setBackRequested(true);
  EXPECT_TRUE(step());
  EXPECT_EQ(m_dialog->getPressedId(), cDialog::kRightButtonId);
  // Once per request: the next frame presses nothing.
  EXPECT_FALSE(step());
}

TEST_F(PaymentMethodTest, WithoutPaymentButtonsInTheLayoutTheyStillExist) {
  const std::string layout =
      test::readFile(test::sourceDir() + "/tests/fixtures/widgets/payment_without_buttons.xml");
  ASSERT_TRUE(start(&layout));
  ASSERT_NE(m_dialog->getSmsButton(), nullptr);
  ASSERT_NE(m_dialog->getCardButton(), nullptr);
  EXPECT_EQ(m_dialog->findGuiObject(100), m_dialog->getSmsButton());
  EXPECT_EQ(m_dialog->findGuiObject(101), m_dialog->getCardButton());
  EXPECT_EQ(m_dialog->getSmsButton()->getOutVisual(), nullptr);
  // Only a left button: the back key presses it.
  setBackRequested(true);
  EXPECT_TRUE(step());
  EXPECT_EQ(m_dialog->getPressedId(), cDialog::kLeftButtonId);
}

TEST_F(PaymentMethodTest, MissingLayoutLeavesAnEmptyDialogThatNeverAnswers) {
  const std::string none;
  ASSERT_TRUE(start(&none));
  EXPECT_FALSE(m_dialog->isLoaded());
  EXPECT_EQ(m_dialog->getSmsButton(), nullptr);
  setBackRequested(true);
  EXPECT_FALSE(step());
  EXPECT_FALSE(clickAt(0, 0));
}

TEST_F(PaymentMethodTest, DrawnCentredWithBothPaymentButtonsInAmber) {
  if (!start(nullptr, true)) GTEST_SKIP() << "no OpenGL context here";
  m_renderer->beginFrame();
  m_renderer->clear(0, 0, 0, 1);
  m_renderer->applyViewTransform();
  m_dialog->draw();
  m_renderer->endFrame();
  const test::BackBuffer px = test::readBackBuffer(m_graphics->getDevice(), 1024);
  const Engine::cVector2 at = m_dialog->getPosition();
  // Outside the panel: the black screen under the veil of a modal dialog;
  // the two payment buttons' faces: amber.
  EXPECT_TRUE(test::nearColor(px.at(int(at.x) - 8, int(at.y) + 100), 0x12150E, 4));
  for (float x : {72.0f, 264.0f}) {
    const std::uint32_t face = px.at(int(at.x + x), int(at.y + 140));
    EXPECT_GT((face >> 16) & 0xFF, 0xC0u) << std::hex << face;
    EXPECT_LT(face & 0xFF, 0x80u) << std::hex << face;
  }
}

}  // namespace
