// Engine::cState: what a control shows. A texture (plain, or a sub-texture of
// an atlas), how it is cut into animation frames (a grid of columns and rows,
// or a frame list read from an "AnimXML" document), the animation length and
// loop flag, and optionally a mesh with a mesh animation. The second base of
// cControl.
// Resources come from the resource manager by name; the state holds one
// reference to each of its texture, mesh and animation and gives it back when
// replaced or destroyed, without deleting anything: the manager keeps owning
// them (an unused one stays registered for the next taker).
#pragma once

#include <string>
#include <vector>

#include "Engine/cRect.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cVector2.h"
#include "Engine/iResourceManager.h"

namespace Engine {

class iXML;
class cTexture;
class iMesh;
class cAnimation;

// One frame of an AnimXML document.
struct AnimFrame {
  cVector2 offset;  // shift of the frame's image against the control's centre
  cRect rect;       // the frame's image in the texture, in texture pixels
};

class cState {
 public:
  cState();
  cState(const cState& other);
  cState& operator=(const cState& other);
  virtual ~cState();

  // Reads the look from a control's node; see the .cpp for the attributes.
  virtual void load(iXML* node);
  virtual cTexture* getTexture() { return m_texture.get(); }
  // Each releases the old resource and takes one reference to the new one
  // (null: none). A control overrides them to manage its animation blend.
  virtual void setMesh(iMesh* mesh);
  virtual void setAnimation(cAnimation* animation);
  iMesh* getMesh() const { return m_mesh.get(); }
  cAnimation* getAnimation() const { return m_animation.get(); }

  bool operator!=(const cState& other) const;
  bool operator==(const cState& other) const { return !(*this != other); }

  // Takes one reference to the texture (null: none). Atlas sheets are a
  // programming error here (reported, then taken all the same).
  void setTexture(cTexture* texture);
  // An empty name gives no texture.
  void setTextureByName(const std::string& name);
  // Empty without a texture.
  std::string getTextureName();

  const SubTextureInfo& getSubTexture() const { return m_sub_texture; }
  const std::vector<AnimFrame>& getFrameList() const { return m_animframe_list; }
  const cVector2& getFrameSize() const { return m_frame_size; }
  float getAnimLength() const { return m_anim_length; }
  unsigned getAnimFramesCount() const { return m_anim_frames_count; }
  unsigned getAnimColumns() const { return m_anim_columns; }
  unsigned getAnimRows() const { return m_anim_rows; }
  bool getPlayAnimation() const { return m_play_animation; }
  bool getAnimLoop() const { return m_anim_loop; }

 protected:
  template <class T>
  using Held = cResourceHandle<T, ResourceRelease::KeepRegistered>;

  void setupSubTexture(const std::string& name);

  SubTextureInfo m_sub_texture{-1, {}, {}};
  std::vector<AnimFrame> m_animframe_list;
  cVector2 m_frame_size;
  float m_anim_length = 1.0f;
  unsigned m_anim_frames_count = 1;
  unsigned m_anim_columns = 1;
  unsigned m_anim_rows = 1;
  bool m_play_animation = false;
  bool m_anim_loop = true;
  Held<cAnimation> m_animation;
  Held<iMesh> m_mesh;
  Held<cTexture> m_texture;
};

}  // namespace Engine
