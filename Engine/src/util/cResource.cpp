/*
 * Holds one shared hook table, through which each destroyed resource unregisters itself if the
 * hook is set.
 */
#include "Engine/cResource.h"

namespace Engine {

namespace {
ResourceManagerHooks g_hooks;
}  // namespace

ResourceManagerHooks& resourceManagerHooks() { return g_hooks; }

cResource::~cResource() {
  if (g_hooks.unregisterResource) g_hooks.unregisterResource(this);
}

}  // namespace Engine
