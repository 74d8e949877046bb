// The application's side of the engine's start-up record: the init and
// shut-down hooks, the frame callbacks they register, and the window's close
// handler.
#pragma once

namespace App {

bool onInit(void* userValue);
bool onShutdown(void* userValue);
// Draws the whole frame; the logic presents it afterwards.
void onDraw();
void onTick(float elapsedSeconds);
void onPause(bool paused);
void onReloadProfile();
// The close box: asks to quit.
void showExitConfirmation();

}  // namespace App
