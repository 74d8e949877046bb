// The social answers' reach into the events: the "with friends" achievement
// and the event a group "like" completes. Each call does nothing while its
// object (the game state's notifications, the events manager) is missing.
#pragma once

namespace socialevents {

// Completes the achievement through the game state's notifications, which
// save the game when it completes.
void completeAchievement(int achievement);
// Completes the event registered under that unique name, when there is one.
void completeEvent(const char* uniqueName);

}  // namespace socialevents
