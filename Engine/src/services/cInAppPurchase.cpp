/*
 * Keeps a table of purchasable features by name and passes their status changes on to a callback.
 * A feature has to be added before its status or its details can be changed; setStatusFeature is
 * the step that records a status and then notifies. The dummy variant contacts no store: its
 * purchases go straight to status 1 through that same path, and its product request and restore
 * only log.
 */
#include "Engine/cInAppPurchase.h"

#include "Engine/PlatformHelpers.h"

namespace Engine {

cInAppPurchase::~cInAppPurchase() {
  m_features.clear();
  m_callback = nullptr;
  m_completion = nullptr;
  m_available = false;
}

void cInAppPurchase::addFeature(const std::string& name) {
  // A second add leaves the existing feature and its state untouched.
  if (m_features.count(name)) {
    debugPrint("(WW) [InAppPurchase] Not added feature %s, because there", name.c_str());
    return;
  }
  m_features.emplace(name, std::make_unique<cInAppFeature>());
  debugPrint("(II) [InAppPurchase] Add feature %s", name.c_str());
}

cInAppFeature* cInAppPurchase::getFeature(const std::string& name) {
  const auto it = m_features.find(name);
  // The map keeps ownership. Each feature is a separate heap object, so the pointer stays good
  // when other features are added, but not past this object's destruction.
  return it == m_features.end() ? nullptr : it->second.get();
}

bool cInAppPurchase::setStatusFeature(const std::string& name, int status, int value,
                                      int completionArgument) {
  cInAppFeature* feature = getFeature(name);
  if (!feature) {
    debugPrint("(WW) [InAppPurchase] Not set status feature %s, because not exist", name.c_str());
    return false;
  }
  // Stored before the callback is checked, so a false result does not mean the status stayed as it
  // was. An unlisted status such as 7 is also stored, and then returns false.
  feature->status = status;
  if (!m_callback) {
    debugPrint("(EE) [InAppPurchase] setStatusFeature, ERROR: m_callback == NULL");
    return false;
  }
  switch (status) {
    case 0:
      return true;
    case 1:
      // Set before onStatus1, so a callback that looks the feature up sees the new value. The
      // other statuses leave statusValue alone.
      feature->statusValue = value;
      if (!m_callback->onStatus1(name)) return false;
      // Runs only after onStatus1 has accepted. A negative argument means no completion is wanted:
      // buyFeature passes -1, so it ends with status 1, statusValue 1 and no completion call.
      if (completionArgument >= 0 && m_completion) m_completion(completionArgument);
      return true;
    case 2:
      return m_callback->onStatus2(name);
    case 3:
      return m_callback->onStatus3(name);
    case 4:
      return m_callback->onStatus4(name);
    case 5:
      return m_callback->onStatus5(name);
    default:
      return false;
  }
}

bool cInAppPurchase::modifyFeature(const std::string& name, const cInAppFeature* source) {
  cInAppFeature* feature = getFeature(name);
  if (!feature) {
    debugPrint("(WW) [InAppPurchase] Not modified feature %s, because not exist", name.c_str());
    return false;
  }
  // A null source, or the feature itself, changes nothing and still counts as success. The copy
  // writes status directly, without telling the callback, and leaves statusValue as it was.
  if (source && source != feature) {
    feature->firstText = source->firstText;
    feature->secondText = source->secondText;
    feature->realNumber = source->realNumber;
    feature->status = source->status;
    feature->displayText = source->displayText;
  }
  return true;
}

cDummyInAppPurchase::cDummyInAppPurchase() {
  debugPrint(
      "(II) (cDummyInAppPurchase::cDummyInAppPurchase) Instance of type 'cDummyInAppPurchase' was "
      "created.");
}

cDummyInAppPurchase::~cDummyInAppPurchase() {
  debugPrint(
      "(II) (cDummyInAppPurchase::~cDummyInAppPurchase) Instance of type 'cDummyInAppPurchase' was "
      "removed.");
}

void cDummyInAppPurchase::requestProductData() {
  debugPrint("(II) (cDummyInAppPurchase::requestProductData)");
}

void cDummyInAppPurchase::restoreTransactions() {
  debugPrint("(II) (cDummyInAppPurchase::restoreTransactions)");
}

bool cDummyInAppPurchase::buyFeature(const std::string& name) {
  debugPrint("(II) (cDummyInAppPurchase::buyFeature)");
  // The result is dropped, so the true returned below says nothing about whether the name was
  // known or the callback accepted.
  setStatusFeature(name, 1, 1, -1);
  return true;
}

bool cDummyInAppPurchase::buyFeatureWithMultiplier(const std::string& name, int multiplier) {
  debugPrint("(II) (cDummyInAppPurchase::buyFeatureWithMultiplier)");
  setStatusFeature(name, 1, 1, -1);
  return true;
}

bool cDummyInAppPurchase::isAvailable() {
  debugPrint("(II) (cDummyInAppPurchase::isAvailable)");
  return true;
}

}  // namespace Engine
