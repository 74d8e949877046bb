// Attributes of a control's node read here:
//   "AnimXML"  a frame-list document: root "frame_size", "texture", "count",
//              one child per frame with "frame_offset" and "rect";
//   "Picture", "frames_count", "anim_columns", "anim_rows"  the grid form;
//   "anim_length", "PlayAnimation", "anim_loop"  in both forms;
//   "Mesh", "Animation"  a mesh and its animation from the resource manager.
// Values that would later divide or index (zero columns or rows, a frame
// count past the frames present) are corrected here with a logged warning.
#include "ui/cState.h"

#include <algorithm>
#include <exception>
#include <string>

#include "Engine/EngineErrors.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cAnimation.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cTexture.h"
#include "Engine/cXML.h"
#include "Engine/iMesh.h"
#include "Engine/iXML.h"

namespace Engine {

namespace {

iResourceManager* resources() { return iResourceManager::getInstance(); }

std::string attributeText(iXML* node, const char* name) {
  return wideToUtf8(node->getAttribute(name));
}

}  // namespace

cState::cState() = default;

// The handles take their own references.
cState::cState(const cState& other) = default;

cState& cState::operator=(const cState& other) {
  if (this == &other) return *this;
  if (other.m_texture.get() != m_texture.get()) m_texture = other.m_texture;
  setMesh(other.m_mesh.get());
  if (other.m_animation.get() != m_animation.get()) setAnimation(other.m_animation.get());
  m_anim_rows = other.m_anim_rows;
  m_anim_columns = other.m_anim_columns;
  m_anim_frames_count = other.m_anim_frames_count;
  m_anim_length = other.m_anim_length;
  m_anim_loop = other.m_anim_loop;
  m_play_animation = other.m_play_animation;
  m_sub_texture = other.m_sub_texture;
  m_animframe_list = other.m_animframe_list;
  m_frame_size = other.m_frame_size;
  return *this;
}

cState::~cState() = default;

bool cState::operator!=(const cState& o) const {
  return m_texture.get() != o.m_texture.get() || m_animation.get() != o.m_animation.get() ||
         m_mesh.get() != o.m_mesh.get() || m_anim_rows != o.m_anim_rows ||
         m_anim_columns != o.m_anim_columns || m_anim_frames_count != o.m_anim_frames_count ||
         m_anim_length != o.m_anim_length || m_anim_loop != o.m_anim_loop ||
         m_play_animation != o.m_play_animation || m_frame_size.x != o.m_frame_size.x ||
         m_frame_size.y != o.m_frame_size.y;
}

void cState::setMesh(iMesh* mesh) { m_mesh.share(mesh); }

void cState::setAnimation(cAnimation* animation) { m_animation.share(animation); }

void cState::setupSubTexture(const std::string& name) {
  m_sub_texture = SubTextureInfo{-1, {}, {}};
  if (!m_texture || !m_texture->isAtlas()) return;
  if (iResourceManager* rm = resources())
    if (const SubTextureInfo* info = rm->getSubTextureInfo(name)) m_sub_texture = *info;
}

void cState::setTexture(cTexture* texture) {
  if (texture && resources() && resources()->isAtlasTexture(texture)) ENGINE_ASSERT(false);
  m_texture.share(texture);
  if (texture)
    setupSubTexture(texture->getName());
  else
    m_sub_texture = SubTextureInfo{-1, {}, {}};
}

void cState::setTextureByName(const std::string& name) {
  m_texture.reset();
  if (!name.empty() && resources()) m_texture.adopt(resources()->getTexture(name));
  setupSubTexture(name);
}

namespace {

// A resource that cannot be had (a name of another kind, a broken file)
// leaves the state without it; the layout goes on loading.
template <class T, class Get>
T* loadResource(const std::string& name, const char* what, Get get) {
  if (name.empty() || !resources()) return nullptr;
  try {
    return get(name);
  } catch (const std::exception& e) {
    debugPrint("(EE) cState: %s \"%s\": %s", what, name.c_str(), e.what());
  }
  return nullptr;
}

}  // namespace

std::string cState::getTextureName() {
  if (!m_texture || !resources()) return {};
  return resources()->getResourceName(m_texture.get());
}

void cState::load(iXML* node) {
  if (!node) return;
  const std::string animXml = attributeText(node, "AnimXML");
  const std::string meshName = attributeText(node, "Mesh");
  const std::string animationName = attributeText(node, "Animation");
  std::string textureName;
  if (!animXml.empty()) {
    // Given back when read: deleted only when nobody else took the document.
    cResourceHandle<cXML> doc;
    if (resources()) doc.adopt(resources()->getXML(animXml));
    m_anim_columns = 1;
    m_anim_rows = 1;
    if (doc) {
      parseVector2W(m_frame_size, doc->getAttribute("frame_size"));
      textureName = wideToUtf8(doc->getAttribute("texture"));
      parseUIntW(m_anim_frames_count, doc->getAttribute("count"));
      const int n = std::max(doc->getChildCount(), 0);
      ENGINE_ASSERT(static_cast<unsigned>(n) == m_anim_frames_count);
      m_animframe_list.assign(static_cast<std::size_t>(n), AnimFrame{});
      for (int i = 0; i < n; ++i) {
        iXML* child = nullptr;
        if (!doc->getChildAt(i, child, nullptr) || !child) continue;
        parseVector2W(m_animframe_list[i].offset, child->getAttribute("frame_offset"));
        parseRectW(m_animframe_list[i].rect, child->getAttribute("rect"));
      }
      // A count past the frames present would index beyond the list.
      if (m_anim_frames_count > static_cast<unsigned>(n)) {
        debugPrint("(WW) cState: \"%s\" names %u frames but holds %d.", animXml.c_str(),
                   m_anim_frames_count, n);
        m_anim_frames_count = static_cast<unsigned>(std::max(n, 1));
      }
    } else {
      debugPrint("(WW) cState: frame list \"%s\" not found.", animXml.c_str());
      m_animframe_list.clear();
    }
  } else {
    textureName = attributeText(node, "Picture");
    parseUIntW(m_anim_frames_count, node->getAttribute("frames_count"));
    parseUIntW(m_anim_columns, node->getAttribute("anim_columns"));
    parseUIntW(m_anim_rows, node->getAttribute("anim_rows"));
    if (m_anim_columns == 0 || m_anim_rows == 0) {
      debugPrint("(WW) cState: a frame grid needs at least one column and row.");
      m_anim_columns = std::max(m_anim_columns, 1u);
      m_anim_rows = std::max(m_anim_rows, 1u);
    }
    const unsigned long cells = static_cast<unsigned long>(m_anim_columns) * m_anim_rows;
    if (m_anim_frames_count > cells) m_anim_frames_count = static_cast<unsigned>(cells);
  }
  if (m_anim_frames_count == 0) m_anim_frames_count = 1;

  m_texture.reset();
  if (!textureName.empty() && resources()) m_texture.adopt(resources()->getTexture(textureName));
  setupSubTexture(textureName);

  m_mesh.reset();
  m_mesh.adopt(loadResource<iMesh>(meshName, "mesh",
                                   [](const std::string& n) { return resources()->getMesh(n); }));
  m_animation.reset();
  m_animation.adopt(loadResource<cAnimation>(animationName, "animation", [](const std::string& n) {
    return resources()->getAnimation(n);
  }));

  parseFloatW(m_anim_length, node->getAttribute("anim_length"));
  parseBoolW(m_play_animation, node->getAttribute("PlayAnimation"));
  parseBoolW(m_anim_loop, node->getAttribute("anim_loop"));
}

}  // namespace Engine
