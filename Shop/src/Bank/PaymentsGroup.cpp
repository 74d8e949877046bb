/*
 * Settles the payments group and caches it: the cached value first, then the stored setting, then
 * a default that is written back.
 */
#include "Shop/Bank/PaymentsGroup.h"

#include "Engine/iSettings.h"

namespace {
// The payments group given to a player whose settings have none.
constexpr const char* kDefaultPaymentsGroup = "B";

std::string g_paymentsGroup;
}  // namespace

const std::string& getPaymentsGroup() {
  if (!g_paymentsGroup.empty()) return g_paymentsGroup;
  Engine::iSettings* settings = Engine::iSettings::getInstance();
  // The setting is read straight into the cache; an empty stored string counts as none.
  if (settings && settings->getString("payments", "group", &g_paymentsGroup) &&
      !g_paymentsGroup.empty())
    return g_paymentsGroup;
  g_paymentsGroup = std::string(kDefaultPaymentsGroup);
  if (settings) settings->setString("payments", "group", g_paymentsGroup);
  return g_paymentsGroup;
}

void resetPaymentsGroup() { g_paymentsGroup.clear(); }
