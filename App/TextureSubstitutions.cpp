#include "TextureSubstitutions.h"

#include <memory>

namespace {
// Lives until the process ends.
std::unique_ptr<cTextureSubstitutions> g_substitutions;
}  // namespace

cTextureSubstitutions* getTextureSubstitutions() {
  if (!g_substitutions) g_substitutions = std::make_unique<cTextureSubstitutions>();
  return g_substitutions.get();
}
