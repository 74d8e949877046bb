// Engine::cControl: the drawable view. A rectangle placed at a centre position
// with a size, an angle, a depth, a colour and an alpha, whose look comes from
// its state (the cState base: texture, frame grid or frame list). It joins the
// draw set while effectively visible (ordered by depth, smaller further back),
// moves and re-layers its whole subtree, and is read from an XML node.
//
// Geometry is built lazily: every setter that changes a value only marks the
// control dirty, and getQuad / getQuadList / getMeshRenderInfo rebuild once.
// Positions are absolute screen units, not relative to the parent. A
// control's children are always controls. Deleted only by the scavenger.
#pragma once

#include <functional>
#include <vector>

#include "Engine/DXColor.h"
#include "Engine/ValueParsing.h"
#include "Engine/cVector2.h"
#include "graphics/MeshBatch.h"
#include "graphics/QuadBatch.h"
#include "ui/cState.h"
#include "ui/cView.h"

namespace Engine {

class cControl : public cView, public cState {
 public:
  // A per-frame function attached to the control; answering true removes it.
  using Controller = std::function<bool(cControl*)>;
  // Columns of bits (rows), covering the control's size rectangle.
  using Mask = std::vector<std::vector<bool>>;

  explicit cControl(cView* parent = nullptr);
  // Copies both bases and every setting; quads, mesh record and controllers
  // start empty and the geometry is dirty.
  cControl(const cControl& other);
  cControl& operator=(const cControl&) = delete;
  ~cControl() override;

  bool isControl() const override { return true; }
  // Counts the mesh animation blend down, then the view's update.
  void update() override;
  // The view's attributes, the control's, then the state's.
  void load(iXML* node) override;
  void onShow() override;
  void onHide() override;
  void onAlphaChanged() override;
  // A different mesh ends any animation blend. A new animation starts a blend
  // from the current pose while IsAniblend is set, the control is visible and
  // the mesh has one bind matrix per track of the current animation.
  void setMesh(iMesh* mesh) override;
  void setAnimation(cAnimation* animation) override;

  // Setters store and mark the geometry dirty only when the value differs.
  const float& getAngle() const { return m_angle; }  // degrees
  virtual void setAngle(const float& angle) { setField(m_angle, angle); }
  const float& getAlpha() const { return *m_alpha_ref; }
  virtual void setAlpha(const float& alpha) { setField(*m_alpha_ref, alpha); }
  const cVector2& getSize() const { return m_size; }
  virtual void setSize(const cVector2& size) { setVector(m_size, size); }
  const float& getAnimTime() const { return m_anim_time; }  // seconds
  virtual void setAnimTime(const float& time) { setField(m_anim_time, time); }
  const cVector2& getTile() const { return m_tile; }
  virtual void setTile(const cVector2& tile) { setVector(m_tile, tile); }
  const bool& getInverseX() const { return m_inverse_x; }
  virtual void setInverseX(const bool& on) { setField(m_inverse_x, on); }
  const bool& getInverseY() const { return m_inverse_y; }
  virtual void setInverseY(const bool& on) { setField(m_inverse_y, on); }
  const bool& getDoubleAnimRender() const { return m_double_anim_render; }
  virtual void setDoubleAnimRender(const bool& on) { setField(m_double_anim_render, on); }
  const bool& getMultiSprites() const { return m_multi_sprites; }
  virtual void setMultiSprites(const bool& on) { setField(m_multi_sprites, on); }
  const DXColor& getColor() const { return m_color; }
  virtual void setColor(const DXColor& color);
  const cFloat3& getScale() const { return m_scale; }
  virtual void setScale(const cFloat3& scale);
  const float& getYaw() const { return m_yaw; }  // radians
  virtual void setYaw(const float& yaw) { setField(m_yaw, yaw); }
  const float& getPitch() const { return m_pitch; }  // radians
  virtual void setPitch(const float& pitch) { setField(m_pitch, pitch); }
  const bool& getLightingEnable() const { return m_lighting_enable; }
  virtual void setLightingEnable(const bool& on) { setField(m_lighting_enable, on); }
  const int& getLightTable() const { return m_light_table; }
  virtual void setLightTable(const int& table) { setField(m_light_table, table); }
  const DXColor& getAmbientColor() const { return m_ambient_color; }
  virtual void setAmbientColor(const DXColor& c) { setColorField(m_ambient_color, c); }
  const DXColor& getSpecularColor() const { return m_specular_color; }
  virtual void setSpecularColor(const DXColor& c) { setColorField(m_specular_color, c); }
  const DXColor& getEmissiveColor() const { return m_emissive_color; }
  virtual void setEmissiveColor(const DXColor& c) { setColorField(m_emissive_color, c); }
  const float& getPower() const { return m_power; }
  virtual void setPower(const float& power) { setField(m_power, power); }
  // These four store without comparing and leave the geometry alone.
  const bool& getIsAniblend() const { return m_is_aniblend; }
  virtual void setIsAniblend(const bool& on) { m_is_aniblend = on; }
  const float& getAnimBlendTimeLeft() const { return m_anim_blend_time_left; }
  virtual void setAnimBlendTimeLeft(const float& t) { m_anim_blend_time_left = t; }
  const float& getAnimBlendTime() const { return m_anim_blend_time; }
  virtual void setAnimBlendTime(const float& t) { m_anim_blend_time = t; }
  const std::uint32_t& getRenderType() const { return m_render_type; }
  virtual void setRenderType(const std::uint32_t& type) { m_render_type = type; }

  // Moves the whole subtree by the change of this control's position.
  virtual void setPosition(const cVector2& position);
  const cVector2& getPosition() const { return m_position; }
  // Frame index from the animation time, and back.
  virtual unsigned getFrame() const;
  virtual void setFrame(unsigned frame);
  // Shifts the whole subtree's depths by the change and keeps the draw set
  // sorted.
  virtual void setDeep(float deep);
  // Rotated hit test against the size rectangle; edges count as inside.
  virtual bool containsPoint(const cVector2& point) const;
  // Called when a non-looping animation has run past its end.
  virtual void onAnimationEnd() {}

  virtual void getRenderInfo(MeshRenderInfo& record);
  virtual void updateGeometry();
  // One quad for frame `frame` with its alpha multiplied by `weight`; the
  // quad's subdivisions, shader and constants are left as they are.
  virtual void buildQuad(SpriteQuad& quad, unsigned frame, float weight);
  virtual void buildQuads(std::vector<SpriteQuad>& quads, unsigned frame, float weight);

  void invalidate(bool now);
  void addController(Controller controller);
  void runControllers();
  const SpriteQuad& getQuad();
  const std::vector<SpriteQuad>& getQuadList();
  const SpriteQuad& getQuad2() const { return m_quad2; }
  MeshRenderInfo& getMeshRenderInfo();
  bool isGeometryDirty() const { return m_geometry_dirty; }

  // Pixel-accurate overlap of two controls' masks (rotation ignored). Both
  // masks absent: true. One mask without the other is not a valid call.
  static bool overlapsWithMasks(const cControl& a, const cControl& b, const Mask* maskA,
                                const Mask* maskB);

 protected:
  template <class T>
  void setField(T& field, const T& value) {
    if (field == value) return;
    field = value;
    m_geometry_dirty = true;
  }
  void setVector(cVector2& field, const cVector2& value);
  void setColorField(DXColor& field, const DXColor& value);
  void rotate(float x, float y, SpriteQuad::Corner& out) const;

  float m_angle = 0.0f;
  float* m_alpha_ref = nullptr;
  cVector2 m_position;
  cVector2 m_size{1.0f, 1.0f};
  cVector2 m_tile;
  std::uint32_t m_render_type = 0;
  SpriteQuad m_quad;
  std::vector<SpriteQuad> m_quads;
  SpriteQuad m_quad2;
  MeshRenderInfo m_render_info;
  float m_anim_time = 0.0f;
  std::vector<Controller> m_controllers;
  bool m_inverse_x = false;
  bool m_inverse_y = false;
  bool m_double_anim_render = false;
  bool m_multi_sprites = false;
  bool m_geometry_dirty = true;
  bool m_lighting_enable = false;
  cFloat3 m_scale{1.0f, 1.0f, 1.0f};
  float m_yaw = 0.0f;
  float m_pitch = 0.0f;
  int m_light_table = 0;
  DXColor m_ambient_color{1, 1, 1, 1};
  DXColor m_specular_color{1, 1, 1, 1};
  DXColor m_emissive_color{1, 1, 1, 1};
  float m_power = 0.0f;
  DXColor m_color{1, 1, 1, 1};
  float m_anim_blend_time_left = 0.0f;
  float m_anim_blend_time = 0.15f;
  bool m_is_aniblend = false;
  float m_deep = 0.0f;

 public:
  float getDeep() const { return m_deep; }
};

}  // namespace Engine
