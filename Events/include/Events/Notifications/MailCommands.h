// Mails the player can write from a message ("subscribe", "tellafriend",
// "support"): when a platform's mail composer reports one sent, the analytics
// event is reported and the matching offer completed.
#pragma once

// Mail types of onMailSent.
enum MailType : int { kMailSubscribe = 1, kMailTellAFriend = 2, kMailSupport = 3 };
// Result code of a sent mail; other results do nothing.
inline constexpr int kMailSent = 2;

// The composer sent the mail of that command (compared exactly); any other
// name, or null, does nothing. The second argument is the composer's and is
// not read.
void onMailCommandSent(const char* command, int composerResult);
// Result kMailSent only: reports "mail_subscribe", "mail_tellafriend" or
// "mail_support" and completes the event "subscribe" or "tellafriend" when it
// exists.
void onMailSent(int result, int mailType);
