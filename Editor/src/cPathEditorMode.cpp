/*
 * Edits the paths of a mission: adding and deleting paths and points, dragging points, and
 * attaching alternative paths, called satellites, to a holder. One list of raw pointers owns
 * holders and satellites alike, and the holder's link decides which of two XML lists a path is
 * saved to. A panel button arms a command that stays armed until a later step of update() carries
 * it out. Each change to the points of an existing path is followed by a rebuild, since drawing
 * uses the sampled curve.
 */
#include "Editor/cPathEditorMode.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "Battle/cPanZoom.h"
#include "Editor/EditorOverlay.h"
#include "EditorLayout.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/Utf8Text.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Gfx/path/cPath.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/widgets/guiManager.h"

namespace {

// Colours are ARGB with alpha in the top byte, so 0xB4 makes the selected path's legs translucent.
constexpr std::uint32_t kSelectedPathColor = 0xFF00FF00u;
constexpr std::uint32_t kSelectedSatelliteColor = 0xFFFA0000u;
constexpr std::uint32_t kPathColor = 0xFF9600FFu;
constexpr std::uint32_t kHeldSatelliteColor = 0xFFBE0000u;
constexpr std::uint32_t kSatelliteColor = 0xFF140000u;
constexpr std::uint32_t kSelectedLegColor = 0xB40000FFu;
constexpr std::uint32_t kLastPointColor = 0xFAFF0000u;
// Side of a point's square in screen units; zooming does not alter it.
constexpr float kPointMark = 10.0f;

}  // namespace

cPathEditorMode::cPathEditorMode() { createPanel(); }

cPathEditorMode::~cPathEditorMode() { clear(); }

// Buttons are placed from the right and bottom edges: on a 1024 by 768 screen "add point to path"
// is at (784,718).
void cPathEditorMode::createPanel() {
  m_panel = std::make_unique<guiManager>();
  auto layout = editorlayout::open();
  const float w = static_cast<float>(gfxRenderer::screenWidth());
  const float h = static_cast<float>(gfxRenderer::screenHeight());
  struct Row {
    std::int32_t id;
    const wchar_t* caption;
    float dy;
  };
  const Row rows[] = {{kAddPath, L"add path", 0.0f},
                      {kAddPoint, L"add point to path", 50.0f},
                      {kDeletePath, L"delete selected path", 220.0f},
                      {kDeletePoint, L"delete point", 170.0f},
                      {kAddSatellite, L"add alternative path to selected", 100.0f}};
  for (const Row& row : rows)
    editorlayout::addButton(*m_panel, layout.get(), row.id, row.caption,
                            Engine::cVector2(w - 240.0f, h - row.dy));
}

// The selection goes first because it points into the list about to be freed.
void cPathEditorMode::clear() {
  m_selectedPath = nullptr;
  m_selectedPoint = -1;
  // Holders stand before their satellites: each deletion touches live paths only.
  for (cPath* path : m_paths) delete path;
  m_paths.clear();
}

// Unlinks, removes and then frees the path. The links must go before the delete, or a holder would
// keep a pointer to a freed satellite. The pointer is taken by value, so passing m_selectedPath
// works although that member is cleared on the way.
void cPathEditorMode::deletePath(cPath* path) {
  if (!path) return;
  if (path->getHolderCount() > 0)
    for (cPath* holder : m_paths) holder->removeSatellitePath(path);
  m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
  if (m_selectedPath == path) m_selectedPath = nullptr;
  delete path;
}

// Smallest id from 0 upwards that no listed path has: with 0, 1 and 3 in use it returns 2.
int cPathEditorMode::getFreePathId() const {
  std::set<int> used;
  for (const cPath* path : m_paths) used.insert(path->getId());
  int id = 0;
  while (used.count(id)) ++id;
  return id;
}

// Returns a new path that the caller must put into m_paths, which owns it, and rebuild once its
// points are in.
cPath* cPathEditorMode::readPath(Engine::iXML* node) {
  auto* path = new cPath(static_cast<unsigned>(node->getChildCount()));
  for (int i = 0; i < node->getChildCount(); ++i) {
    Engine::iXML* point = nullptr;
    if (node->getChildAt(i, point, nullptr) && point)
      path->addBasePoint(editorio::readPoint(point, "point", Engine::cVector2(0.0f, 0.0f)));
  }
  return path;
}

// Reads ordinary paths first and satellites second, because a satellite looks up its holder among
// the paths already listed. This also yields the holder-first order that clear() depends on.
void cPathEditorMode::load(Engine::iXML* missionNode) {
  clear();
  cEditorMode::load(missionNode);
  Engine::iXML* background = findBackground();
  if (!background) return;
  m_backgroundOffset = readBackgroundOffset(background);
  // Paths without an "id" get the smallest free one once every path is read.
  std::vector<cPath*> withoutId;
  if (Engine::iXML* list = editorio::child(background, "pathes"))
    for (int i = 0; i < list->getChildCount(); ++i) {
      Engine::iXML* node = nullptr;
      if (!list->getChildAt(i, node, nullptr) || !node) continue;
      cPath* path = readPath(node);
      if (node->getAttribute("id").empty()) {
        withoutId.push_back(path);
      } else {
        int id = 0;
        Engine::parseIntW(id, node->getAttribute("id"));
        path->setId(id);
      }
      path->rebuild();
      m_paths.push_back(path);
    }
  if (Engine::iXML* list = editorio::child(background, "satellite_pathes"))
    for (int i = 0; i < list->getChildCount(); ++i) {
      Engine::iXML* node = nullptr;
      if (!list->getChildAt(i, node, nullptr) || !node) continue;
      // A satellite that names no holder is dropped.
      if (node->getAttribute("satellite_of").empty()) {
        Engine::debugPrint("(WW) cPathEditorMode: a satellite path without satellite_of; dropped");
        continue;
      }
      int holderId = 0;
      Engine::parseIntW(holderId, node->getAttribute("satellite_of"));
      // Compares the ids known so far. Paths without an "id" are numbered only after both lists,
      // so a holder should carry its id in the file.
      auto holder = std::find_if(m_paths.begin(), m_paths.end(),
                                 [&](const cPath* p) { return p->getId() == holderId; });
      if (holder == m_paths.end()) {
        Engine::debugPrint("(WW) cPathEditorMode: no path %d holds a satellite; dropped", holderId);
        continue;
      }
      // Created only after the holder was found, so a dropped satellite leaves nothing to free.
      cPath* path = readPath(node);
      if (node->getAttribute("id").empty()) {
        withoutId.push_back(path);
      } else {
        int id = 0;
        Engine::parseIntW(id, node->getAttribute("id"));
        path->setId(id);
      }
      (*holder)->addSatellitePath(path);
      path->rebuild();
      m_paths.push_back(path);
    }
  // One at a time, so each id handed out is seen as used by the next search.
  for (cPath* path : withoutId) path->setId(getFreePathId());
}

// Rebuilds both lists from m_paths, creating a list element that does not exist yet. A background
// that is absent or not writable counts as saved.
bool cPathEditorMode::save() {
  Engine::cXML* background = editorio::writable(findBackground());
  if (!background) return true;
  auto list = [&](const char* name) {
    Engine::iXML* found = editorio::child(background, name);
    Engine::cXML* node = found ? editorio::writable(found) : background->addChild(name);
    if (node) node->clearChildren();
    return node;
  };
  Engine::cXML* paths = list("pathes");
  Engine::cXML* satellites = list("satellite_pathes");
  if (!paths || !satellites) return true;
  for (const cPath* path : m_paths) {
    // Having a holder is what makes a path a satellite; no separate flag is kept. Path 3 held by
    // path 0 goes to "satellite_pathes" with id 3 and satellite_of 0.
    const bool satellite = path->getHolderCount() > 0;
    Engine::cXML* node = (satellite ? satellites : paths)->addChild("path");
    node->setAttribute("id", std::to_wstring(path->getId()));
    if (satellite) {
      // The path is asked only for its number of holders, so the holder itself is found by
      // searching; the first match is the one written.
      auto holder = std::find_if(m_paths.begin(), m_paths.end(),
                                 [&](const cPath* p) { return p->hasSatellitePath(path); });
      if (holder != m_paths.end())
        node->setAttribute("satellite_of", std::to_wstring((*holder)->getId()));
    }
    for (const Engine::cVector2& point : path->getBasePoints())
      node->addChild("point")->setAttribute("point", editorio::formatPoint(point));
  }
  return true;
}

// Finds a point near the given position and selects it along with its path. A miss clears the
// point but keeps the path, so the path stays selected while the pointer travels to a panel
// button.
bool cPathEditorMode::pickPoint(float x, float y) {
  // Dividing by the zoom keeps the reach constant on screen: at zoom 2 it is half as many mode
  // units.
  const float r = kPickPixels / zoom();
  auto hit = [&](const cPath* path) {
    const std::vector<Engine::cVector2>& points = path->getBasePoints();
    for (std::size_t i = 0; i < points.size(); ++i)
      if (Engine::cVector2(points[i].x - x, points[i].y - y).getLength() < r)
        return static_cast<int>(i);
    return -1;
  };
  // The selected path is tried first, so where points of two paths coincide the selected one keeps
  // priority.
  if (m_selectedPath) {
    const int i = hit(m_selectedPath);
    if (i >= 0) {
      m_selectedPoint = i;
      return true;
    }
  }
  for (cPath* path : m_paths) {
    const int i = hit(path);
    if (i >= 0) {
      m_selectedPoint = i;
      m_selectedPath = path;
      return true;
    }
  }
  m_selectedPoint = -1;
  return false;
}

// Runs one frame: read the pointer, take a panel click, carry out the armed command if it can run,
// then pick or drag a point. Commands that finish return at once, so the same press does not also
// drag something.
void cPathEditorMode::update(float dt) {
  Engine::cVector2 p(0.0f, 0.0f);
  const bool down = pointerInMode(m_backgroundOffset, p);
  // True only on the frame the button goes down; "down" alone stays true during a drag.
  const bool press = down && hasPointerButtonToggled(0);
  // Forgetting the point while the button is up makes the pick below run anew each frame, so
  // hovering selects. With the button down the point is kept and the drag stays on it.
  if (!down) {
    m_isDragging = false;
    m_selectedPoint = -1;
  }
  // Zero means no click and leaves an armed command waiting, so a button id must not be 0.
  if (const std::int32_t clicked = m_panel->update(dt, nullptr)) m_command = clicked;

  auto newPath = [&](cPath* holder) {
    auto* path = new cPath(1);
    if (holder) holder->addSatellitePath(path);
    // The id is chosen before the path joins m_paths, so the path's own initial id does not count
    // as used.
    path->setId(getFreePathId());
    path->addBasePoint(p);
    m_paths.push_back(path);
    m_selectedPath = path;
  };
  switch (m_command) {
    case kAddPath:
      if (!press) break;
      newPath(nullptr);
      m_command = kNoCommand;
      return;
    case kAddSatellite:
      if (!press) break;
      // A satellite cannot be given satellites here. The command is used up even when nothing was
      // added.
      if (m_selectedPath && m_selectedPath->getHolderCount() == 0) newPath(m_selectedPath);
      m_command = kNoCommand;
      return;
    case kAddPoint:
      if (!press) break;
      if (m_selectedPath) {
        // Selecting the inserted point lets the user go on dragging it with the same press.
        m_selectedPoint = m_selectedPath->insertBasePoint(p);
        m_selectedPath->rebuild();
      }
      m_command = kNoCommand;
      return;
    // Needs no press on the map: the path selected last is deleted as soon as the button is
    // clicked.
    case kDeletePath:
      deletePath(m_selectedPath);
      m_selectedPath = nullptr;
      m_command = kNoCommand;
      m_selectedPoint = -1;
      return;
    default:
      break;
  }
  if (m_selectedPoint == -1) pickPoint(p.x, p.y);
  // Reached through the default case, since it needs the pick above. Hovering is enough to pick,
  // so the armed command removes the first point the pointer comes near, without a press.
  if (m_command == kDeletePoint && m_selectedPoint >= 0 && m_selectedPath) {
    // The samples still describe the curve before the removal.
    const bool hadCurve = m_selectedPath->getSampleCount() > 0;
    m_selectedPath->removeBasePoint(static_cast<unsigned>(m_selectedPoint));
    // A path that had no curve before the removal is deleted whole instead of being left with its
    // remaining points.
    if (!hadCurve) {
      deletePath(m_selectedPath);
      m_selectedPath = nullptr;
    } else {
      m_selectedPath->rebuild();
    }
    m_selectedPoint = -1;
    m_command = kNoCommand;
    return;
  }
  if (down && m_selectedPoint >= 0 && m_selectedPath) {
    m_selectedPath->setBasePoint(static_cast<unsigned>(m_selectedPoint), p.x, p.y);
    m_selectedPath->rebuild();
    m_isDragging = true;
  }
}

// The checks run in order of priority: the selected path first, then plain paths, then satellites
// of the selected path, then other satellites. A satellite with fewer than three points gets the
// plain colour.
std::uint32_t cPathEditorMode::colorOf(const cPath* path) const {
  const bool satellite = path->getHolderCount() > 0;
  if (path == m_selectedPath) return satellite ? kSelectedSatelliteColor : kSelectedPathColor;
  if (path->getBasePointCount() < 3 || !satellite) return kPathColor;
  if (m_selectedPath && m_selectedPath->hasSatellitePath(path)) return kHeldSatelliteColor;
  return kSatelliteColor;
}

void cPathEditorMode::draw() {
  m_panel->draw();
  // toScreen() ignores the result of modeToScreen(), which fails only without a camera, so this
  // check must come first.
  if (!cPanZoom::getInstance()) return;
  auto toScreen = [&](const Engine::cVector2& q) {
    Engine::cVector2 s;
    modeToScreen(q, m_backgroundOffset, s);
    return s;
  };
  // A point's square is centred on it.
  auto square = [&](const Engine::cVector2& q, std::uint32_t color) {
    const Engine::cVector2 s = toScreen(q);
    editoroverlay::drawRect(Engine::cVector2(s.x - kPointMark * 0.5f, s.y - kPointMark * 0.5f),
                            kPointMark, kPointMark, color);
  };
  for (const cPath* path : m_paths) {
    const std::uint32_t color = colorOf(path);
    const std::vector<Engine::cVector2> samples = [&] {
      std::vector<Engine::cVector2> out(path->getSampleCount());
      for (unsigned i = 0; i < out.size(); ++i) path->getSample(i, &out[i]);
      return out;
    }();
    const float width = path == m_selectedPath ? 3.0f : 1.0f;
    for (std::size_t i = kSampleStride; i < samples.size(); i += kSampleStride)
      editoroverlay::drawLine(toScreen(samples[i - kSampleStride]), toScreen(samples[i]), color,
                              width);
    const std::vector<Engine::cVector2>& points = path->getBasePoints();
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (path == m_selectedPath)
        editoroverlay::drawLine(toScreen(points[i - 1]), toScreen(points[i]), kSelectedLegColor,
                                2.0f);
      // Marks each point but the last, which gets its own colour below and so shows which way the
      // path runs. A path of one point shows just that last mark.
      square(points[i - 1], color);
    }
    if (!points.empty()) square(points.back(), kLastPointColor);
    if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->flush();
  }
}

// The text names the selected path's id, and the longest int still fits the buffer with room to
// spare.
std::wstring cPathEditorMode::getDescription() {
  char text[100];
  if (m_selectedPath)
    std::snprintf(text, sizeof text, "Path editor. %d is selected", m_selectedPath->getId());
  else
    std::snprintf(text, sizeof text, "Path editor mode. No selected path");
  return Engine::utf8CStrToWide(text);
}
