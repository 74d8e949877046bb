// The back key (Escape, or character 14) as one flag per frame. Main thread
// only.
//
// The application's character hook sets the flag for the back keys and
// clears it for any other character, so it tells about the last key of the
// frame. The first dialog updated in that frame takes it (takeBackRequest),
// and the application clears it at the end of every update, so one press
// answers at most one dialog.
#pragma once

void setBackRequested(bool requested);
bool isBackRequested();
// True once per request: answers the flag and clears it.
bool takeBackRequest();
