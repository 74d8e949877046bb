// The battle's tutorial lessons, made by the tutorial manager through the
// makers registered here. The application registers them once at start-up
// (tests do it themselves); clearTutorialStepMakers undoes it.
#pragma once

void registerBattleTutorials();
