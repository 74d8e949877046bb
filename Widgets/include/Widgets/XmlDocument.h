// XML documents taken from the resource manager and given back: the handle
// that holds one, the hand-back for a bare pointer, and the layout of a file
// that exists. Main thread only.
#pragma once

#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"

// Gives the caller's reference to a document from the resource manager back
// and sets the pointer to null; the document is deleted (and leaves the
// manager) when nobody else holds it. Call it instead of the document's own
// release, not after it. Null does nothing, so a second call is harmless.
void releaseXml(Engine::iXML*& document);
// A document taken from the resource manager held by a handle: the handle
// gives the reference back when it goes, as releaseXml does.
using XmlHandle = Engine::cResourceHandle<Engine::cXML>;
// Takes over the caller's reference to `document` (null: an empty handle).
XmlHandle adoptXml(Engine::iXML* document);
// The layout document of a file that exists, or null (also without a file or
// resource manager); a missing file is not even asked of the resource
// manager. The caller gives the document back with releaseXml, or holds it
// through adoptXml.
Engine::iXML* openLayout(const char* path);
