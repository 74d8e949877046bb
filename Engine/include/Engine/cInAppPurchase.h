// The engine's interface to a store: a registry of purchasable features by
// name, each with a status, and a listener told about status changes. A store
// back end derives from cInAppPurchase; this build has only the dummy back end,
// which talks to no store, logs each call to the debug output and lets every
// purchase succeed at once. The message loop updates the installed object
// whenever its queue is empty.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Engine/cSingleton.h"

namespace Engine {

// One purchasable feature, owned by the registry.
struct cInAppFeature {
  int status = 0;
  std::string firstText;
  std::string secondText;
  double realNumber = 0.0;
  std::wstring displayText = L"unknow";
  int statusValue = 0;  // the value given with status 1
};

// Told about status changes; each answers whether the change was taken.
class iInAppPurchaseCallback {
 public:
  virtual ~iInAppPurchaseCallback() = default;
  virtual bool onStatus1(const std::string& name) = 0;
  virtual bool onStatus2(const std::string& name) = 0;
  virtual bool onStatus4(const std::string& name) = 0;
  virtual bool onStatus3(const std::string& name) = 0;
  virtual bool onStatus5(const std::string& name) = 0;
};

// One store object exists at a time (`getInstance`); the engine creates the
// dummy back end at start-up, deleting one created before, and deletes it at
// shut-down.
class cInAppPurchase : public cSingleton<cInAppPurchase> {
 public:
  using CompletionFunction = void (*)(int argument);

  virtual ~cInAppPurchase();
  virtual void requestProductData() = 0;
  virtual void restoreTransactions() = 0;
  virtual void update() {}
  virtual bool buyFeature(const std::string& name) = 0;
  virtual bool buyFeatureWithMultiplier(const std::string& name, int multiplier) = 0;
  virtual bool isAvailable() { return m_available; }
  // A known name keeps its record.
  virtual void addFeature(const std::string& name);
  virtual cInAppFeature* getFeature(const std::string& name);
  // Stores the status, then tells the listener (see the .cpp). False for an
  // unknown name, without a listener, or when the listener refuses.
  virtual bool setStatusFeature(const std::string& name, int status, int value,
                                int completionArgument);
  // Copies texts, number, status and display text (not the status value).
  virtual bool modifyFeature(const std::string& name, const cInAppFeature* source);

  // Not owned; set by a back end or its user.
  iInAppPurchaseCallback* m_callback = nullptr;
  // Called with the completion argument after a taken status 1.
  CompletionFunction m_completion = nullptr;

 protected:
  std::map<std::string, std::unique_ptr<cInAppFeature>> m_features;
  bool m_available = false;
};

class cDummyInAppPurchase : public cInAppPurchase {
 public:
  cDummyInAppPurchase();
  ~cDummyInAppPurchase() override;
  void requestProductData() override;
  void restoreTransactions() override;
  // Sets status 1 at once; answers true whatever the listener said.
  bool buyFeature(const std::string& name) override;
  bool buyFeatureWithMultiplier(const std::string& name, int multiplier) override;
  bool isAvailable() override;
};

}  // namespace Engine
