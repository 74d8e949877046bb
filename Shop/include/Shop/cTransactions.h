// The pieces between the game and a store transaction.
//
// cTransactionDelegate: what a screen selling a package implements to hear
// about a transaction of its product (state 2: under way; 0: ended).
//
// cTransactions: the progress dialog shown while a transaction is under way
// ("common/transactions_dlg.xml"). It loads on its first showProgress (a
// failed load is tried again on the next) and hides itself when either of its
// buttons is pressed. One instance at most. It also holds the start and
// outcome texts of "common/messages.xml" for the four outcomes (done, repair,
// fail, cancel).
#pragma once

#include <list>
#include <string>

#include "Engine/cSingleton.h"
#include "Widgets/cDialog.h"

class guiText;

class cTransactionDelegate {
 public:
  virtual ~cTransactionDelegate() = default;
  // Answers whether the call was taken; extra is not read.
  virtual bool onTransactionState(const std::string& productKey, int state, int extra) = 0;
  void addProductKey(const std::string& key) { m_productKeys.push_back(key); }

 protected:
  std::list<std::string> m_productKeys;
};

class cTransactions : public cDialog, public Engine::cSingleton<cTransactions> {
 public:
  cTransactions();
  ~cTransactions() override;

  // State 2 shows the progress and answers true; any other state does
  // nothing and answers false.
  bool onTransactionState(const std::string& productKey, int state, int extra);
  void showProgress();
  bool update(float elapsed) override;

  guiText* getDescription() const { return m_description; }
  const std::wstring& getStartText(int outcome) const { return m_startTexts[outcome]; }
  const std::wstring& getEndText(int outcome) const { return m_endTexts[outcome]; }

  static constexpr std::int32_t kDescriptionId = 100;

 private:
  guiText* m_description = nullptr;
  std::wstring m_startTexts[4];
  std::wstring m_endTexts[4];
};

// Replaces the first "%d" of the text widget's text by the number.
void putNumberIntoText(guiText* text, int number);
