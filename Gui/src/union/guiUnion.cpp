/*
 * Groups child widgets under an own guiManager so that they are placed, shown, updated and drawn
 * as one. load reads the group's own geometry first and builds the children afterwards, because
 * addObject places each child against the group's size. m_childNames maps child ids to names and
 * also supplies the next free id. When m_allChildrenRelative is set, each layout pass hands the
 * group's screen position to the children as their origin.
 */
#include "Gui/union/guiUnion.h"

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/render/gfxDeveloperMode.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiManager.h"

namespace {

// Colour and channel of the union's box on the developer overlay.
constexpr std::uint32_t kOverlayColor = 0x3200C800u;
constexpr int kOverlayChannel = 3;

// getChildName returns a reference, so its empty answer must outlive the call.
const std::string kNoName;

}  // namespace

guiUnion::guiUnion(std::int32_t id)
    : guiObject(id),
      m_childManager(new guiManager()),
      m_screenSize{float(gfxRenderer::screenWidth()), float(gfxRenderer::screenHeight())} {}

guiUnion::~guiUnion() {
  if (m_enabled) m_childManager->notifyHide();
  m_childNames.clear();
  delete m_childManager;
}

// updateLayout stores the new size, so the layout is redone once per change. draw calls this
// before its visibility test, so a hidden union follows the screen too.
void guiUnion::followScreen() {
  if (float(gfxRenderer::screenWidth()) != m_screenSize[0] ||
      float(gfxRenderer::screenHeight()) != m_screenSize[1]) {
    updateLayout();
  }
}

void guiUnion::draw() {
  followScreen();
  if (!m_visible) return;

  // The box is tested against the whole screen whatever the relative flag.
  const int screenSize[2] = {gfxRenderer::screenWidth(), gfxRenderer::screenHeight()};
  const Engine::cVector2 screenCentre(float(screenSize[0]) * 0.5f, float(screenSize[1]) * 0.5f);
  int anchor = getAnchor();
  const Engine::cVector2& position = getPosition();
  float x = position.x;
  float y = position.y;
  resolveAnchor(&anchor, screenCentre, screenSize, &x, &y);
  const Engine::cVector2& origin = getOrigin();
  const Engine::cVector2 hotspot = getHotspot();
  // With a resolved position of (400, 300), no origin, a size of 200x100 and a hotspot of (100,
  // 50), the box runs from (300, 250) to (500, 350).
  const float left = x + origin.x - hotspot.x;
  const float top = y + origin.y - hotspot.y;
  const float right = left + float(m_size[0]);
  const float bottom = top + float(m_size[1]);
  const bool offScreen =
      left > float(screenSize[0]) || top > float(screenSize[1]) || right < 0.0f || bottom < 0.0f;
  // A box that only touches a screen edge still draws. Children are not tested one by one: those
  // reaching outside the box vanish with it.
  if (!offScreen) m_childManager->draw();

  if (gfxDeveloperMode* developer = gfxRenderer::getDeveloperMode())
    developer->drawRect(kOverlayChannel, computeScreenPosition(), m_size[0], m_size[1],
                        kOverlayColor, 0.0f, 0);
}

std::int32_t guiUnion::update(float elapsed) {
  if (!m_childManager || !m_visible || !m_enabled) return 0;
  return m_childManager->update(elapsed, nullptr);
}

void guiUnion::setOrigin(const Engine::cVector2& origin) {
  m_origin = origin;
  updateLayout();
}

void guiUnion::setPosition(const Engine::cVector2& position) {
  m_position = position;
  updateLayout();
}

void guiUnion::load(Engine::iXML* node) {
  if (!node) return;
  Engine::parseVector2W(m_position, node->getAttribute("position"));
  Engine::parseBoolW(m_allChildrenRelative, node->getAttribute("all_children_relative"));
  bool relative = isAnchorRelativeParent();
  setAnchorRelativeParent(
      Engine::parseBoolW(relative, node->getAttribute("anchor_relative_parent")));
  unsigned anchor = unsigned(getAnchor());
  setAnchor(std::int32_t(Engine::parseUIntW(anchor, node->getAttribute("anchor"))));
  bool autocenter = false;
  if (Engine::parseBoolW(autocenter, node->getAttribute("autocenter"))) {
    // Handled after position and anchor have been read, so that autocenter replaces both.
    setAnchor(4);
    setPosition(Engine::cVector2(0.0f, 0.0f));
  }
  Engine::cPoint size{m_size[0], m_size[1]};
  Engine::parsePointW(size, node->getAttribute("size"));
  m_size[0] = size.x;
  m_size[1] = size.y;
  // Whole-pixel halves serve as the default, so a width of 101 gives 50. The hotspot attribute is
  // parsed afterwards and can replace them.
  m_hotspot = Engine::cVector2(float(m_size[0] / 2), float(m_size[1] / 2));
  Engine::parseVector2W(m_hotspot, node->getAttribute("hotspot"));
  Engine::parseBoolW(m_visible, node->getAttribute("visible"));
  Engine::parseFloatW(m_depth, node->getAttribute("deep"));

  // A repeated load replaces all children. Clearing the names makes the ids start from 1 again, in
  // step with the new empty manager.
  guiManager* old = m_childManager;
  m_childManager = new guiManager();
  m_childNames.clear();
  delete old;

  // The node enumerates its children by element name, then document order;
  // that order decides the child ids.
  auto it = node->childrenBegin();
  const int count = node->getChildCount();
  for (int i = 0; i < count; ++i, ++it) {
    const std::string& typeName = it->first;
    Engine::iXML* child = it->second;
    std::string name = typeName;
    const auto& attributes = child->getAttributes();
    auto tag = attributes.find("tag");
    if (tag != attributes.end()) {
      name.clear();
      Engine::parseStringW(name, tag->second);
    }
    // createObject and addObject both ask getNextChildId, and no name is added in between, so the
    // widget is built with the id its name is filed under. A null widget uses up no id.
    guiObject* widget = createObject(child, typeName);
    if (widget) addObject(widget, name);
  }

  onLoaded();
  updateLayout();
}

void guiUnion::updateLayout() {
  // Stored first, because computeScreenPosition resolves the anchor against m_screenSize.
  m_screenSize[0] = float(gfxRenderer::screenWidth());
  m_screenSize[1] = float(gfxRenderer::screenHeight());
  if (m_allChildrenRelative && m_childManager) {
    m_childManager->setOriginAll(computeScreenPosition());
  }
}

Engine::cVector2 guiUnion::computeScreenPosition() {
  const Engine::cVector2& position = getPosition();
  float x = position.x;
  float y = position.y;
  // A union anchored to its parent uses its position as it stands; otherwise the anchor is
  // resolved against the stored screen size. Only local copies change, so repeated calls do not
  // drift.
  if (!isAnchorRelativeParent()) {
    int anchor = getAnchor();
    const int size[2] = {int(m_screenSize[0]), int(m_screenSize[1])};
    resolveAnchor(&anchor, Engine::cVector2(m_screenSize[0] * 0.5f, m_screenSize[1] * 0.5f), size,
                  &x, &y);
  }
  const Engine::cVector2& origin = getOrigin();
  const Engine::cVector2 hotspot = getHotspot();
  return Engine::cVector2(x + origin.x - hotspot.x, y + origin.y - hotspot.y);
}

void guiUnion::show(bool shown) {
  m_visible = shown;
  m_enabled = shown;
  if (m_childManager) {
    if (shown) {
      m_childManager->notifyShow();
    } else {
      m_childManager->notifyHide();
    }
  }
  updateLayout();
}

void guiUnion::setChildVisible(const std::string& name, bool visible) {
  // An unknown name reaches the manager as id 0.
  m_childManager->setVisible(getChildId(name), visible);
}

void guiUnion::setSize(float width, float height) {
  m_size[0] = std::int32_t(width);
  m_size[1] = std::int32_t(height);
  // Halves the unrounded values: a width of 101 gives 50.5 here, but 50 in load.
  m_hotspot = Engine::cVector2(width * 0.5f, height * 0.5f);
}

// Turns an anchored position into a plain one inside the parent. The result is stored with anchor
// 0 so that the old anchor is not applied to it again.
void guiUnion::placeChild(guiObject* child, const Engine::cVector2& centre,
                          const std::int32_t* size) {
  if (!child->isAnchorRelativeParent()) return;
  Engine::cVector2 position = child->getPosition();
  int anchor = child->getAnchor();
  const int parentSize[2] = {size[0], size[1]};
  resolveAnchor(&anchor, centre, parentSize, &position.x, &position.y);
  child->setAnchor(0);
  child->setPosition(position);
}

guiObject* guiUnion::createObject(Engine::iXML* node, const std::string& typeName) {
  return createUnionWidget(getNextChildId(), node, typeName);
}

void guiUnion::addObject(guiObject* object, const std::string& name) {
  if (!object) return;
  m_childManager->addObject(object);
  // Must come before placeChild, which reads this flag and leaves the child alone when it is off.
  object->setAnchorRelativeParent(m_allChildrenRelative);
  // The id comes from the name table, not from the object. An object made elsewhere must therefore
  // carry the id getNextChildId gives just before it is added, or name lookups ask the manager for
  // the wrong one.
  const std::int32_t id = getNextChildId();
  m_childNames[id] = name;
  const Engine::cVector2 centre(float(m_size[0] / 2), float(m_size[1] / 2));
  placeChild(object, centre, m_size);
}

guiObject* guiUnion::detachObject(const std::int32_t& id) {
  // An id without a name entry is not a child added through addObject.
  if (m_childNames.erase(id) == 0) return nullptr;
  return m_childManager->removeObject(id);
}

// One above the highest id in use: 1, 2 and 5 give 6. Once 5 is detached the answer is 3, so ids
// can come back.
std::int32_t guiUnion::getNextChildId() const {
  return m_childNames.empty() ? 1 : m_childNames.rbegin()->first + 1;
}

// Ids start at 1, which leaves 0 free to mean not found. If several children share a name, the
// first match in id order wins.
std::int32_t guiUnion::getChildId(const std::string& name) const {
  for (const auto& [id, childName] : m_childNames) {
    if (childName == name) return id;
  }
  return 0;
}

guiObject* guiUnion::getChild(const std::string& name) const {
  if (!m_childManager) return nullptr;
  const std::int32_t id = getChildId(name);
  return id == 0 ? nullptr : m_childManager->getObject(id);
}

const std::string& guiUnion::getChildName(std::int32_t id) const {
  auto it = m_childNames.find(id);
  return it == m_childNames.end() ? kNoName : it->second;
}

bool guiUnion::hasChild(const std::string& name) const { return getChildId(name) != 0; }

void guiUnion::addChildActionListener(const std::string& name, const std::string& type,
                                      guiActionListener listener, guiListenerData data) {
  if (!m_childManager) return;
  const std::int32_t id = getChildId(name);
  if (id == 0) return;
  if (guiObject* child = m_childManager->getObject(id)) {
    child->addActionListener(type, listener, data);
  }
}
