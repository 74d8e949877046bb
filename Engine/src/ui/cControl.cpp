// How a control becomes quads: updateGeometry brings the animation time into
// the animation's range, picks the frame (and, for cross-faded drawing, the
// next one with its fade weight) and builds the quad: texture coordinates from
// the frame grid (or the frame list, or the atlas sub-texture), corners from
// the size rotated by the angle around the centre, and one colour from the
// control's colour with its alpha times the root alpha times the weight.
#include "ui/cControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Engine/EngineErrors.h"
#include "Engine/cAnimation.h"
#include "Engine/cTexture.h"
#include "Engine/iMesh.h"
#include "Engine/iTime.h"
#include "Engine/iXML.h"
#include "ui/ViewRegistry.h"

namespace Engine {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// How far past its current time the outgoing animation is sampled for the
// pose a blend starts from, in seconds.
constexpr float kBlendPoseLead = 0.01f;
// Longest side, in screen units, that a mask overlap test walks.
constexpr double kMaxMaskSteps = 16384.0;

// Both axes must be positive: a tile of (32, 0) counts as no tiling, which also keeps buildQuad
// from dividing by zero.
bool tilingOn(const cVector2& tile) { return tile.x > 0.0f && tile.y > 0.0f; }

// Texture size in pixels as created on the device; 1 where unknown so that
// nothing divides by zero.
void textureSize(cTexture* texture, float& width, float& height) {
  // A missing texture and one that reports a zero width both fall back to 1, so pixel coordinates
  // then pass through buildQuad undivided.
  width = texture && texture->getTextureWidth() ? float(texture->getTextureWidth()) : 1.0f;
  height = texture && texture->getTextureHeight() ? float(texture->getTextureHeight()) : 1.0f;
}

}  // namespace

// The alpha reference points into this control's own colour; it is set once
// the colour exists.
cControl::cControl(cView* parent) : cView(parent) {
  m_alpha_ref = &m_color.a;
  // m_alpha is a separate field from the alpha that getAlpha and setAlpha reach through
  // m_alpha_ref; those two work on m_color.a.
  m_alpha = 1.0f;
}

// The remaining blend time is not taken over, so a copy starts with no blend running even when the
// source is in the middle of one.
cControl::cControl(const cControl& other)
    : cView(other),
      cState(other),
      m_angle(other.m_angle),
      m_position(other.m_position),
      m_size(other.m_size),
      m_tile(other.m_tile),
      m_render_type(other.m_render_type),
      m_anim_time(other.m_anim_time),
      m_inverse_x(other.m_inverse_x),
      m_inverse_y(other.m_inverse_y),
      m_double_anim_render(other.m_double_anim_render),
      m_multi_sprites(other.m_multi_sprites),
      m_lighting_enable(other.m_lighting_enable),
      m_scale(other.m_scale),
      m_yaw(other.m_yaw),
      m_pitch(other.m_pitch),
      m_light_table(other.m_light_table),
      m_ambient_color(other.m_ambient_color),
      m_specular_color(other.m_specular_color),
      m_emissive_color(other.m_emissive_color),
      m_power(other.m_power),
      m_color(other.m_color),
      m_anim_blend_time(other.m_anim_blend_time),
      m_is_aniblend(other.m_is_aniblend),
      m_deep(other.m_deep) {
  // The pointer must aim at this object's own colour. Taking the source's pointer would make
  // setAlpha on the copy change the source, and would dangle once the source is gone.
  m_alpha_ref = &m_color.a;
}

// A shown subtree is hidden before it goes: every control below hears its
// onHide and leaves the passes while it is still whole. (Overrides of this
// control's own derived classes are gone by now, so the view's onHide runs.)
// A hidden one heard it when it was hidden and is not told twice.
cControl::~cControl() {
  // The draw set holds plain pointers ordered by depth, so the control has to leave it while
  // m_deep can still be read.
  removeFromDrawSet(this);
  if (isVisible()) cView::onHide();
  removeFromDrawSet(this);
  m_controllers.clear();
}

// Writes the blend weight straight into the mesh record, so a running blend advances without
// marking the geometry dirty; getRenderInfo leaves that field alone. The weight falls linearly
// from 1 to 0: with a blend time of 0.15 s and 0.05 s left it is one third.
void cControl::update() {
  if (m_is_aniblend) {
    if (m_anim_blend_time_left > 0.0f) {
      iTime* time = iTime::getInstance();
      m_anim_blend_time_left -= time ? time->getDelta() : 0.0f;
      // Stopping at zero keeps the weight from going negative on the frame that overshoots the
      // end.
      if (m_anim_blend_time_left < 0.0f) m_anim_blend_time_left = 0.0f;
    }
    // A blend time of zero or less gives weight 0, so the new animation shows at once and nothing
    // is divided by zero.
    m_render_info.blendWeight =
        m_anim_blend_time > 0.0f ? m_anim_blend_time_left / m_anim_blend_time : 0.0f;
  }
  cView::update();
}

// Most values are parsed straight into the fields, past the setters and their change checks, which
// is why the geometry is marked dirty once at the end whatever was read.
void cControl::load(iXML* node) {
  if (!node) return;
  cView::load(node);
  float deep = 0.0f;
  parseFloatW(deep, node->getAttribute("deep"));
  // Depth goes through setDeep, unlike the other fields, because a listed control must leave the
  // draw set while its depth changes and its children have to shift along. The value starts from
  // 0, not from the current depth.
  setDeep(deep);
  // Stored directly and not through setPosition, so children that already exist do not move with
  // it.
  parseVector2W(m_position, node->getAttribute("position"));
  parseVector2W(m_size, node->getAttribute("size"));
  parseFloatW(m_angle, node->getAttribute("angle"));
  parseVector2W(m_tile, node->getAttribute("tile"));
  parseColorW(m_color, node->getAttribute("color"));
  // Parsed after the colour, so a separate alpha attribute overrides the alpha that came with the
  // colour.
  parseFloatW(m_color.a, node->getAttribute("alpha"));
  unsigned long renderType = m_render_type;
  parseULongW(renderType, node->getAttribute("RenderType"));
  m_render_type = static_cast<std::uint32_t>(renderType);
  // Has to follow both the tile and the RenderType parsing: the flag is added on top of whatever
  // type was read, and reading the type later would wipe it out.
  if (tilingOn(m_tile)) m_render_type |= kRenderMirror;
  parseBoolW(m_inverse_x, node->getAttribute("InverceX"));
  parseBoolW(m_inverse_y, node->getAttribute("InverceY"));
  parseBoolW(m_double_anim_render, node->getAttribute("DoubleAnimRender"));
  parseBoolW(m_multi_sprites, node->getAttribute("MultiSprites"));
  // Given in degrees, kept in radians; a missing value keeps the old angle.
  for (auto [name, field] : {std::pair{"pitch", &m_pitch}, std::pair{"yaw", &m_yaw}}) {
    // NaN marks "nothing parsed". Without it the conversion would be applied again to an angle
    // already held in radians.
    float degrees = std::numeric_limits<float>::quiet_NaN();
    parseFloatW(degrees, node->getAttribute(name));
    if (!std::isnan(degrees)) *field = degrees * kDegreesToRadians;
  }
  parseVector3W(m_scale, node->getAttribute("scale"));
  parseBoolW(m_lighting_enable, node->getAttribute("LightingEnable"));
  parseIntW(m_light_table, node->getAttribute("LightTable"));
  parseColorW(m_ambient_color, node->getAttribute("AmbientColor"));
  parseColorW(m_specular_color, node->getAttribute("SpecularColor"));
  parseColorW(m_emissive_color, node->getAttribute("EmissiveColor"));
  parseFloatW(m_power, node->getAttribute("Power"));
  parseFloatW(m_anim_blend_time, node->getAttribute("AnimBlendTime"));
  parseBoolW(m_is_aniblend, node->getAttribute("IsAniblend"));
  cState::load(node);
  m_geometry_dirty = true;
}

void cControl::onShow() {
  addToDrawSet(this);
  cView::onShow();
}

void cControl::onHide() {
  removeFromDrawSet(this);
  cView::onHide();
}

// The root alpha is baked into the quad colours and the mesh record, so a change of alpha needs a
// rebuild even though no field of this control changed.
void cControl::onAlphaChanged() {
  m_geometry_dirty = true;
  cView::onAlphaChanged();
}

void cControl::setVector(cVector2& field, const cVector2& value) {
  if (field.x == value.x && field.y == value.y) return;
  field = value;
  m_geometry_dirty = true;
}

void cControl::setColorField(DXColor& field, const DXColor& value) {
  if (field == value) return;
  field = value;
  m_geometry_dirty = true;
}

void cControl::setColor(const DXColor& color) { setColorField(m_color, color); }

void cControl::setScale(const cFloat3& scale) {
  if (m_scale.x == scale.x && m_scale.y == scale.y && m_scale.z == scale.z) return;
  m_scale = scale;
  m_geometry_dirty = true;
}

// Children hold absolute positions, so each is moved by the same difference, and its own
// setPosition carries it on to its children. Moving a parent from (10, 10) to (15, 10) takes a
// child at (12, 20) to (17, 20). The difference must be computed before m_position is overwritten.
void cControl::setPosition(const cVector2& position) {
  const float dx = position.x - m_position.x;
  const float dy = position.y - m_position.y;
  forEachChild([dx, dy](cView* child) {
    auto* control = static_cast<cControl*>(child);
    control->setPosition(cVector2(control->m_position.x + dx, control->m_position.y + dy));
    control->m_geometry_dirty = true;
  });
  m_position = position;
  m_geometry_dirty = true;
}

void cControl::setDeep(float deep) {
  const float delta = deep - m_deep;
  forEachChild([delta](cView* child) {
    auto* control = static_cast<cControl*>(child);
    control->setDeep(control->m_deep + delta);
    control->m_geometry_dirty = true;
  });
  // Membership is remembered so that a control that was not listed, such as a hidden one, is not
  // put into the draw set by a depth change.
  const bool listed = isInDrawSet(this);
  if (listed) removeFromDrawSet(this);
  m_deep = deep;
  if (listed) addToDrawSet(this);
  m_geometry_dirty = true;
}

unsigned cControl::getFrame() const {
  const float length = m_anim_length;
  const unsigned count = std::max(m_anim_frames_count, 1u);
  if (!(length > 0.0f) || m_anim_time >= length) return m_anim_time >= length ? count - 1 : 0;
  if (!(m_anim_time > 0.0f)) return 0;
  // Each frame covers an equal share of the length: with length 2 and 4 frames, time 1.2 gives
  // 2.4, so frame 2. The upper bound guards against rounding up to the frame count.
  return std::min(static_cast<unsigned>(m_anim_time / length * float(count)), count - 1);
}

// Moves the time to the start of the frame: frame 3 of 4 with length 2 gives 1.5. Asking for the
// frame already shown changes nothing, so the progress within it is kept. A frame number past the
// end is clamped to the full length, which getFrame reads as the last frame.
void cControl::setFrame(unsigned frame) {
  if (frame == getFrame()) return;
  const unsigned count = std::max(m_anim_frames_count, 1u);
  const float time = float(frame) * m_anim_length / float(count);
  m_anim_time = std::clamp(time, 0.0f, std::max(m_anim_length, 0.0f));
  m_geometry_dirty = true;
}

// Instead of rotating the rectangle, turns the point's offset from the centre back by the angle,
// the exact inverse of rotate(), and then compares it with the unrotated half sizes. The signs
// here and in rotate() must be changed together.
bool cControl::containsPoint(const cVector2& point) const {
  float dx = point.x - m_position.x;
  float dy = point.y - m_position.y;
  const float a = m_angle * kDegreesToRadians;
  if (a != 0.0f) {
    const float c = std::cos(a), s = std::sin(a);
    const float rx = dx * c - dy * s;
    const float ry = dx * s + dy * c;
    dx = rx;
    dy = ry;
  }
  const float hw = m_size.x / 2, hh = m_size.y / 2;
  return -hw <= dx && dx <= hw && -hh <= dy && dy <= hh;
}

// With `now` the rebuild happens inside this call; otherwise it waits until a getter such as
// getQuad asks for it.
void cControl::invalidate(bool now) {
  m_geometry_dirty = true;
  if (now) updateGeometry();
}

void cControl::addController(Controller controller) {
  // An empty function is dropped here, since calling it in runControllers would throw.
  if (controller) m_controllers.push_back(std::move(controller));
}

void cControl::runControllers() {
  // A controller may add others; those run from the next call on.
  std::vector<Controller> current;
  // The list is moved out before any call, so a controller that calls addController appends to the
  // emptied member and cannot invalidate the loop's iterators.
  current.swap(m_controllers);
  std::vector<Controller> kept;
  for (Controller& c : current)
    if (!c(this)) kept.push_back(std::move(c));
  // Surviving controllers keep their order and come first; those added during the run follow them.
  kept.insert(kept.end(), std::make_move_iterator(m_controllers.begin()),
              std::make_move_iterator(m_controllers.end()));
  m_controllers.swap(kept);
}

const SpriteQuad& cControl::getQuad() {
  updateGeometry();
  // In multi-sprite mode updateGeometry fills the list and not m_quad, so the first list entry is
  // the current one.
  if (m_multi_sprites && !m_quads.empty()) return m_quads.front();
  return m_quad;
}

const std::vector<SpriteQuad>& cControl::getQuadList() {
  updateGeometry();
  return m_quads;
}

MeshRenderInfo& cControl::getMeshRenderInfo() {
  updateGeometry();
  return m_render_info;
}

// Does nothing while the geometry is clean. The normalised time is written back to m_anim_time, so
// a looping time stays small and a finished one rests at the length. With a mesh only the render
// record is refreshed and no quads are built.
void cControl::updateGeometry() {
  if (!m_geometry_dirty) return;
  const float length = m_anim_length;
  const bool loop = m_anim_loop;
  const unsigned count = std::max(m_anim_frames_count, 1u);
  float t = m_anim_time;
  if (length > 0.0f && std::isfinite(t)) {
    // Runs before the clamped time is stored, so the hook still sees the time past the end, and a
    // time it sets itself is overwritten below. Once clamped, the time no longer exceeds the
    // length, so the hook is not called again until the time is moved past the end anew.
    if (t > length && !loop) onAnimationEnd();
    // Exactly at the length nothing wraps, so the last frame still shows. With length 2, a looping
    // time of 5 becomes 1.
    if (t > length) t = loop ? t - std::trunc(t / length) * length : length;
    // The extra length brings a negative time into range: with length 2, -0.5 becomes 1.5.
    if (t < 0.0f) t = loop ? t - (std::trunc(t / length) - 1.0f) * length : 0.0f;
  } else {
    t = 0.0f;
  }
  m_anim_time = t;

  if (m_mesh) {
    getRenderInfo(m_render_info);
    m_geometry_dirty = false;
    return;
  }

  const unsigned d = getFrame();
  if (m_double_anim_render) {
    const float p = length > 0.0f ? length / float(count) : 1.0f;
    // How far the time is through the current frame, from 0 to 1. Of the two quads at least one
    // has full weight: at 0.25 the current frame has weight 1 and the next 0.5, at 0.75 it is the
    // other way round.
    const float frac = (t - float(d) * p) / p;
    buildQuad(m_quad, d, std::min(1.0f, 2.0f * (1.0f - frac)));
    unsigned d2 = d + 1;
    // A looping animation fades its last frame into the first; one that does not loop uses its
    // last frame for both quads.
    if (d2 >= count) d2 = loop ? d2 % count : count - 1;
    buildQuad(m_quad2, d2, std::min(1.0f, 2.0f * frac));
  } else if (m_multi_sprites) {
    buildQuads(m_quads, d, 1.0f);
  } else {
    buildQuad(m_quad, d, 1.0f);
  }
  m_geometry_dirty = false;
}

// Turns an offset from the centre and adds the centre position. At 90 degrees the offset (1, 0)
// becomes (0, -1).
void cControl::rotate(float x, float y, SpriteQuad::Corner& out) const {
  const float a = m_angle * kDegreesToRadians;
  const float c = std::cos(a), s = std::sin(a);
  out.x = m_position.x + x * c + y * s;
  out.y = m_position.y - x * s + y * c;
}

void cControl::buildQuad(SpriteQuad& quad, unsigned frame, float weight) {
  const float w = m_size.x, h = m_size.y;
  float u = 0, v = 0, cw = 1, ch = 1;
  float tw = 1, th = 1;
  textureSize(m_texture.get(), tw, th);
  if (m_animframe_list.empty()) {
    const unsigned columns = std::max(m_anim_columns, 1u);
    const unsigned rows = std::max(m_anim_rows, 1u);
    // Frames run along the rows: with 4 columns, frame 5 is column 1 of row 1.
    const unsigned column = frame % columns, row = frame / columns;
    float ox = 0, oy = 0, ex = 1, ey = 1;
    if (m_sub_texture.atlasIndex == -1) {
      if (tilingOn(m_tile)) {
        // A tile size is in screen units, so a control 64 wide with a tile of 32 spans the texture
        // twice. Tiling applies only to a whole texture; an atlas sub-texture ignores it.
        ex = w / m_tile.x;
        ey = h / m_tile.y;
      }
    } else {
      ox = m_sub_texture.pos.x / tw;
      oy = m_sub_texture.pos.y / th;
      ex = m_sub_texture.size.x / tw;
      ey = m_sub_texture.size.y / th;
    }
    cw = ex / float(columns);
    ch = ey / float(rows);
    u = ox + float(column) * cw;
    v = oy + float(row) * ch;
    // Corner order is -x -y, +x -y, -x +y, +x +y; tu0 and tv0 belong to the negative sides. The
    // frame list branch must keep the same order.
    rotate(-w / 2, -h / 2, quad.corners[0]);
    rotate(w / 2, -h / 2, quad.corners[1]);
    rotate(-w / 2, h / 2, quad.corners[2]);
    rotate(w / 2, h / 2, quad.corners[3]);
  } else {
    ENGINE_ASSERT(frame < m_animframe_list.size());
    // An index past the list shows the last frame.
    const AnimFrame& f =
        m_animframe_list[std::min<std::size_t>(frame, m_animframe_list.size() - 1)];
    const float rw = f.rect.right - f.rect.left, rh = f.rect.bottom - f.rect.top;
    u = f.rect.left / tw;
    v = f.rect.top / th;
    cw = rw / tw;
    ch = rh / th;
    // Frame rectangles are in texture pixels and are scaled by the control's size over the common
    // frame size. With size 100, frame size 50, a rectangle 20 wide and offset 5, the edges lie at
    // 2 * (-10 - 5) = -30 and 2 * (10 - 5) = 10 from the centre.
    const float sx = m_frame_size.x != 0.0f ? w / m_frame_size.x : 1.0f;
    const float sy = m_frame_size.y != 0.0f ? h / m_frame_size.y : 1.0f;
    const float ox = f.offset.x, oy = f.offset.y;
    rotate(sx * (-rw / 2 - ox), sy * (-rh / 2 - oy), quad.corners[0]);
    rotate(sx * (rw / 2 - ox), sy * (-rh / 2 - oy), quad.corners[1]);
    rotate(sx * (-rw / 2 - ox), sy * (rh / 2 - oy), quad.corners[2]);
    rotate(sx * (rw / 2 - ox), sy * (rh / 2 - oy), quad.corners[3]);
  }
  // Mirroring swaps texture edges and leaves the corners alone, so the shape and the hit test are
  // unaffected.
  quad.tu0 = m_inverse_x ? u + cw : u;
  quad.tu1 = m_inverse_x ? u : u + cw;
  quad.tv0 = m_inverse_y ? v + ch : v;
  quad.tv1 = m_inverse_y ? v : v + ch;
  const DXColor color(m_color.r, m_color.g, m_color.b, getAlpha() * getRootAlpha() * weight);
  const std::uint32_t argb = color.toARGB();
  for (SpriteQuad::Corner& corner : quad.corners) corner.color = argb;
}

void cControl::buildQuads(std::vector<SpriteQuad>& quads, unsigned frame, float weight) {
  // Resizing keeps an existing first quad, so the settings that buildQuad does not write survive a
  // rebuild.
  quads.resize(1);
  buildQuad(quads[0], frame, weight);
}

void cControl::setMesh(iMesh* mesh) {
  // Compared before the base stores the new mesh. The saved pose was made with the old mesh's bind
  // matrices, so it must not be blended into another one.
  if (mesh != m_mesh.get()) {
    m_anim_blend_time_left = 0.0f;
    m_render_info.blendWeight = 0.0f;
  }
  cState::setMesh(mesh);
  m_geometry_dirty = true;
}

void cControl::setAnimation(cAnimation* animation) {
  // m_render_info.mesh is filled by getRenderInfo, so a control whose mesh record was never built
  // switches without a blend.
  if (!m_is_aniblend || !m_animation || !m_render_info.mesh) {
    m_render_info.blendWeight = 0.0f;
  } else if (!isVisible()) {
    m_anim_blend_time_left = 0.0f;
    m_render_info.blendWeight = 0.0f;
  } else {
    const std::vector<Matrix4x4>* bind = m_mesh ? m_mesh->getBindMatrices() : nullptr;
    const std::size_t bones = bind ? bind->size() : 0;
    // The starting pose is usable only if the mesh has one bind matrix per bone of the outgoing
    // animation; otherwise the weight stays 0 and the switch is immediate.
    if (bones == m_animation->getBoneCount()) {
      m_anim_blend_time_left = m_anim_blend_time;
      m_render_info.blendWeight = 1.0f;
    } else {
      m_anim_blend_time_left = 0.0f;
      m_render_info.blendWeight = 0.0f;
    }
    // Must come before the base call below, which replaces m_animation: the pose is sampled from
    // the outgoing animation.
    m_animation->update(m_animation->getCurrentTime() + kBlendPoseLead, bind);
    m_render_info.blendPose = m_animation->getCurrentFrame();
  }
  cState::setAnimation(animation);
  m_geometry_dirty = true;
}

void cControl::getRenderInfo(MeshRenderInfo& record) {
  record.mesh = m_mesh.get();
  record.animation = m_animation.get();
  if (m_animation && m_anim_length != 0.0f)
    record.animationTime = m_animation->getLength() * m_anim_time / m_anim_length;
  record.texture = m_texture.get();
  record.reserved0 = 0;
  record.reserved1 = 0;
  Matrix4x4 b;
  b.m[1][1] = -1.0f;
  b.m[2][2] = -1.0f;
  Matrix4x4 s, ry, rx, t;
  s.setScale(Vector3{m_scale.x, m_scale.y, m_scale.z});
  ry.setRotation(Vector3{0, 1, 0}, -m_yaw);
  rx.setRotation(Vector3{1, 0, 0}, -m_pitch);
  t.setTranslation(Vector3{m_position.x, m_position.y, m_deep});
  Matrix4x4 world = b;
  world.multiplyInPlace(s).multiplyInPlace(ry).multiplyInPlace(rx).multiplyInPlace(t);
  record.world = world;
  record.lighting = m_lighting_enable;
  record.lightTable = m_light_table;
  const float root = getRootAlpha();
  // The material colours are faded by the root alpha only, each keeping its own alpha as the base.
  // The lambda takes a copy, so the stored colours are not dimmed further with each rebuild.
  auto faded = [root](DXColor c) {
    c.a *= root;
    return c;
  };
  record.ambient = faded(m_ambient_color);
  record.diffuse = faded(m_color);
  record.specular = faded(m_specular_color);
  record.emissive = faded(m_emissive_color);
  record.power = m_power;
  record.color = DXColor(m_color.r, m_color.g, m_color.b, getAlpha() * root).toARGB();
}

bool cControl::overlapsWithMasks(const cControl& a, const cControl& b, const Mask* maskA,
                                 const Mask* maskB) {
  if (!maskA && !maskB) return true;
  if (!maskA || !maskB || maskA->empty() || maskB->empty()) return false;
  // Overlap along each axis is the sum of the half sizes minus the distance of the centres; a
  // negative value means the rectangles are apart. Widths 10 and 6 with centres 6 apart overlap by
  // 8 - 6 = 2.
  const float ox = (a.m_size.x + b.m_size.x) / 2 - std::fabs(a.m_position.x - b.m_position.x);
  const float oy = (a.m_size.y + b.m_size.y) / 2 - std::fabs(a.m_position.y - b.m_position.y);
  if (ox < 0 || oy < 0) return false;
  const float aLeft = a.m_position.x - a.m_size.x / 2, aTop = a.m_position.y - a.m_size.y / 2;
  const float bLeft = b.m_position.x - b.m_size.x / 2, bTop = b.m_position.y - b.m_size.y / 2;
  const float left = std::max(aLeft, bLeft), top = std::max(aTop, bTop);
  // The overlap formula exceeds the smaller rectangle when one lies within the other: widths 10
  // and 4 on the same centre give 7, so the result is limited to 4.
  const float width = std::min({ox, a.m_size.x, b.m_size.x});
  const float height = std::min({oy, a.m_size.y, b.m_size.y});
  auto bit = [](const Mask& mask, const cControl& c, float cl, float ct, float x, float y) {
    const std::size_t columns = mask.size(), rows = mask.front().size();
    if (rows == 0 || c.m_size.x <= 0 || c.m_size.y <= 0) return false;
    // Stretches the mask over the control's size: with 5 columns and width 10, an offset of 5
    // gives 4 * 5 / 10 = column 2.
    const float fc = std::trunc(float(columns - 1) * (x - cl) / c.m_size.x);
    const float fr = std::trunc(float(rows - 1) * (y - ct) / c.m_size.y);
    // Checked before the conversion to an index, because converting a negative or oversized float
    // is undefined. The negated form also rejects NaN.
    if (!(fc >= 0 && fc < float(columns)) || !(fr >= 0 && fr < float(rows))) return false;
    const std::vector<bool>& column = mask[static_cast<std::size_t>(fc)];
    const auto r = static_cast<std::size_t>(fr);
    // Rows were counted from the first column, so a shorter column is checked by its own length
    // and reads as unset beyond it.
    return r < column.size() && column[r];
  };
  // Whole-unit steps from the truncated corner; absurd sizes are cut short.
  const double x0 = std::trunc(left), y0 = std::trunc(top);
  const double nx = std::min(std::ceil(double(left) + width - x0), kMaxMaskSteps);
  const double ny = std::min(std::ceil(double(top) + height - y0), kMaxMaskSteps);
  for (double i = 0; i < nx; ++i)
    for (double j = 0; j < ny; ++j) {
      const float x = float(x0 + i), y = float(y0 + j);
      if (bit(*maskA, a, aLeft, aTop, x, y) && bit(*maskB, b, bLeft, bTop, x, y)) return true;
    }
  return false;
}

}  // namespace Engine
