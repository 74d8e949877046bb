/*
 * Keeps one process-wide substitution table, built on first request; a reset destroys it and so
 * ends pointers handed out earlier.
 */
#include "Engine/TextureSubstitutionTable.h"

#include <memory>

namespace Engine {

namespace {
std::unique_ptr<cTextureSubstitutions> g_table;
}  // namespace

cTextureSubstitutions* getTextureSubstitutionTable() {
  if (!g_table) g_table = std::make_unique<cTextureSubstitutions>();
  return g_table.get();
}

void resetTextureSubstitutionTable() { g_table.reset(); }

}  // namespace Engine
