// Application helpers that every game folder may call: the back-key flag, the
// handle for XML documents taken from the resource manager, the background
// music, localised texts from layouts, the payments group and a few fixed
// switches. Main thread only.
//
// The back key (Escape, or character 14) sets the flag; the first dialog
// updated in that frame takes it (takeBackRequest), and the application clears
// it at the end of every update, so one press answers at most one dialog.
#pragma once

#include <string>

#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"

class cDialog;

// The application's character hook sets the flag for the back keys and clears
// it for any other character, so it tells about the last key of the frame.
void setBackRequested(bool requested);
bool isBackRequested();
// True once per request: answers the flag and clears it.
bool takeBackRequest();

// A document taken from the resource manager held by a handle: the handle
// gives the caller's reference back when it goes, and the document is deleted
// (and leaves the manager) when nobody else took it.
using XmlHandle = Engine::cResourceHandle<Engine::cXML>;
// Takes over the caller's reference to `document` (null: an empty handle).
XmlHandle adoptXml(Engine::iXML* document);
// The layout document of a file that exists, or null (also without a file or
// resource manager); a missing file is not even asked of the resource
// manager. The caller holds the document through adoptXml.
Engine::iXML* openLayout(const char* path);

// The background music. Null stops the music and forgets the path; the path
// playing already changes nothing; "" only forgets the path (what plays goes
// on); any other path plays, looping.
void setBackgroundMusic(const char* path);

// The game's version as the options screen shows it.
void getGameVersion(std::string& out);
// A world entry's "path" attribute (its own document); empty for null.
std::string getWorldPath(Engine::iXML* worldNode);

// Whether progress summaries are handed to the backup (on by default).
void setBackupsEnabled(bool enabled);
bool areBackupsEnabled();

// The compensation notice and the honourable-defender award are switched
// off in this game: both answer false.
bool isSorryDialogEnabled();
bool shouldAwardHonorableDefender();
// Shows the compensation notice ("common/sorrydlg.xml") in a new dialog that
// replaces the one shown before; the main menu answers it. Only called while
// the notice is switched on, so never in this game.
void showSorryDialog();
cDialog* getSorryDialog();

// A supply's message. No screen of this game makes the supply message
// dialog, so nothing is shown.
void showSupplyMessage(const std::string& text);

// The bank's payments group: the settings' "payments"/"group", which is set
// to "B" when the settings have none. Read once; later calls answer the
// first answer.
const std::string& getPaymentsGroup();

// The "string" attribute of the element of that name in the layout file,
// translated; empty (and a debug-log line) when the file or the element is
// missing.
std::wstring loadLocalizedText(const std::string& elementName, const std::string& file);

// Back to a fresh start: no music path, no cached payments group, backups on,
// no back request. The application calls it at shut-down.
void resetAppHelpers();
