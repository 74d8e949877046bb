/*
 * Builds the widget that a type name stands for, handing it the id and the XML node it reads its
 * settings from. cGuiFactoryForUnion wraps the free function as the default factory of
 * configurable unions, so composites can be nested to the depth of the XML.
 */
#include "Gui/union/cGuiFactoryForUnion.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/iXML.h"
#include "Gui/panels/guiTiledImage.h"
#include "Gui/scroll/guiList.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/union/cParticleEffect.h"
#include "Gui/union/guiImageBackground.h"
#include "Gui/union/guiUnion.h"
#include "Gui/union/guiWidgetTypes.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiText.h"

// The caller receives a new object, or null for a missing node, an empty name or an unknown type.
guiObject* createUnionWidget(std::int32_t id, Engine::iXML* node, const std::string& typeName) {
  if (!node || typeName.empty()) return nullptr;
  if (typeName == kWidgetImage) return new guiImage(id, node);
  if (typeName == kWidgetImageBackground) return new guiImageBackground(id, node);
  if (typeName == kWidgetTiledImage) return new guiTiledImage(id, node);
  if (typeName == kWidgetButton) return new guiButton(id, node);
  if (typeName == kWidgetButtonEx) return new guiButtonEx(id, node);
  if (typeName == kWidgetText) return new guiText(id, node);
  if (typeName == kWidgetUnion) {
    // Unions take only an id when constructed; their children come from the separate load call.
    auto* widget = new guiUnion(id);
    widget->load(node);
    return widget;
  }
  if (typeName == kWidgetConfigurableUnion) {
    // With null for both, the composite has no command handler and makes its own default factory.
    auto* widget = new cConfigurableGuiUnion(id, nullptr, nullptr);
    widget->load(node);
    return widget;
  }
  if (typeName == kWidgetList) return new guiList(id, node);
  if (typeName == kWidgetTextUrgent) return new guiTextUrgent(id, node);
  if (typeName == kWidgetParticleEffect) {
    const Engine::cVector2 noOffset(0.0f, 0.0f);
    return new cParticleEffect(id, node, &noOffset, false);
  }
  return nullptr;
}

guiObject* cGuiFactoryForUnion::createWidget(std::int32_t id, Engine::iXML* node,
                                             const std::string& typeName) {
  return createUnionWidget(id, node, typeName);
}
