// The application's side of the engine's start-up record: the init and
// shut-down hooks, and the callbacks that init registers with the engine's
// services (frame update and draw, pause, profile reload, characters).
//
// Every frame: onUpdate runs the resource updater (which then holds the
// whole frame, and is all onDraw draws), the particles, an open exit question (which then
// holds the whole frame), the pointer buttons, the dialogs and the current
// mode; onDraw draws the current mode (over the mode behind the shop or the
// options), the dialogs and the exit question.
#pragma once

#include <cstdint>

namespace App {

// Starts from a clean application state and registers the callbacks; the
// renderer, the progress bar and the splash come on the first frame.
bool onInit(void* userValue);
// Saves, unloads the current mode and deletes every object of the game.
bool onShutdown(void* userValue);
// Unloads the current mode and deletes every object of the game, saving
// nothing: what an error that ends the run leaves behind goes while the
// engine it was made with is still there (not with the program's globals,
// after the engine). Safe to call before onInit or twice.
void releaseGame();
void onUpdate(float elapsedSeconds);
// Draws the whole frame; the logic presents it afterwards.
void onDraw();
// Lost (true) or regained (false) focus: saves the progress, forgets the
// pointer buttons, pauses the battle.
void onPause(bool paused);
// The current profile was replaced: a new game state from it.
void onReloadProfile();
// The resource manager's reload-all: every resource is reloaded again, one
// per frame behind the loading progress bar, while the game stands still.
void onResourcesReload();
// Escape (27) or the back character (14) asks to go back; any other
// character typed later in the same frame cancels that.
void onChar(std::uint32_t character, void* userValue);

}  // namespace App
