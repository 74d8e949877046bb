// Start-up timestamps. main() marks the moment the process started; the
// first frame the main menu draws writes the lines to the "startup" log (in
// the user's application-data folder, written anew by each run): when the
// process started, when the first frame was drawn and when the main menu
// showed, each as a time of day to the millisecond, the last two with the
// milliseconds since the start. The
// same lines go to the debug log. A run that never marked its start (the
// game inside a test) counts from its init hook.
#pragma once

namespace App {

// The first thing main() does.
void markProcessStart();
// Called by the init hook: marks the start when main() did not, and arms
// the main menu's line for this run.
void beginStartupLog();
// Called after every frame drawn; the first one of a run is kept.
void noteFrameDrawn();
// Called after every frame the main menu draws; writes the lines once a run.
void noteMainMenuFrame();

}  // namespace App
