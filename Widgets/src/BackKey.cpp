/*
 * Holds one pending back request as a flag: several requests before a take count once.
 */
#include "Widgets/BackKey.h"

namespace {
bool g_backRequested = false;
}  // namespace

void setBackRequested(bool requested) { g_backRequested = requested; }

bool isBackRequested() { return g_backRequested; }

bool takeBackRequest() {
  const bool requested = g_backRequested;
  g_backRequested = false;
  return requested;
}
