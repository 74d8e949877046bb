// The process-wide texture substitution table that layout readers use (the
// sprite loader, fonts). Built from "textures.xml" on first use, so the file
// and resource managers should exist by then; never null afterwards.
// resetTextureSubstitutionTable drops it, and the next use builds it again
// (tests, and a restart of the resource services).
#pragma once

#include "Engine/cTextureSubstitutions.h"

namespace Engine {

cTextureSubstitutions* getTextureSubstitutionTable();
void resetTextureSubstitutionTable();

}  // namespace Engine
