/*
 * Follows up a sent mail: the command is mapped to a mail type, which is reported as a simple
 * event and, for two of the three types, completes the offer registered under the command's name.
 */
#include "Events/Notifications/MailCommands.h"

#include <cstring>

#include "Engine/iReportSystem.h"
#include "Events/CommandNames.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"

void onMailCommandSent(const char* command, int) {
  if (!command) return;
  if (std::strcmp(command, commands::kTellAFriend) == 0)
    onMailSent(kMailSent, kMailTellAFriend);
  else if (std::strcmp(command, commands::kSubscribe) == 0)
    onMailSent(kMailSent, kMailSubscribe);
  else if (std::strcmp(command, commands::kSupport) == 0)
    onMailSent(kMailSent, kMailSupport);
}

void onMailSent(int result, int mailType) {
  if (result != kMailSent) return;
  const char* report = nullptr;
  const char* offer = nullptr;
  switch (mailType) {
    case kMailSubscribe:
      report = "mail_subscribe";
      offer = commands::kSubscribe;
      break;
    case kMailTellAFriend:
      report = "mail_tellafriend";
      offer = commands::kTellAFriend;
      break;
    case kMailSupport:
      // A support mail has no offer behind it, so offer stays null and the work ends after the
      // report.
      report = "mail_support";
      break;
    default:
      return;
  }
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportSimpleEvent(report);
  if (!offer) return;
  // An offer that is not registered is skipped; the report has gone out by then.
  if (cEventManager* events = getEventManager())
    if (cEventInfo* event = events->findEvent(offer)) event->complete();
}
