// Where the menus meet the game's events: the pop-up notifications of a gift
// and the progress of achievements. Everything here does nothing while the
// game has no notification queue.
#pragma once

// Queues the pop-up of a received gift: id 33 coins, 32 stars, with the amount.
void queueGiftNotification(int id, int amount);
// Raises an achievement's progress (never lowers it); 100 completes it.
void raiseAchievementProgress(int achievementId, float percent);
// Whether the game keeps events and notifications at all (the achievements
// list needs them).
bool hasGameEvents();
