// The view registry: the global sets through which the frame tick reaches the
// views. The update and absolute-update sets are walked once per tick in
// address order; while a pass walks its set, additions and removals wait in
// pending sets and are applied when the pass ends, so a view removed during a
// pass is not called for the rest of it and a view added is first called in
// the next tick. The fading set holds the root views whose fade runs; the draw
// set holds the visible controls ordered by depth (then address).
#pragma once

#include "logic/ViewPasses.h"

namespace Engine {

class cView;
class cControl;

void addToUpdatePass(cView* view);
void removeFromUpdatePass(cView* view);
void addToAbsoluteUpdatePass(cView* view);
void removeFromAbsoluteUpdatePass(cView* view);
void beginUpdatePass();
void endUpdatePass();
void beginAbsoluteUpdatePass();
void endAbsoluteUpdatePass();

// Walks the set, calling `absoluteUpdate` / `update` on every view not removed
// during the walk.
void runAbsoluteUpdatePass();
void runUpdatePass();

void addToFadingSet(cView* view);
void removeFromFadingSet(cView* view);
bool anyViewFading();
// stepFade on every fading view, then drops the views whose fade ended.
void runFadeStep();

// A control's depth must not change while it is in the draw set: take it out,
// change the depth, put it back.
void addToDrawSet(cControl* control);
void removeFromDrawSet(cControl* control);
bool isInDrawSet(const cControl* control);
// Calls `draw` on every effectively visible control in draw order, then drops
// the ones that were not visible from the set.
void drawPass(ControlDrawFn draw);

// Membership, for tests and diagnostics.
bool isInUpdatePass(const cView* view);
bool isInAbsoluteUpdatePass(const cView* view);
bool isFading(const cView* view);

// Installs the registry and the scavenger into the frame tick's hooks.
void installViewPasses();
// Empties every set (the program's end, test fixtures). Views in them are not
// deleted.
void clearViewRegistry();

}  // namespace Engine
