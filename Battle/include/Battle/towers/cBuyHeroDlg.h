// cBuyHeroDlg: confirmation of buying a hero tower with stars. With enough
// stars it shows the description (price and stars held) with a confirm
// ("btnleft") and a cancel ("btnright") button; otherwise the insufficient
// text with one button ("btnrightcenter") that cancels. The owner sets the
// price and the two handlers; the dialog itself charges and grants nothing.
//
// The texts' "%d" placeholders (description: price, then stars; insufficient:
// price) are filled without any printf-style call: everything else in a
// text shows as written.
#pragma once

#include <cstdint>
#include <string>

#include "Widgets/cDialog.h"

class guiText;

class cBuyHeroDlg : public cDialog {
 public:
  static constexpr std::int32_t kDescriptionId = 100, kInsufficientId = 101;

  cBuyHeroDlg() = default;
  explicit cBuyHeroDlg(Engine::iXML* node);
  ~cBuyHeroDlg() override;

  void setPrice(std::int32_t price) { m_price = price; }
  void show(bool shown) override;

  guiText* getDescriptionText() const { return m_descriptionText; }
  guiText* getInsufficientText() const { return m_insufficientText; }
  guiObject* getLeftButton() const { return m_leftButtonObject; }
  guiObject* getRightButton() const { return m_rightButtonObject; }
  guiButtonEx* getCenterButton() const { return m_centerButton; }
  guiButtonEx* getRightCenterButton() const { return m_rightCenterButton; }
  guiButtonEx* getCloseButton() const { return m_closeButton; }

 private:
  std::int32_t m_price = 0;
  guiText* m_descriptionText = nullptr;
  guiText* m_insufficientText = nullptr;
  std::string m_descriptionFormat;
  std::string m_insufficientFormat;
  guiObject* m_leftButtonObject = nullptr;
  guiButtonEx* m_centerButton = nullptr;
  guiButtonEx* m_rightCenterButton = nullptr;
  guiObject* m_rightButtonObject = nullptr;
  guiButtonEx* m_closeButton = nullptr;
};
