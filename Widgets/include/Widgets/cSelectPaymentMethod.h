// cSelectPaymentMethod: the small modal dialog in which the player chooses
// between paying by SMS and by card ("game/payment_method.xml"). Its owner
// shows, updates and draws it like any cDialog and, when update returns true,
// reads the pressed id: kPayBySmsId or kPayByCardId, or the dialog's left and
// right buttons (1 and 2; the back key is one of these, never a payment).
// Without its layout file the dialog stays empty and never answers.
#pragma once

#include <cstdint>

#include "Widgets/cDialog.h"

class guiButtonEx;

class cSelectPaymentMethod : public cDialog {
 public:
  static constexpr std::int32_t kPayBySmsId = 100;
  static constexpr std::int32_t kPayByCardId = 101;
  static constexpr const char* kLayoutPath = "game/payment_method.xml";

  cSelectPaymentMethod();

  // Exactly cDialog's update.
  bool update(float elapsed) override;

  // Owned by the dialog's widget manager; null until the layout was loaded.
  guiButtonEx* getSmsButton() const { return m_smsButton; }
  guiButtonEx* getCardButton() const { return m_cardButton; }

 private:
  guiButtonEx* m_cardButton = nullptr;
  guiButtonEx* m_smsButton = nullptr;
};
