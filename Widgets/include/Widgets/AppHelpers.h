// Application helpers that the dialogs already need: the back-key flag and the
// hand-back of XML documents taken from the resource manager.
//
// The back key (Escape, or character 14) sets the flag; the first dialog
// updated in that frame takes it (takeBackRequest), and the application clears
// it at the end of every update, so one press answers at most one dialog.
#pragma once

namespace Engine {
class iXML;
}

// The application's character hook sets the flag for the back keys and clears
// it for any other character, so it tells about the last key of the frame.
void setBackRequested(bool requested);
bool isBackRequested();
// True once per request: answers the flag and clears it.
bool takeBackRequest();

// Gives the caller's reference to a document from the resource manager back
// and sets the pointer to null; the document is deleted (and leaves the
// manager) when nobody else holds it. Call it instead of the document's own
// release, not after it. Null does nothing, so a second call is harmless.
void releaseXml(Engine::iXML*& document);
