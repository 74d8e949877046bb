// The pointer routing in update() visits widgets from the top (largest depth)
// down. Button 0's state is read once per update; while it is held, the widget
// that took the press keeps the pointer (only it is hit-tested), and a change
// of the button's state is passed to the hovered widget as setPressed. A widget
// counts a click itself (press and release on it); the manager only returns
// that widget's id.
//
// Every walk runs over a snapshot of the list. Widgets removed during a walk
// are skipped; widgets deleted during it are freed when the outermost walk
// ends, so a listener may delete the very widget that calls it.
#include "Gui/widgets/guiManager.h"

#include <algorithm>

#include "Gui/input/PointerButtons.h"

namespace {
// Depth given to the n-th widget added with depth 0.
constexpr float kZeroDepthStep = 0.00001f;

// Every manager alive, oldest first. Made with the first manager and freed
// with the last: a plain pointer has no destructor of its own, so a manager
// that a global owner deletes while the program exits (after an error that
// ended the run) still finds the list, whatever order the globals go in.
std::vector<guiManager*>* g_liveManagers = nullptr;
}  // namespace

guiManager::guiManager() : m_alive(std::make_shared<bool>(true)) {
  if (!g_liveManagers) g_liveManagers = new std::vector<guiManager*>();
  g_liveManagers->push_back(this);
}

guiManager::~guiManager() {
  *m_alive = false;
  g_liveManagers->erase(std::find(g_liveManagers->begin(), g_liveManagers->end(), this));
  if (g_liveManagers->empty()) {
    delete g_liveManagers;
    g_liveManagers = nullptr;
  }
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) delete *it;
  m_objects.clear();
  for (guiObject* object : m_pendingDelete) delete object;
  m_pendingDelete.clear();
}

std::vector<guiManager*> guiManager::getLiveManagers() {
  return g_liveManagers ? *g_liveManagers : std::vector<guiManager*>();
}

bool guiManager::contains(const guiObject* object) const {
  return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

void guiManager::sortByDepth() {
  // Stable: widgets of equal depth stay in the order they were added, so the
  // later one is drawn above and gets the pointer first.
  std::stable_sort(m_objects.begin(), m_objects.end(),
                   [](const guiObject* a, const guiObject* b) { return a->m_depth < b->m_depth; });
}

void guiManager::beginWalk() { ++m_walkDepth; }

void guiManager::endWalk() {
  if (--m_walkDepth > 0) return;
  std::vector<guiObject*> pending;
  pending.swap(m_pendingDelete);
  for (guiObject* object : pending) delete object;
}

void guiManager::dispose(guiObject* object) {
  if (!object) return;
  if (m_walkDepth > 0) {
    m_pendingDelete.push_back(object);
  } else {
    delete object;
  }
}

template <typename F>
void guiManager::walk(F&& visit) {
  const std::vector<guiObject*> snapshot = m_objects;
  const std::shared_ptr<bool> alive = m_alive;
  beginWalk();
  for (guiObject* object : snapshot) {
    if (!contains(object)) continue;
    visit(object);
    if (!*alive) return;
  }
  endWalk();
}

void guiManager::addObject(guiObject* object) {
  if (!object) return;
  m_objects.push_back(object);
  if (object->m_depth == 0.0f) {
    ++m_zeroDepthCount;
    object->m_depth = static_cast<float>(m_zeroDepthCount) * kZeroDepthStep;
  }
  sortByDepth();
}

void guiManager::clear() {
  std::vector<guiObject*> objects;
  objects.swap(m_objects);
  m_pointerDown = false;
  m_hoveredObject = nullptr;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) dispose(*it);
}

void guiManager::deleteObject(std::int32_t id) { dispose(removeObject(id)); }

void guiManager::deleteObject(guiObject* object) {
  auto it = std::find(m_objects.begin(), m_objects.end(), object);
  if (it == m_objects.end()) return;
  m_objects.erase(it);
  if (m_hoveredObject == object) m_hoveredObject = nullptr;
  dispose(object);
}

guiObject* guiManager::removeObject(std::int32_t id) {
  auto it = std::find_if(m_objects.begin(), m_objects.end(),
                         [id](const guiObject* o) { return o->m_id == id; });
  if (it == m_objects.end()) return nullptr;
  guiObject* object = *it;
  m_objects.erase(it);
  if (m_hoveredObject == object) m_hoveredObject = nullptr;
  return object;
}

guiObject* guiManager::getObject(std::int32_t id) {
  for (guiObject* object : m_objects) {
    if (object->m_id == id) return object;
  }
  return nullptr;
}

void guiManager::setEnabled(std::int32_t id, bool enabled) {
  if (guiObject* object = getObject(id)) object->m_enabled = enabled;
}

void guiManager::setVisible(std::int32_t id, bool visible) {
  guiObject* object = getObject(id);
  if (!object) return;
  object->m_visible = visible;
  if (!visible && object == m_hoveredObject) {
    m_hoveredObject = nullptr;
    object->setHovered(false);
  }
}

void guiManager::setObjectPosition(std::int32_t id, const Engine::cVector2& position) {
  if (guiObject* object = getObject(id)) object->setPosition(position);
}

void guiManager::notifyShow() {
  walk([](guiObject* o) { o->onShow(); });
}

void guiManager::notifyHide() {
  m_pointerDown = false;
  m_hoveredObject = nullptr;
  walk([](guiObject* o) { o->onHide(); });
}

void guiManager::clearAll() {
  m_pointerDown = false;
  m_hoveredObject = nullptr;
  walk([](guiObject* o) { o->clear(); });
}

void guiManager::refreshResourcesAll() {
  walk([](guiObject* o) { o->refreshResources(); });
}

void guiManager::setColorAll(std::uint32_t argb) {
  walk([argb](guiObject* o) { o->setColor(argb); });
}

void guiManager::setOriginAll(const Engine::cVector2& origin) {
  const Engine::cVector2 copy = origin;
  walk([&copy](guiObject* o) { o->setOrigin(copy); });
}

void guiManager::setClipRect(const cRect* rect) {
  if (!rect) {
    m_clipEnabled = false;
    return;
  }
  m_clipRect.left = rect->left;
  m_clipRect.top = rect->top;
  m_clipRect.right = rect->right;
  m_clipRect.bottom = rect->bottom;
  m_clipRect.isEmpty = rect->isEmpty;
  m_clipEnabled = true;
}

void guiManager::draw() {
  walk([](guiObject* o) {
    if (o->m_visible) o->draw();
  });
}

std::int32_t guiManager::update(float elapsed, bool* overObject) {
  Engine::cVector2 position(0.0f, 0.0f);
  const bool down = isPointerButtonDown(0, &position);
  if (down) m_pointer = position;
  std::int32_t clicked = 0;

  const std::vector<guiObject*> snapshot = m_objects;
  const std::shared_ptr<bool> alive = m_alive;
  beginWalk();
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    guiObject* object = *it;
    if (!contains(object)) continue;
    object->update(elapsed);
    if (!*alive) return clicked;
    // The widget's update may have taken it out of the list.
    if (!contains(object)) continue;
    if (m_clipEnabled && !m_clipRect.containsPoint(m_pointer)) continue;
    if (!object->m_visible) continue;
    if (m_hoveredObject && m_hoveredObject != object) {
      object->setHovered(false);
      if (!*alive) return clicked;
      continue;
    }
    if (!object->hitTest(m_pointer)) {
      object->setHovered(false);
      if (!*alive) return clicked;
      continue;
    }
    m_hoveredObject = object;
    markPointerButtonHandled(0);
    if (!object->m_enabled) continue;
    object->setHovered(true);
    if (!*alive) return clicked;
    if (down && contains(object)) {
      object->onDrag(m_pointer);
      if (!*alive) return clicked;
    }
    if (down != m_pointerDown && clicked == 0 && contains(object)) {
      const std::int32_t id = object->m_id;
      if (object->setPressed(down)) clicked = id;
      if (!*alive) return clicked;
    }
  }
  if (overObject) *overObject = m_hoveredObject != nullptr;
  if (!down && m_hoveredObject) {
    guiObject* hovered = m_hoveredObject;
    m_hoveredObject = nullptr;
    hovered->setHovered(false);
    if (!*alive) return clicked;
  }
  m_pointerDown = down;
  endWalk();
  return clicked;
}
