#include "Widgets/cSelectPaymentMethod.h"

#include "Engine/cXML.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Widgets/XmlDocument.h"

cSelectPaymentMethod::cSelectPaymentMethod() {
  const XmlHandle document = adoptXml(openLayout(kLayoutPath));
  if (!document) return;
  load(document.get());
  // A missing child still gives a (blank) button, so both ids always exist.
  m_smsButton = new guiButtonEx(kPayBySmsId, document.get(), "btn_pay_by_SMS");
  addGuiObject(m_smsButton);
  m_cardButton = new guiButtonEx(kPayByCardId, document.get(), "btn_pay_by_CARD");
  addGuiObject(m_cardButton);
}

bool cSelectPaymentMethod::update(float elapsed) { return cDialog::update(elapsed); }
