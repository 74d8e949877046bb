// XML documents taken from the resource manager: the handle that holds one
// and gives it back, and the layout of a file that exists. Main thread only.
#pragma once

#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"

// A document taken from the resource manager held by a handle: the handle
// gives the caller's reference back when it goes, and the document is deleted
// (and leaves the manager) when nobody else took it.
using XmlHandle = Engine::cResourceHandle<Engine::cXML>;
// Takes over the caller's reference to `document` (null: an empty handle).
XmlHandle adoptXml(Engine::iXML* document);
// The layout document of a file that exists, or null (also without a file or
// resource manager); a missing file is not even asked of the resource
// manager. The caller holds it through adoptXml.
Engine::iXML* openLayout(const char* path);
