/*
 * Draws a button assembled from a layout: state pictures, captions, particle emitters, icons and a
 * radial progress bar. The button owns these parts, while m_current only points at one of the
 * state pictures. updateVisual chooses that picture, and draw places the captions and emitters
 * relative to it. load may run again and replaces the parts that the new node describes. update
 * watches the number in the first caption and raises a tutorial hint when it is positive.
 */
#include "Widgets/cPackButton.h"

#include <climits>
#include <string>

#include "Engine/DXColor.h"
#include "Engine/ValueParsing.h"
#include "Engine/cSoundResource.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Gui/widgets/guiText.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cRadialProgressBar.h"
#include "Widgets/cToolTip.h"

namespace {
constexpr float kGlowR = 0.5f, kGlowG = 0.9f, kGlowB = 0.5f;

// A new sprite from the named child, replacing (and deleting) slot's picture.
void replaceSprite(Engine::iXML* node, const char* name, gfxSprite*& slot) {
  Engine::iXML* child = nullptr;
  // Without the child, the slot keeps the picture it has.
  if (!node->getChild(name, child)) return;
  gfxSprite* sprite = new gfxSprite(child);
  delete slot;
  slot = sprite;
}

// An emitter the caller owns, or null when the manager refuses the name.
cEmitter* createEmitter(Engine::iXML* node) {
  std::string name;
  Engine::parseStringW(name, node->getAttribute("name"));
  cExplodingManager* manager = getExplodingManager();
  return manager ? manager->createExternalEmitter(name.c_str(), nullptr, false) : nullptr;
}

// A leading decimal number (optional sign), saturated at the int range; 0
// when the text does not start with one.
int leadingNumber(const std::wstring& text) {
  // "12 left" gives 12, "-5" gives -5, and "x3" gives 0.
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == L'-';
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) ++i;
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    // Testing after each digit stops a long run of digits before it can overflow long long.
    if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

std::uint32_t readColor(Engine::iXML* node, const char* name, std::uint32_t fallback) {
  DXColor color;
  // The fallback goes in first, so it is what remains when the attribute sets no color.
  color.setARGB(fallback);
  Engine::parseColorW(color, node->getAttribute(name));
  return color.toARGB();
}
}  // namespace

// The state visuals sit where the layout puts them: no pressed offset.
cPackButton::cPackButton(std::int32_t id, Engine::iXML* node)
    : guiButton(id, Engine::cVector2(0.0f, 0.0f)) {
  if (node) load(node);
}

cPackButton::cPackButton(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiButton(id, Engine::cVector2(0.0f, 0.0f)) {
  Engine::iXML* child = nullptr;
  if (!parent || !childName || !parent->getChild(childName, child)) return;
  // The depth is read only on this path; load does not touch it.
  Engine::parseFloatW(m_depth, child->getAttribute("deep"));
  load(child);
}

cPackButton::~cPackButton() {
  deleteCaptions();
  deleteEffects();
  m_clickSound.reset();
  // What goes here is nulled, so the button's own teardown finds nothing.
  delete m_glow;
  m_glow = nullptr;
  delete m_progressBar;
  delete m_emitter;
  m_emitter = nullptr;
  delete m_lockIcon;
  delete m_plusIcon;
  delete m_back;
  delete m_disabled;
  delete m_pressedVisual;
  delete m_out;
  // m_current shares its picture with one of the other three, so all four are cleared together.
  m_current = m_out = m_pressedVisual = m_disabled = nullptr;
}

void cPackButton::deleteEffects() {
  for (Effect& effect : m_effects) delete effect.emitter;
  m_effects.clear();
}

void cPackButton::load(Engine::iXML* node) {
  if (!node) return;
  delete m_glow;
  m_glow = new cGlow(kGlowR, kGlowG, kGlowB);

  Engine::iXML* button = nullptr;
  if (node->getChild("button", button)) {
    Engine::iXML* out = nullptr;
    if (button->getChild("out", out)) {
      // The current visual may point at the picture about to go.
      if (m_current == m_out) m_current = nullptr;
      replaceSprite(button, "out", m_out);
      m_current = m_out;
    }
    // The old addresses are kept only for comparison, since replaceSprite may delete the pictures
    // behind them. If the button was showing a pressed or disabled picture that has just been
    // replaced, it falls back to m_out. This matters when the layout has no "out", as otherwise
    // m_current has already been set to the new one.
    gfxSprite* const oldPressed = m_pressedVisual;
    gfxSprite* const oldDisabled = m_disabled;
    replaceSprite(button, "pressed", m_pressedVisual);
    replaceSprite(button, "disabled", m_disabled);
    if (m_current && (m_current == oldPressed || m_current == oldDisabled) &&
        m_current != m_pressedVisual && m_current != m_disabled)
      m_current = m_out;
    replaceSprite(button, "back", m_back);
  }

  // Unlike the pictures, captions are dropped even when the new node has none.
  deleteCaptions();
  Engine::iXML* caption = nullptr;
  if (node->getChild("caption", caption)) {
    // The caption element itself comes first and its children follow. update reads its number from
    // this first entry.
    m_captions.push_back(new guiText(0, caption));
    m_captionColor = readColor(caption, "color", 0);
    m_captionAddColor = readColor(caption, "add_color", m_captionColor);
    const int count = caption->getChildCount();
    for (int i = 0; i < count; ++i) {
      Engine::iXML* child = nullptr;
      if (caption->getChildAt(i, child, nullptr) && child)
        m_captions.push_back(new guiText(0, child));
    }
  }

  Engine::iXML* sounds = nullptr;
  if (node->getChild("sounds", sounds)) {
    std::string name;
    Engine::parseStringW(name, sounds->getAttribute("click"));
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!name.empty() && resources) m_clickSound.adopt(resources->getSound(name));
  }

  Engine::iXML* particle = nullptr;
  bool newParticle = false;
  if (node->getChild("particle", particle)) {
    delete m_emitter;
    m_emitter = createEmitter(particle);
    // Reset first, so a delta from an earlier load does not carry over.
    m_particleDelta = Engine::cVector2(0.0f, 0.0f);
    Engine::parseVector2W(m_particleDelta, particle->getAttribute("delta"));
    newParticle = m_emitter != nullptr;
  }

  Engine::iXML* effects = nullptr;
  if (node->getChild("effects", effects)) {
    deleteEffects();
    const int count = effects->getChildCount();
    for (int i = 0; i < count; ++i) {
      Engine::iXML* child = nullptr;
      if (!effects->getChildAt(i, child, nullptr) || !child) continue;
      Effect effect;
      effect.emitter = createEmitter(child);
      // Refused effects are left out, which lets draw use each stored emitter without a null
      // check.
      if (!effect.emitter) continue;
      Engine::parseVector2W(effect.offset, child->getAttribute("delta"));
      m_effects.push_back(effect);
    }
  }

  replaceSprite(node, "icon_plus", m_plusIcon);
  replaceSprite(node, "icon_lock", m_lockIcon);

  Engine::iXML* progress = nullptr;
  if (node->getChild("progress", progress)) {
    delete m_progressBar;
    m_progressBar = new cRadialProgressBar(0, progress);
  }

  // Without a visual there is nowhere to put the particle yet; the first
  // draw with a visual places it.
  if (newParticle && m_current)
    m_emitter->setTranslation(anchoredVisualPosition() + m_particleDelta);
}

// Only the flags and the emitter are reset; m_current keeps its picture until updateVisual runs.
void cPackButton::clear() {
  if (m_emitter) m_emitter->restart();
  m_hovered = false;
  m_pressed = false;
}

// The disabled picture wins over hover and press, but only if there is one; otherwise a disabled
// button follows the same rules as an enabled one. Hovering without a press leaves the current
// picture alone.
void cPackButton::updateVisual() {
  if (!m_enabled && m_disabled) {
    m_current = m_disabled;
  } else if (m_hovered) {
    if (m_pressed) m_current = m_pressedVisual ? m_pressedVisual : m_out;
  } else {
    m_current = m_out;
  }
}

// Moves just the three state pictures. Captions and emitters follow through draw, which derives
// their place from the current picture.
void cPackButton::setPosition(const Engine::cVector2& position) {
  for (gfxSprite* visual : {m_out, m_pressedVisual, m_disabled})
    if (visual) visual->setPosition(position);
}

void cPackButton::setProgress(float value) {
  if (m_progressBar) m_progressBar->setProgress(value);
}

void cPackButton::draw() {
  if (m_glow) m_glow->beginDraw();
  if (m_current) {
    if (m_progressShown) {
      if (m_back) m_back->draw();
      if (m_progressBar) m_progressBar->draw();
    }
    Engine::cVector2 p = *m_current->getPosition() + m_origin;
    m_current->drawAt(p);
    // From here on p is the anchored point, no longer the draw position. The emitters and captions
    // below are offset from it, so this must come after drawAt and before them.
    m_current->applyAnchorXY(&p.x, &p.y);
    // The main particle is hidden while the disabled picture shows, whereas the effects below run
    // only while the button is disabled.
    if (m_emitter && m_current != m_disabled) {
      m_emitter->setTranslation(p + m_particleDelta);
      m_emitter->draw(-1);
    }
    if (m_plusShown && m_plusIcon) m_plusIcon->draw();
    if (m_lockShown && m_lockIcon) m_lockIcon->draw();
    if (!m_enabled) {
      for (Effect& effect : m_effects) {
        effect.emitter->setTranslation(p + effect.offset);
        effect.emitter->draw(-1);
      }
    }
    for (guiText* caption : m_captions) caption->drawAt(p + caption->getPosition());
  }
  if (m_glow) m_glow->endDraw();
}

// Returns m_id on every path, whether or not a hint is raised.
std::int32_t cPackButton::update(float /*dt*/) {
  const int count = m_captions.empty() ? 0 : leadingNumber(m_captions.front()->getText());
  cGameState* state = cGameState::getInstance();
  cTutorialManager* tutorials = state ? state->getTutorialManager() : nullptr;
  // The hint points at the visual: without one there is nothing to point at.
  if (count <= 0 || !tutorials || !m_current) return m_id;
  tutorials->startTutorial(kTutorialType);
  cTutorial* step = tutorials->findTutorial(kTutorialType);
  if (!step || step->getStage() >= 1) return m_id;
  // The stage marks the hint as given: later updates find it at 1 or more and return early, so the
  // tip is not requested again on each update.
  step->setStage(1);
  // Beside the button's picture and never over it, seen before or not.
  ToolTipTarget around;
  around.target = ToolTipTarget::screenRectAt(this, m_origin);
  if (cToolTip* tips = cToolTip::getInstance()) tips->show(kHintTip, around, true, true);
  return m_id;
}

void cPackButton::showSupplyCount(const int& key) {
  const int first = int(GameStateKeys::kFirstSupply);
  // Accepts six consecutive keys, from kFirstSupply to kFirstSupply + 5; other keys leave the
  // caption alone.
  if (key < first || key > first + 5) return;
  cGameState* state = cGameState::getInstance();
  // The count is written only when there is exactly one caption, so a button with child captions
  // keeps its texts.
  if (!state || m_captions.size() != 1) return;
  const int count = state->getIntValue(getGameStateKeyName(unsigned(key)), 0);
  // update reads this text back through leadingNumber, so a stored count of 3 becomes "3" here and
  // can trigger the hint there.
  m_captions.front()->setText(std::to_wstring(count));
}
