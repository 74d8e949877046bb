// The background music switch: which music plays behind the screens. Main
// thread only.
#pragma once

// Null stops the music and forgets the path; the path playing already
// changes nothing; "" only forgets the path (what plays goes on); any other
// path plays, looping.
void setBackgroundMusic(const char* path);
// Forgets the path without touching the sound manager (a fresh start: the
// next path plays). The application calls it at shut-down.
void resetBackgroundMusic();
