// Pointer-button queries shared by widgets, dialogs and screens: the button's
// state through the input service, per-frame "toggled" edges for tracked
// buttons, and a per-frame "handled" mark so that a press taken by a widget is
// ignored by the pointer handling outside it.
//
// The application calls beginPointerButtonsFrame() once at the start of every
// update; it clears the handled marks and refreshes the tracked buttons.
#pragma once

namespace Engine {
struct cVector2;
}

// False while input is switched off; otherwise button's state, the position
// (may be null) in logical pixels. Starts tracking the button (toggled true).
bool isPointerButtonDown(unsigned button, Engine::cVector2* position = nullptr);
// isPointerButtonDown, and nothing marked the button handled in this frame.
bool isPointerButtonDownUnhandled(unsigned button, Engine::cVector2* position = nullptr);
// A press or release since the previous frame. An untracked button starts
// being tracked and answers false.
bool hasPointerButtonToggled(unsigned button);
// Buttons 9 and above share one mark.
void markPointerButtonHandled(unsigned button);
bool isPointerButtonHandled(unsigned button);

// Start of every frame: clears all handled marks, then, while input is on,
// refreshes every tracked button's state and toggled flag.
void beginPointerButtonsFrame();
// Forgets every tracked button (the application pauses).
void forgetPointerButtons();

void setInputEnabled(bool enabled);
bool isInputEnabled();

// Largest squared distance, in pixels, between press and release for which a
// release still counts as a tap.
float getFlickTapThreshold();
