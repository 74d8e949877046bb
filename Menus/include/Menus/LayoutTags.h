// Names the children of a composite after their layout file and element, so
// that tools and tests can find a screen's widgets the way they find a
// dialog's (guiObject::m_layoutFile, m_layoutElement).
#pragma once

class guiUnion;

void tagUnionChildren(guiUnion& owner, const char* layoutFile);
