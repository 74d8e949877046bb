// The screen fade (cFadeEffect): one black overlay over everything the
// current mode draws, whose opacity runs up to a maximum (fade-out, the screen
// darkens) or back down (fade-in, the screen clears). There is one fade in the
// game; its state lives here and is reached through these free operations.
//
// Progress runs from 0 (uncovered) to 1 (covered) and is never clamped: past
// either end the fade is finished. A fade-out eases along a sine, a fade-in
// along one minus a cosine; the curve follows the direction of the running
// fade alone. The overlay picture comes from "common/fadeeffect.xml" (its
// "sprite" element); without that file the timing runs as usual and nothing
// is drawn. Main thread only.
#pragma once

// Durations in seconds. A duration of 0 or less ends the fade at once.
void startScreenFadeIn(float seconds);
void startScreenFadeOut(float seconds, float maxAlpha);
void updateScreenFade(float elapsed);
// True once a fade has run past its end (not before the first fade).
bool isScreenFadeFinished();
bool isScreenFadeVisible();
void drawScreenFade();
// Deletes the overlay and goes back to the idle state of a fresh start. The
// application calls it at shut-down, before the resource manager goes.
void releaseScreenFade();

// The overlay's opacity for the current state (0 when nothing is drawn).
float getScreenFadeAlpha();
