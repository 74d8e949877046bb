// Visual choice: disabled (when the button is disabled and has a disabled
// sprite), else pressed (while hovered and pressed), else out. The manager
// writes m_enabled directly, so a change shows at the next setHovered or
// setPressed, which the manager makes every frame.
#include "Gui/widgets/guiButton.h"

#include <utility>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cSoundResource.h"
#include "Engine/iResourceManager.h"
#include "Engine/iSoundManager.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiText.h"

namespace {
// getPosition returns a reference, so a button without sprites needs a lasting object to refer to.
const Engine::cVector2 kNoPosition(0.0f, 0.0f);
// The glow colour every button starts with (light green).
constexpr float kGlowR = 0.5f, kGlowG = 0.9f, kGlowB = 0.5f;
// Pressed sprites of a button read from a named child sit this much lower.
const Engine::cVector2 kChildPressedOffset(0.0f, 2.0f);
}  // namespace

guiButton::guiButton(std::int32_t id, const Engine::cVector2& pressedOffset)
    : guiObject(id),
      m_pressedOffset(pressedOffset),
      m_glow(new cGlow(kGlowR, kGlowG, kGlowB)),
      m_alive(std::make_shared<bool>(true)) {}

// While this constructor runs, load reaches guiButton's own methods even if the object is of a
// derived class; guiButtonEx loads again for that reason.
guiButton::guiButton(std::int32_t id, Engine::iXML* node)
    : guiButton(id, Engine::cVector2(0.0f, 0.0f)) {
  if (node) load(node);
}

guiButton::guiButton(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiButton(id, kChildPressedOffset) {
  Engine::iXML* child = nullptr;
  if (parent && childName && parent->getChild(childName, child)) {
    load(child);
  } else {
    Engine::debugPrint("(WW:guiButton::guiButton) xml == nullptr");
    setState(0);
  }
}

// The alive flag drops first, so that a fire whose listener deleted the button sees it on return.
guiButton::~guiButton() {
  *m_alive = false;
  // Has to run before m_emitter is deleted, because clear restarts the emitter.
  guiButton::clear();
  deleteCaptions();
  m_clickSound.reset();
  delete m_glow;
  delete m_emitter;
}

void guiButton::deleteCaptions() {
  for (guiText* caption : m_captions) delete caption;
  m_captions.clear();
}

guiButton::ListenerMap* guiButton::listenersOf(const std::string& type) {
  if (type == kActionRelease) return &m_releaseListeners;
  if (type == kActionPress) return &m_pressListeners;
  if (type == kActionUnhover) return &m_unhoverListeners;
  return nullptr;
}

void guiButton::addActionListener(const std::string& type, guiActionListener listener,
                                  guiListenerData data) {
  ListenerMap* map = listenersOf(type);
  if (!map || !listener) return;
  map->emplace(listener, data);
}

void guiButton::removeActionListener(const std::string& type, guiActionListener listener) {
  if (ListenerMap* map = listenersOf(type)) map->erase(listener);
}

// Listeners are called with the button alone and can fetch the data they were registered with
// here. A result of 0 means either stored zero or no such listener.
guiListenerData guiButton::getData(const std::string& type, guiActionListener listener) {
  ListenerMap* map = listenersOf(type);
  if (!map) return 0;
  auto it = map->find(listener);
  return it == map->end() ? 0 : it->second;
}

// Returns false when a listener deleted the button; the caller must then leave without touching a
// member. True also covers an unknown type or an empty map.
bool guiButton::fire(const std::string& type) {
  ListenerMap* map = listenersOf(type);
  if (!map || map->empty()) return true;
  // Listeners may add or remove entries while they run, so the loop walks a copy of the keys. One
  // added during the round waits for the next.
  std::vector<guiActionListener> snapshot;
  snapshot.reserve(map->size());
  for (const auto& entry : *map) snapshot.push_back(entry.first);
  // The local copy keeps the flag readable after the button and its own m_alive are gone.
  const std::shared_ptr<bool> alive = m_alive;
  for (guiActionListener listener : snapshot) {
    // A listener removed by an earlier one in this round is not called.
    if (map->find(listener) == map->end()) continue;
    listener(this);
    if (!*alive) return false;
  }
  return true;
}

void guiButton::load(Engine::iXML* node) {
  if (!node) return;
  Engine::parseFloatW(m_depth, node->getAttribute("deep"));

  unsigned selected = 0;
  Engine::iXML* button = nullptr;
  if (node->getChild("button", button)) {
    // Read before the state sets, since loadStateSet shifts the substitute pressed sprite by it.
    Engine::parseVector2W(m_pressedOffset, button->getAttribute("pressed_offset"));
    loadStateSet(button);
    Engine::XmlNodeList groups;
    button->countChildrenByName("group", groups);
    for (Engine::iXML* group : groups) loadStateSet(group);
    Engine::parseUIntW(selected, button->getAttribute("state"));
  }
  // Runs after the button node and its groups are stored, because setState looks the id up in
  // m_groups. Without a button child the id is 0.
  setState(static_cast<std::int32_t>(selected));

  deleteCaptions();
  Engine::iXML* caption = nullptr;
  if (node->getChild("caption", caption)) {
    // The caption node is itself the first text and its children follow. With two children,
    // setCaptionText takes the indices 0, 1 and 2.
    m_captions.push_back(new guiText(0, caption));
    const int count = caption->getChildCount();
    for (int i = 0; i < count; ++i) {
      Engine::iXML* child = nullptr;
      if (caption->getChildAt(i, child, nullptr) && child)
        m_captions.push_back(new guiText(0, child));
    }
  }

  Engine::iXML* sounds = nullptr;
  if (node->getChild("sounds", sounds) && Engine::iResourceManager::getInstance()) {
    std::string name;
    Engine::parseStringW(name, sounds->getAttribute("click"));
    if (!name.empty()) {
      m_clickSound.adopt(Engine::iResourceManager::getInstance()->getSound(name));
    }
  }

  Engine::iXML* particle = nullptr;
  if (node->getChild("particle", particle)) {
    std::string name;
    Engine::parseStringW(name, particle->getAttribute("name"));
    Engine::parseVector2W(m_particleDelta, particle->getAttribute("delta"));
    cEmitter* emitter = nullptr;
    if (cExplodingManager* manager = getExplodingManager()) {
      emitter = manager->createExternalEmitter(name.c_str(), nullptr, false);
    }
    // If no emitter could be made, the old one is deleted as well and the button goes without
    // particles.
    if (emitter != m_emitter) {
      delete m_emitter;
      m_emitter = emitter;
    }
    if (m_emitter) {
      // anchoredVisualPosition dereferences m_current, which is null when no picture was loaded.
      if (m_current) {
        m_emitter->setTranslation(anchoredVisualPosition() + m_particleDelta);
      } else {
        Engine::debugPrint("(WW:guiButton::load) No 'out' section available.");
      }
    }
  }

  // Reads the anchor of the first sprite available and writes it to all sprites of all groups, so
  // that the picture does not jump between states. The next line does the same for the relative
  // flag.
  setAnchor(getAnchor());
  setAnchorRelativeParent(isAnchorRelativeParent());
}

void guiButton::loadStateSet(Engine::iXML* node) {
  if (!node) return;
  StateSet set;
  Engine::iXML* out = nullptr;
  const bool hasOut = node->getChild("out", out);
  if (hasOut) set.out = std::make_shared<gfxSprite>(out);
  Engine::iXML* pressed = nullptr;
  if (node->getChild("pressed", pressed)) {
    set.pressed = std::make_shared<gfxSprite>(pressed);
  } else if (hasOut) {
    // Without a pressed section the out picture is loaded a second time and shifted. It needs a
    // sprite of its own because position is kept in the sprite: out at (10, 20) with offset (0, 2)
    // gives (10, 22).
    set.pressed = std::make_shared<gfxSprite>(out);
    set.pressed->setPosition(*set.pressed->getPosition() + m_pressedOffset);
  }
  Engine::iXML* disabled = nullptr;
  if (node->getChild("disabled", disabled)) set.disabled = std::make_shared<gfxSprite>(disabled);
  unsigned groupId = 0;
  Engine::parseUIntW(groupId, node->getAttribute("group_id"));
  m_groups.emplace(groupId, std::move(set));
}

void guiButton::setState(std::int32_t groupId) {
  if (groupId == m_state) {
    updateVisual();
    return;
  }
  m_state = groupId;
  auto it = m_groups.find(static_cast<unsigned>(groupId));
  if (it == m_groups.end()) {
    Engine::debugPrint("(WW:guiButton::setState) it == m_groups.end()");
    return;
  }
  // A sprite missing from the new group leaves the previous group's in use. Going from a full
  // group 0 to a group 1 that has only out keeps 0's pressed and disabled pictures. These are
  // borrowed pointers; m_groups holds the sprites.
  if (it->second.out) m_out = it->second.out.get();
  if (it->second.pressed) m_pressedVisual = it->second.pressed.get();
  if (it->second.disabled) m_disabled = it->second.disabled.get();
  updateVisual();
}

void guiButton::updateVisual() {
  if (!m_enabled && m_disabled) {
    m_current = m_disabled;
  } else if (m_hovered && m_pressed && m_pressedVisual) {
    m_current = m_pressedVisual;
  } else {
    m_current = m_out;
  }
}

// The visual pointers point into m_groups, so both are dropped together. State -1 makes a
// following setState(0) look its sprites up afresh instead of taking the shortcut for an unchanged
// id.
void guiButton::clear() {
  m_groups.clear();
  m_out = m_pressedVisual = m_disabled = m_current = nullptr;
  if (m_emitter) m_emitter->restart();
  m_pressed = false;
  m_hovered = false;
  m_state = -1;
}

std::int32_t guiButton::update(float elapsed) {
  m_glow->update(elapsed);
  return m_id;
}

// The sprite is moved by the origin for the test, to where draw puts it, and then moved back.
// Without the restore, each test would shift the button by another m_origin.
bool guiButton::hitTest(const Engine::cVector2& pointer) {
  if (!m_current) return false;
  const Engine::cVector2 saved = *m_current->getPosition();
  m_current->setPosition(saved + m_origin);
  const bool inside = m_current->containsPointScaled(pointer, 1.0f, 1.0f);
  m_current->setPosition(saved);
  return inside;
}

// Returns true only when a release over the button completes a click. While the pointer is
// elsewhere the pressed flag is left as it is.
bool guiButton::setPressed(bool down) {
  if (m_hovered) {
    if (m_pressed && !down) {
      m_pressed = false;
      updateVisual();
      if (m_clickSound) {
        if (Engine::iSoundManager* sounds = Engine::iSoundManager::getInstance()) {
          sounds->playSoundResource(m_clickSound.get());
        }
      }
      // Nothing of this button may be touched after the listeners ran.
      fire(kActionRelease);
      return true;
    }
    m_pressed = down;
    // Press listeners run on each call with the button held down, not just the first. If one of
    // them deleted the button, returning here keeps updateVisual off a dead object.
    if (down && !fire(kActionPress)) return false;
  }
  updateVisual();
  return false;
}

void guiButton::setHovered(bool hovered) {
  m_hovered = hovered;
  updateVisual();
  // Comes last because a listener may delete the button. It fires on each call with false, not
  // only when the pointer leaves.
  if (!hovered) fire(kActionUnhover);
}

// Needs a non-null m_current, which its callers check. The anchor is applied to a copy, so the
// sprite stays put.
Engine::cVector2 guiButton::anchoredVisualPosition() {
  Engine::cVector2 p = *m_current->getPosition() + m_origin;
  m_current->applyAnchorXY(&p.x, &p.y);
  return p;
}

void guiButton::drawCaptions(const Engine::cVector2& anchored) {
  for (guiText* caption : m_captions) {
    if (caption->m_visible) caption->drawAt(anchored + caption->getPosition());
  }
}

void guiButton::draw() {
  m_glow->beginDraw();
  if (!m_current) {
    // The early exit also has to end the glow, or it would stay set for whatever is drawn next.
    m_glow->endDraw();
    return;
  }
  const Engine::cVector2 p = *m_current->getPosition() + m_origin;
  m_current->drawTransformed(p, getValue(), 1.0f, 1.0f);
  // The picture is drawn from the unanchored point p, while particles, overlays and captions use
  // q, which has the anchor applied.
  const Engine::cVector2 q = anchoredVisualPosition();
  if (m_emitter && m_current != m_disabled) {
    m_emitter->setTranslation(q + m_particleDelta);
    m_emitter->draw(-1);
  }
  drawOverVisual(q);
  // Added to a caption as to the picture under it, the glow would wash the
  // text out towards the same light colour at every pulse.
  m_glow->endDraw();
  drawCaptions(q);
}

const Engine::cVector2& guiButton::getPosition() {
  if (m_out) return *m_out->getPosition();
  if (m_pressedVisual) return *m_pressedVisual->getPosition();
  if (m_disabled) return *m_disabled->getPosition();
  return kNoPosition;
}

void guiButton::setPosition(const Engine::cVector2& position) {
  for (auto& [id, set] : m_groups) {
    if (set.out) set.out->setPosition(position);
    if (set.disabled) set.disabled->setPosition(position);
    // Also replaces a position the pressed sprite got from its own node. Setting (50, 40) with
    // offset (0, 2) puts it at (50, 42).
    if (set.pressed) set.pressed->setPosition(position + m_pressedOffset);
  }
}

std::int32_t guiButton::getAnchor() {
  if (m_out) return *m_out->getAnchor();
  if (m_pressedVisual) return *m_pressedVisual->getAnchor();
  if (m_disabled) return *m_disabled->getAnchor();
  return 0;
}

void guiButton::setAnchor(std::int32_t anchor) {
  for (auto& [id, set] : m_groups) {
    for (gfxSprite* sprite : {set.out.get(), set.pressed.get(), set.disabled.get()}) {
      if (sprite) sprite->setAnchor(anchor);
    }
  }
}

bool guiButton::isAnchorRelativeParent() {
  // Asks the disabled sprite first, unlike getPosition and getAnchor, which start with out.
  if (m_disabled) return *m_disabled->getAnchorRelativeParent();
  if (m_out) return *m_out->getAnchorRelativeParent();
  if (m_pressedVisual) return *m_pressedVisual->getAnchorRelativeParent();
  return false;
}

void guiButton::setAnchorRelativeParent(bool relative) {
  for (auto& [id, set] : m_groups) {
    for (gfxSprite* sprite : {set.out.get(), set.pressed.get(), set.disabled.get()}) {
      if (sprite) sprite->setAnchorRelativeParent(relative);
    }
  }
}

// Reloads the sprites of all groups, not just the one showing, so a later setState finds them
// ready.
void guiButton::refreshResources() {
  for (auto& [id, set] : m_groups) {
    for (gfxSprite* sprite : {set.out.get(), set.pressed.get(), set.disabled.get()}) {
      if (sprite) sprite->reload();
    }
  }
  for (guiText* caption : m_captions) caption->refreshResources();
}

void guiButton::setCaptionText(const std::wstring& text, unsigned index) {
  // An index past the last caption is ignored.
  if (index < m_captions.size()) m_captions[index]->setText(text);
}

void guiButton::setGlow(bool on) { m_glow->setEnabled(on); }
