/*
 * Notes on a union's named children which layout file and element they came from: child "get"
 * under prefix "a" is recorded as "a/get".
 */
#include "Menus/LayoutTags.h"

#include "Gui/union/guiUnion.h"
#include "Gui/widgets/guiManager.h"

void tagUnionChildren(guiUnion& owner, const char* layoutFile, const std::string& prefix) {
  guiManager* children = owner.getChildManager();
  if (!children) return;
  for (const auto& [id, name] : owner.getChildNames()) {
    if (guiObject* child = children->getObject(id)) {
      child->m_layoutFile = layoutFile;
      child->m_layoutElement = prefix.empty() ? name : prefix + "/" + name;
    }
  }
}
