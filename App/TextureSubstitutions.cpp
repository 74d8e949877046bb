/*
 * Passes on the engine's table pointer; nothing is created here.
 */
#include "TextureSubstitutions.h"

#include "resource/TextureSubstitutionTable.h"

cTextureSubstitutions* getTextureSubstitutions() { return Engine::getTextureSubstitutionTable(); }
