// The application's one texture substitution table, used by the layout
// loaders; built from "textures.xml" on first use and kept for the run.
#pragma once

#include "resource/cTextureSubstitutions.h"

cTextureSubstitutions* getTextureSubstitutions();
