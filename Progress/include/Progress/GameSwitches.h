// Rules of the game that are switched off in this build.
#pragma once

// Whether loading a profile awards the honourable-defender prize: never.
bool shouldAwardHonorableDefender();
