/*
 * Passes on the engine's own substitution table and keeps none here.
 */
#include "App/TextureSubstitutions.h"

#include "Engine/TextureSubstitutionTable.h"

cTextureSubstitutions* getTextureSubstitutions() { return Engine::getTextureSubstitutionTable(); }
