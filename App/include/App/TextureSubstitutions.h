// The application's view of the engine's one texture substitution table
// (Engine::getTextureSubstitutionTable), which the layout loaders share.
#pragma once

#include "Engine/cTextureSubstitutions.h"

cTextureSubstitutions* getTextureSubstitutions();
