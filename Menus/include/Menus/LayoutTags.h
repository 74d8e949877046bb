// Names the children of a composite after their layout file and element, so
// that tools and tests can find a screen's widgets the way they find a
// dialog's (guiObject::m_layoutFile, m_layoutElement).
#pragma once

#include <string>

class guiUnion;

// With a prefix, each element name is written "<prefix>/<name>" (the items of
// a list that share one layout).
void tagUnionChildren(guiUnion& owner, const char* layoutFile, const std::string& prefix = "");
