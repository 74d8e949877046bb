// How a mission is laid out: the background picture gives the playfield
// (W x H pixels); the catalogue's reference field (1024 x 768) is centred on
// it and every position of the file is shifted by that field offset. The
// tower-cell grid covers the reference field with whole cells, overhanging it
// equally on both sides; the mask file holds one byte per cell, row by row.
#include "Battle/cWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <list>
#include <string>

#include "Battle/cConstructionsManager.h"
#include "Battle/cMissionManager.h"
#include "Battle/cSaveReader.h"
#include "Battle/cTournamentWaveGenerator.h"
#include "Battle/cWave.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cSound.h"
#include "Engine/cSoundResource.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/path/cPath.h"
#include "Gfx/render/gfxLayerCache.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/cGlow.h"
#include "Progress/Currencies.h"
#include "Progress/MissionAwards.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "SaveStream.h"
#include "Widgets/cGameSoundManager.h"

// A distance of 35 units turned into a count of path samples, cut to a whole number.
// loadTowerPlaces subtracts it from a sample index to step back along a path without measuring
// lengths.
const int cWorld::kStopPointSamples = static_cast<int>(35.0f * cWorld::kSamplesPerUnit);

namespace {

constexpr const char* kCatalogue = "game/worlds.xml";
// The running limit of the stop-point search starts here (units).
constexpr float kFarAway = 1e13f;
// Mask files larger than this are not read (a grid of 1000 x 1000 cells).
constexpr std::uint32_t kMaxMaskBytes = 1000u * 1000u;

// Gives an empty handle when there is no resource manager, so callers test the handle before they
// use the document.
Engine::cResourceHandle<Engine::cXML> loadDocument(const std::string& name) {
  Engine::cResourceHandle<Engine::cXML> doc;
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    doc.adopt(resources->getXML(name));
  return doc;
}

Engine::cVector2 readPoint(Engine::iXML* node, const char* name) {
  Engine::cVector2 p(0.0f, 0.0f);
  Engine::parseVector2(p, node->getAttributeUtf8(name));
  return p;
}

// Moves a position of the mission file into the space of the background picture. Whatever is
// compared with paths, cells or units in play has to pass through this once, and only once.
Engine::cVector2 shifted(const Engine::cVector2& p, const Engine::cVector2& offset) {
  return Engine::cVector2(p.x + offset.x, p.y + offset.y);
}

// The starting lives of a mission whose "lives" cannot be used: what every
// mission of the campaign gives, so the mission can still be played.
constexpr int kFallbackLives = 20;

// A count of the mission read from its attribute. A missing (or empty)
// attribute gives `missing`, with one "(WW) " line when `reportMissing`; a
// text that holds no number the count can take (a word, ".5", "inf", a
// number beyond int) gives `refused`; a number below `least` gives `below`; a
// number with text after it ("20 lives") is used as read. Each of these
// writes one "(WW) " line.
int readMissionCount(Engine::iXML* mission, const char* name, int missing, bool reportMissing,
                     int refused, int least, int below) {
  const std::string_view text = mission->getAttributeUtf8(name);
  if (text.empty()) {
    if (reportMissing) Engine::debugPrint("(WW) mission %s not given; %d is used", name, missing);
    return missing;
  }
  int value = 0;
  const Engine::eNumberText read = Engine::readNumber(value, text);
  if (read == Engine::eNumberText::kNoNumber) {
    Engine::debugPrint("(WW) mission %s '%s' is not a number; %d is used", name,
                       Engine::logExcerpt(text).c_str(), refused);
    return refused;
  }
  // The range is tested before trailing text is reported, so "0 lives" with a least of 1 gives a
  // single line, the one about the range, and returns `below`.
  if (value < least) {
    Engine::debugPrint("(WW) mission %s %d is below %d; %d is used", name, value, least, below);
    return below;
  }
  if (read == Engine::eNumberText::kTextAfter)
    Engine::debugPrint("(WW) mission %s '%s' has text after its number; %d is used", name,
                       Engine::logExcerpt(text).c_str(), value);
  return value;
}

// Calls f for the children of the named list in file order. A missing parent or list means no call
// at all, so optional sections of a mission need no test at the call site.
template <class F>
void forEachChild(Engine::iXML* parent, const char* listName, F&& f) {
  Engine::iXML* list = nullptr;
  if (!parent || !parent->getChild(listName, list) || !list) return;
  for (int i = 0; i < list->getChildCount(); ++i) {
    Engine::iXML* node = nullptr;
    if (list->getChildAt(i, node, nullptr) && node) f(node);
  }
}

// The mission icons handed out by loadMissionIcon; a list, so that the
// pointers given out stay where they are while more are appended.
std::list<std::shared_ptr<cWorld::sMissionIconConfig>> g_missionIcons;

}  // namespace

// Each call reads the catalogue and world file and appends a new record, even when the mission or
// its icon is not found, so the result is never null. The pointer leads into g_missionIcons and
// holds until clearMissionIcons runs; copy the shared_ptr to keep a record longer.
std::shared_ptr<cWorld::sMissionIconConfig>* loadMissionIcon(const int& worldIndex,
                                                             const int& missionIndex) {
  auto record = std::make_shared<cWorld::sMissionIconConfig>();
  auto catalogue = loadDocument(kCatalogue);
  Engine::iXML* entry = findWorldNode(catalogue.get(), worldIndex);
  std::string path;
  if (entry) Engine::parseString(path, entry->getAttributeUtf8("path"));
  auto file = path.empty() ? Engine::cResourceHandle<Engine::cXML>() : loadDocument(path);
  Engine::iXML* mission = nullptr;
  Engine::iXML* icon = nullptr;
  if (file && file->getChildAt(missionIndex, mission, nullptr) && mission &&
      mission->getChild("mission_icon", icon) && icon) {
    record->animation = std::make_shared<gfxAnimation2>(icon);
    Engine::parseBool(record->needShowIndex, icon->getAttributeUtf8("need_show_index"));
    Engine::parseUInt(record->buttonAnchor, icon->getAttributeUtf8("button_anchor"));
  }
  g_missionIcons.push_back(record);
  return &g_missionIcons.back();
}

// Ends the pointers that loadMissionIcon returned, since they point at the list's own elements.
// Records whose shared_ptr was copied live on.
void clearMissionIcons() { g_missionIcons.clear(); }

// Only the catalogue is read here. loadWorld has to pick a world before loadMission can find any
// mission.
cWorld::cWorld() : m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f)) { loadCatalogue(); }

// m_paths holds raw pointers owned by this object, so they are deleted by hand here, as in
// clearGeometry and loadPaths. The icon list is shared by the whole program, so the end of any
// cWorld empties it.
cWorld::~cWorld() {
  for (cPath* path : m_paths) delete path;
  clearMissionIcons();
}

void cWorld::updateGlow(float dt) { m_glow->update(dt); }

// Reads what all worlds share: the game-over tint, the tower-cell strip with its size, and the
// optional path marker. Without the catalogue these members keep their initial values and
// loadWorld finds no worlds.
void cWorld::loadCatalogue() {
  m_catalogue = loadDocument(kCatalogue);
  if (!m_catalogue) return;
  Engine::iXML* root = m_catalogue.get();
  DXColor tint(1.0f, 1.0f, 1.0f, 1.0f);
  Engine::parseColor(tint, root->getAttributeUtf8("game_over_color"));
  m_gameOverColor = tint.toD3DColor();
  Engine::iXML* cell = nullptr;
  if (root->getChild("cell", cell) && cell) {
    m_cellAnimation = std::make_unique<gfxAnimation2>(cell);
    // One frame is 2 units narrower and lower than the layout: the strip's
    // cells touch, and the shrunk frame keeps neighbours from bleeding in.
    cRect rect;
    m_cellAnimation->getTextureRect(&rect);
    rect.right -= 2.0f;
    rect.bottom -= 2.0f;
    m_cellAnimation->setTextureRect(rect);
    m_cellAnimation->load(cell);
    Engine::parseInt(m_cellSize, cell->getAttributeUtf8("cell_size"));
    // The scale makes one frame fill one cell: a cell_size of 64 with a frame shown 62 wide gives
    // about 1.03. Both numbers are ints, so without the casts the division would give 1. The test
    // on the width keeps a zero divisor out.
    const int frameWidth = m_cellAnimation->getDisplayedWidth();
    if (m_cellSize > 0 && frameWidth > 0)
      m_cellScale = static_cast<float>(m_cellSize) / static_cast<float>(frameWidth);
  }
  if (m_cellSize <= 0)
    Engine::debugPrint("(EE) cWorld: '%s' gives no positive cell_size; no tower cells", kCatalogue);
  // When the catalogue has this node, drawBackground marks the sample points of the paths with the
  // sprite; without it only the picture is drawn.
  Engine::iXML* point = nullptr;
  if (root->getChild("point", point) && point) m_pointSprite = std::make_unique<gfxSprite>(point);
}

// Returns false only for an index outside the catalogue's list. An entry without a readable file
// still gives true, but then getMissionCount is 0 and loadMission fails. The old world file is let
// go before the index is tested, so a refused index leaves no world loaded.
bool cWorld::loadWorld(int worldIndex) {
  m_worldFile = Engine::cResourceHandle<Engine::cXML>();
  m_worldFileName.clear();
  m_worldIndex = worldIndex;
  m_worldNumber = ::getWorldNumber(worldIndex);
  Engine::iXML* worlds = nullptr;
  const int count = m_catalogue && m_catalogue->getChild("worlds", worlds) && worlds
                        ? worlds->getChildCount()
                        : 0;
  if (worldIndex < 0 || worldIndex >= count) return false;
  Engine::iXML* entry = findWorldNode(m_catalogue.get(), worldIndex);
  if (!entry) return true;
  std::string path;
  Engine::parseString(path, entry->getAttributeUtf8("path"));
  m_worldFileName = path;
  if (!path.empty()) m_worldFile = loadDocument(path);
  if (m_worldFile) {
    // Set to -1 before the parse, so that the number of the world loaded before cannot carry over
    // when the parse writes nothing.
    m_missionsToOpenNextWorld = -1;
    Engine::parseInt(m_missionsToOpenNextWorld,
                     m_worldFile->getAttributeUtf8("missions_to_open_next_world"));
  }
  Engine::iXML* title = nullptr;
  m_title.clear();
  if (entry->getChild("title", title) && title) m_title = title->getAttribute("string");
  return true;
}

// Reads the current world's file again, taking the index from the game state, or 0 without one.
// The catalogue itself is not read again.
bool cWorld::reloadWorld() {
  const cGameState* state = cGameState::getInstance();
  const int index = state ? state->m_currentWorld : 0;
  // This object's handle is released before dropResource is called, so that it does not hold on to
  // the old document while the resource manager is asked to drop it.
  m_worldFile = Engine::cResourceHandle<Engine::cXML>();
  if (Engine::iXML* entry = findWorldNode(m_catalogue.get(), index)) {
    std::string path;
    Engine::parseString(path, entry->getAttributeUtf8("path"));
    if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
      if (!path.empty()) resources->dropResource(path);
  }
  return loadWorld(index);
}

// Each child of the world file's root counts as one mission, and loadMission uses the same child
// index, so valid indices run from 0 to this count minus 1.
int cWorld::getMissionCount() const { return m_worldFile ? m_worldFile->getChildCount() : 0; }

// Steps through the table's index and not through number + 1, so the world numbers need not be
// consecutive. Gives -1 when the current number is not in the table or is its last entry: in a
// table of 3, index 2 has no successor.
int cWorld::getNextWorldNumber() const {
  const int index = ::getWorldIndex(m_worldNumber);
  if (index < 0 || index + 1 >= getWorldsTableCount()) return -1;
  return ::getWorldNumber(index + 1);
}

// Reads the mission's counts, then its geometry, then its waves; the waves come last because their
// groups are checked against the ids of the built paths. When the mission node is missing it
// returns false with the previous mission's data untouched, though the world's sound may already
// have started for index 0.
bool cWorld::loadMission(int missionIndex) {
  Engine::iXML* root = m_worldFile.get();
  if (root && missionIndex == 0) {
    std::string sound;
    Engine::parseString(sound, root->getAttributeUtf8("sound"));
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!sound.empty() && resources) {
      // The playing sound is built on the raw pointer of m_soundResource, so it has to go before
      // that handle takes another resource.
      m_sound.reset();
      m_soundResource.adopt(resources->getSound(sound));
      if (m_soundResource) {
        m_sound = std::make_unique<Engine::cSound>(m_soundResource.get(), false);
        m_sound->play();
      }
    }
  }
  Engine::iXML* mission = nullptr;
  if (!root || !root->getChildAt(missionIndex, mission, nullptr) || !mission) return false;

  sMissionLevel level;
  // Money that cannot be read keeps the previous mission's, as a missing one
  // does; lives that are missing or cannot be read (or none) would lose the
  // mission at its first step, so they fall back to a count the mission can
  // be played with.
  m_moneyStart = readMissionCount(mission, "money_start", m_moneyStart, false, m_moneyStart, 0, 0);
  m_startLives =
      readMissionCount(mission, "lives", kFallbackLives, true, kFallbackLives, 1, kFallbackLives);
  const auto awards = readMissionAwards(mission->getAttributeUtf8("money_finish"), true);
  std::copy(awards.begin(), awards.end(), std::begin(m_moneyFinish));
  level.moneyStart = m_moneyStart;
  level.lives = m_startLives;
  std::copy(std::begin(m_moneyFinish), std::end(m_moneyFinish), level.moneyFinish);
  // The game state receives the values that change during play, while m_startLives keeps the
  // starting count that onBoxHit divides by.
  if (cGameState* state = cGameState::getInstance()) {
    currency::set(ePlayerCurrency::kMoney, m_moneyStart);
    state->m_lives = m_startLives;
    state->setIntValue("mission_lives_start", m_startLives);
  }
  // Replacing the whole record empties the lists of the previous mission. This has to come before
  // loadGeometry and loadWaves, which append to m_level.
  m_level = std::move(level);

  // A new manager starts without the waves of the last mission. It must exist before loadGeometry,
  // which uses it without a test.
  m_missionManager = std::make_unique<cMissionManager>();
  // Called even when the mission has no background, so that no paths, cells or bridges of the
  // previous mission remain.
  clearGeometry();
  Engine::iXML* background = nullptr;
  if (mission->getChild("background", background) && background) {
    m_level.hasBackground = true;
    loadGeometry(background);
  }
  loadWaves(mission, missionIndex);
  // m_waveCountdown is 0 when none is running, 1 or 2 for the waves still to start, and -1 once it
  // has run out. A countdown running while a mission is loaded is ended at once, and the next
  // takeCountdownExpired reports it.
  if (m_waveCountdown > 0) m_waveCountdown = -1;
  return true;
}

// Brings the playfield back to an empty state: no rows, no columns and an empty mask, so the cell
// loops do nothing and isBuildable finds no cell. The version step changes the key of the cached
// background.
void cWorld::clearGeometry() {
  ++m_backgroundVersion;
  m_extraTowerPlaces.clear();
  m_background.reset();
  m_backgroundWidth = m_backgroundHeight = 0;
  m_fieldWidth = m_fieldHeight = 0;
  m_fieldOffset = Engine::cVector2(0.0f, 0.0f);
  m_columns = m_rows = 0;
  m_mask.clear();
  for (cPath* path : m_paths) delete path;
  m_paths.clear();
  m_satellitePaths.clear();
  m_bridges.clear();
  if (cConstructionsManager* constructions = getConstructionsManager())
    constructions->clearCrossroads();
}

// Each step builds on the ones before: the picture's size gives the field and its offset, these
// give the grid, and the grid gives the exact size the mask file must have.
void cWorld::loadGeometry(Engine::iXML* background) {
  ++m_backgroundVersion;
  m_background = std::make_unique<gfxSprite>(background, "background");
  m_backgroundWidth = m_background->getDisplayedWidth();
  m_backgroundHeight = m_background->getDisplayedHeight();
  loadWorldSize();
  int referenceWidth = 0;
  int referenceHeight = 0;
  getWorldSize(referenceWidth, referenceHeight);
  // A side whose reference size is not the expected one takes the picture's own size, which makes
  // the offset on that axis 0.
  m_fieldWidth = referenceWidth == 1024 ? 1024 : m_backgroundWidth;
  m_fieldHeight = referenceHeight == 768 ? 768 : m_backgroundHeight;
  // A picture of 1366 x 768 around a field of 1024 x 768 gives (171, 0), so a file position of
  // (100, 200) becomes (271, 200). An odd difference keeps its half pixel here, unlike in the grid
  // origin below.
  m_fieldOffset = Engine::cVector2((m_backgroundWidth - m_fieldWidth) * 0.5f,
                                   (m_backgroundHeight - m_fieldHeight) * 0.5f);
  // m_level keeps positions as the file gives them, while the members used in play hold shifted
  // ones. The same split holds for paths, bridges, crossroads and tower places.
  m_level.boxExplodingPos = readPoint(background, "box_exploding_pos");
  m_boxExplodingPos = shifted(m_level.boxExplodingPos, m_fieldOffset);

  if (m_cellSize > 0) {
    // Rounded up so that the cells cover the whole field: with cells of 60, a width of 1024 needs
    // 18 columns and a height of 768 needs 13 rows.
    m_columns = static_cast<int>(std::ceil(static_cast<float>(m_fieldWidth) / m_cellSize));
    m_rows = static_cast<int>(std::ceil(static_cast<float>(m_fieldHeight) / m_cellSize));
  } else {
    m_columns = m_rows = 0;
  }
  // Half of the overhang lies on each side. With 18 columns of 60 the grid is 1080 wide, so x
  // starts at (1024 - 1080) / 2 = -28 from the field's edge, or 143 once an offset of 171 is
  // added. The halving is done on ints, so the grid gets no half pixel of its own.
  m_gridOrigin = Engine::cVector2(
      static_cast<float>((m_fieldWidth - m_columns * m_cellSize) / 2) + m_fieldOffset.x,
      static_cast<float>((m_fieldHeight - m_rows * m_cellSize) / 2) + m_fieldOffset.y);
  // Every cell starts as 0 and stays so unless loadMask accepts a file; until then isBuildable
  // gives a non-zero value only at the extra tower places.
  m_mask.assign(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns), 0);
  Engine::parseString(m_level.maskName, background->getAttributeUtf8("mask"));
  loadMask(m_level.maskName);

  m_missionManager->load(background, m_fieldOffset);
  // Half the difference between picture and screen, negative when the picture is the smaller one.
  // It differs from m_fieldOffset, which centres the reference field.
  const Engine::cVector2 screenOffset(
      static_cast<float>((m_backgroundWidth - gfxRenderer::screenWidth()) / 2),
      static_cast<float>((m_backgroundHeight - gfxRenderer::screenHeight()) / 2));
  m_missionManager->loadBackground(background, screenOffset);
  forEachChild(background, "objects", [this](Engine::iXML* node) {
    sMissionLevel::sObject object;
    Engine::parseUInt(object.id, node->getAttributeUtf8("id"));
    object.position = readPoint(node, "position");
    m_level.objects.push_back(object);
  });

  // Paths come first because the other three use m_paths: bridges are added to each path,
  // crossroads are given the whole list, and tower places look for the nearest one.
  loadPaths(background);
  loadBridges(background);
  loadCrossroads(background);
  loadTowerPlaces(background);
}

// Takes the file whole or not at all. On any failure the zeros set by loadGeometry stay and
// m_level.mask is left empty.
void cWorld::loadMask(const std::string& name) {
  if (name.empty() || m_mask.empty()) return;
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (!files || !files->fileExists(name)) return;
  std::unique_ptr<Engine::iFile> file;
  try {
    file.reset(files->openRead(name));
  } catch (const std::exception&) {
    return;
  }
  // The size must be exactly rows times columns, 234 bytes for a grid of 18 x 13. A file made for
  // another cell size would put its values into the wrong cells.
  if (!file || file->getSize() != m_mask.size() || file->getSize() > kMaxMaskBytes) return;
  // Read into a separate buffer, so that a short read cannot leave m_mask half filled.
  std::vector<std::uint8_t> bytes(m_mask.size());
  if (file->read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size()) return;
  m_mask = bytes;
  m_level.mask = bytes;
}

// Main paths are built before satellites, because a satellite finds its owner by id in m_paths.
// The version changes since path samples can be part of the drawn background.
void cWorld::loadPaths(Engine::iXML* background) {
  ++m_backgroundVersion;
  for (cPath* path : m_paths) delete path;
  m_paths.clear();
  m_satellitePaths.clear();
  // Fills the record with the file's own points and returns a new path built from the shifted
  // ones. The caller must keep or delete that path.
  auto readPath = [this](Engine::iXML* node, sMissionLevel::sPath& record) {
    Engine::parseInt(record.id, node->getAttributeUtf8("id"));
    for (int i = 0; i < node->getChildCount(); ++i) {
      Engine::iXML* point = nullptr;
      if (node->getChildAt(i, point, nullptr) && point)
        record.points.push_back(readPoint(point, "point"));
    }
    auto* path = new cPath(static_cast<unsigned>(record.points.size()));
    path->setId(record.id);
    for (const Engine::cVector2& p : record.points) path->addBasePoint(shifted(p, m_fieldOffset));
    path->build();
    return path;
  };
  forEachChild(background, "pathes", [&](Engine::iXML* node) {
    sMissionLevel::sPath record;
    cPath* path = readPath(node, record);
    // Recorded before the sample test, so a dropped path is still in m_level.paths and the indices
    // of that list need not match those of m_paths.
    m_level.paths.push_back(record);
    // A curve needs 3 base points (the editor draws one from there on);
    // fewer build no samples and the path goes.
    if (path->getSampleCount() == 0) {
      Engine::debugPrint("(WW) cWorld: path %d has too few points; dropped", record.id);
      delete path;
      return;
    }
    m_paths.push_back(path);
  });
  forEachChild(background, "satellite_pathes", [&](Engine::iXML* node) {
    sMissionLevel::sPath record;
    Engine::parseInt(record.satelliteOf, node->getAttributeUtf8("satellite_of"));
    cPath* satellite = readPath(node, record);
    m_level.satellites.push_back(record);
    cPath* owner = nullptr;
    // With duplicate ids the first path in file order is the owner, the same choice getPathById
    // makes.
    for (cPath* path : m_paths)
      if (path->getId() == record.satelliteOf) {
        owner = path;
        break;
      }
    // Also met when the owner had too few points and was dropped above. The satellite's record
    // stays in m_level.
    if (!owner) {
      delete satellite;
      return;
    }
    owner->addSatellitePath(satellite);
    m_satellitePaths.emplace_back(satellite);
  });
}

void cWorld::loadBridges(Engine::iXML* background) {
  m_bridges.clear();
  forEachChild(background, "bridges", [this](Engine::iXML* node) {
    auto sprite = std::make_shared<gfxSprite>(node);
    // Copied before the sprite is moved, because the record below needs the position as the file
    // gives it.
    const Engine::cVector2 position = *sprite->getPosition();
    sprite->setPosition(shifted(position, m_fieldOffset));
    m_bridges.push_back(sprite);
    sMissionLevel::sBridge record{position, readPoint(node, "enter_pos"),
                                  readPoint(node, "exit_pos")};
    m_level.bridges.push_back(record);
    const Engine::cVector2 enter = shifted(record.enter, m_fieldOffset);
    const Engine::cVector2 exit = shifted(record.exit, m_fieldOffset);
    // Every path is offered each bridge by its shifted ends, since the file does not say which
    // path it belongs to.
    for (cPath* path : m_paths) path->addBridge(enter.x, enter.y, exit.x, exit.y);
  });
}

// Crossroads go into m_level even without a constructions manager. With one, the old ones are
// cleared first, and m_paths must already be filled.
void cWorld::loadCrossroads(Engine::iXML* background) {
  cConstructionsManager* constructions = getConstructionsManager();
  if (constructions) constructions->clearCrossroads();
  forEachChild(background, "crossroads", [&](Engine::iXML* node) {
    sMissionLevel::sCrossroad record;
    record.position = readPoint(node, "position");
    Engine::parseFloat(record.radius, node->getAttributeUtf8("radius"));
    m_level.crossroads.push_back(record);
    if (constructions)
      constructions->addCrossroad(shifted(record.position, m_fieldOffset), record.radius, m_paths);
  });
}

// Collects the extra tower places and derives the stop point from the place that lies closest to a
// path. The limit shrinks with each hit, so a later place counts only if it is closer: at
// distances 50, 80 and 30 the first sets the stop point, the second finds no path within 50, and
// the third replaces it.
void cWorld::loadTowerPlaces(Engine::iXML* background) {
  cConstructionsManager* constructions = getConstructionsManager();
  // findNearestPath squares this limit; 1e13 squared is 1e26, which still fits a float.
  float limit = kFarAway;
  Engine::cVector2 lastTaken(0.0f, 0.0f);
  forEachChild(background, "extra_tower_places", [&](Engine::iXML* node) {
    const Engine::cVector2 p = readPoint(node, "position");
    m_level.towerPlaces.push_back(p);
    const Engine::cVector2 place = shifted(p, m_fieldOffset);
    m_extraTowerPlaces.push_back(place);
    unsigned sample = 0;
    cPath* path = findNearestPath(place.x, place.y, &sample, limit);
    if (!path) return;
    Engine::cVector2 nearest;
    path->getSample(sample, &nearest);
    limit = std::sqrt((nearest.x - place.x) * (nearest.x - place.x) +
                      (nearest.y - place.y) * (nearest.y - place.y));
    // The point kStopPointSamples back along the path is used. A sample closer to the path's start
    // has no such point, and subtracting would wrap the unsigned index, so the last stop taken is
    // used again, or (0, 0) when there is none yet.
    Engine::cVector2 stop = lastTaken;
    if (static_cast<int>(sample) >= kStopPointSamples) {
      path->getSample(sample - static_cast<unsigned>(kStopPointSamples), &stop);
      lastTaken = stop;
    }
    if (constructions) constructions->setStopPoint(stop);
  });
  m_level.towerPlaceOnBox = readPoint(background, "tower_place_on_box");
  // Without a list of places the single tower_place_on_box is used, so m_extraTowerPlaces holds at
  // least one entry after this method.
  if (m_extraTowerPlaces.empty()) {
    Engine::debugPrint("(WW) Obsolete attribute, see task #10948 for details!");
    m_extraTowerPlaces.push_back(shifted(m_level.towerPlaceOnBox, m_fieldOffset));
  }
}

void cWorld::loadWaves(Engine::iXML* mission, int missionIndex) {
  const cGameState* state = cGameState::getInstance();
  m_droppedUnknownEnemies = false;
  m_waveGenerator.reset();
  if (state && state->m_tournamentBattle)
    m_waveGenerator = std::make_unique<cTournamentWaveGenerator>();
  // A group may only take a path the mission has. A mission with none (no
  // "background", or none of its paths could be built) can send no unit
  // anywhere: its waves are left out, and the battle refuses it (hasRoad).
  if (m_paths.empty()) return;
  std::vector<int> pathIds;
  for (const cPath* path : m_paths) pathIds.push_back(path->getId());
  // Enemy ids the unit table lacks are said once for the mission: a units
  // file that lost its units would otherwise give a line for every group.
  std::vector<std::string> unknownEnemies;
  // The source points at locals of this method, so it is valid only while the waves are being
  // loaded here.
  cWave::sSource source;
  source.file = m_worldFileName;
  source.mission = missionIndex;
  source.pathIds = &pathIds;
  source.unknownEnemies = &unknownEnemies;
  // Counts every wave node, even those left out for having no groups. If the second of three nodes
  // is left out, the third is still reported as 2 although it is only the second wave handed to
  // the manager.
  int waveNumber = 0;
  forEachChild(mission, "waves", [&](Engine::iXML* node) {
    if (m_waveGenerator) m_waveGenerator->fillWaveTemplate(node, waveNumber);
    source.wave = waveNumber;
    ++waveNumber;
    auto wave = std::make_unique<cWave>();
    wave->load(node, &source);
    if (wave->getGroupCount() == 0) return;
    wave->reset();
    // The groups are copied before release, which empties the local pointer and leaves the wave to
    // the manager.
    m_level.waves.push_back(wave->getGroups());
    m_missionManager->addWave(wave.release());
  });
  cWave::sayUnknownEnemies(m_worldFileName, missionIndex, unknownEnemies);
  m_droppedUnknownEnemies = !unknownEnemies.empty();
}

// True as soon as one group has units to send. Waves whose groups all have a count of 0 do not
// make a mission playable, nor does a missing manager.
bool cWorld::hasPlayableWave() const {
  const int count = m_missionManager ? m_missionManager->getWaveCount() : 0;
  for (int i = 0; i < count; ++i)
    if (const cWave* wave = m_missionManager->getWave(i))
      for (const cWave::sEnemyGroup& group : wave->getGroups())
        if (group.count > 0) return true;
  return false;
}

// Searches in file order and gives null, with a log line, for an unknown id, so callers have to
// test the result.
cPath* cWorld::getPathById(int id) const {
  for (cPath* path : m_paths)
    if (path->getId() == id) return path;
  Engine::debugPrint("(EE) Path id %d not found.", id);
  return nullptr;
}

// Returns the mask byte of the cell under p, or 0 outside the field. Extra tower places are tested
// first and give 1 whatever the mask says; each reaches less than half a cell to either side, so
// with cells of 60 a point 29 away hits and one 30 away does not.
std::uint8_t cWorld::isBuildable(const Engine::cVector2& p) const {
  const float half = m_cellSize * 0.5f;
  for (const Engine::cVector2& q : m_extraTowerPlaces)
    if (std::fabs(p.x - q.x) < half && std::fabs(p.y - q.y) < half) return 1;
  if (m_cellSize <= 0) return 0;
  const float dx = p.x - m_gridOrigin.x;
  const float dy = p.y - m_gridOrigin.y;
  // Needed before the casts, which cut toward zero: a dx of -10 would otherwise land in column 0.
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(dx >= 0.0f && dx < m_fieldWidth && dy >= 0.0f && dy < m_fieldHeight)) return 0;
  const int c = static_cast<int>(dx / m_cellSize);
  const int r = static_cast<int>(dy / m_cellSize);
  // With cells of 60, 18 columns and an origin of (143, -6), the point (300, 100) gives dx 157 and
  // dy 106, so column 2, row 1 and index 1 * 18 + 2 = 20.
  const std::size_t index = static_cast<std::size_t>(r) * m_columns + c;
  return index < m_mask.size() ? m_mask[index] : 0;
}

// Moves p to the centre of its cell, or onto an extra tower place within half a cell, in the same
// order of preference as isBuildable. There is no range test, so a point outside the grid can end
// on a cell that does not exist; isBuildable tells whether a place can be used.
cWorld& cWorld::snapToTowerCell(Engine::cVector2& p) {
  const float half = m_cellSize * 0.5f;
  for (const Engine::cVector2& q : m_extraTowerPlaces)
    if (std::fabs(p.x - q.x) < half && std::fabs(p.y - q.y) < half) {
      p = q;
      return *this;
    }
  if (m_cellSize <= 0) return *this;
  const int c = static_cast<int>((p.x - m_gridOrigin.x) / m_cellSize);
  const int r = static_cast<int>((p.y - m_gridOrigin.y) / m_cellSize);
  // With cells of 60 and an origin at 143, an x of 300 falls into column 2 and becomes 120 + 30 +
  // 143 = 293.
  p.x = static_cast<float>(m_cellSize * c + m_cellSize / 2) + m_gridOrigin.x;
  p.y = static_cast<float>(m_cellSize * r + m_cellSize / 2) + m_gridOrigin.y;
  return *this;
}

void cWorld::collectCellCenters(std::uint8_t value, std::vector<Engine::cVector2>& out) const {
  out.clear();
  for (int r = 0; r < m_rows; ++r)
    for (int c = 0; c < m_columns; ++c)
      if (m_mask[static_cast<std::size_t>(r) * m_columns + c] == value)
        out.emplace_back(c * m_cellSize + m_gridOrigin.x + m_cellSize * 0.5f,
                         r * m_cellSize + m_gridOrigin.y + m_cellSize * 0.5f);
  // Extra tower places count as value 1, as they do in isBuildable, so they join only that list.
  // One lying over a cell of value 1 adds a second point there.
  if (value == 1) out.insert(out.end(), m_extraTowerPlaces.begin(), m_extraTowerPlaces.end());
}

// Compares squared distances, which saves the root. Only samples strictly nearer than maxDistance
// count, and on a tie the earlier path wins. sampleIndex is written only when a path is found.
// Satellite paths are not in m_paths and so are not searched.
cPath* cWorld::findNearestPath(float x, float y, unsigned* sampleIndex, float maxDistance) const {
  cPath* best = nullptr;
  float bestDistance = maxDistance * maxDistance;
  unsigned bestSample = 0;
  for (cPath* path : m_paths) {
    const unsigned s = path->findNearestSample(x, y);
    Engine::cVector2 p;
    if (!path->getSample(s, &p)) continue;
    const float d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
    if (d < bestDistance) {
      best = path;
      bestDistance = d;
      bestSample = s;
    }
  }
  if (best && sampleIndex) *sampleIndex = bestSample;
  return best;
}

Engine::cVector2& cWorld::getFieldOffset(Engine::cVector2& out) const {
  out = m_fieldOffset;
  return out;
}

bool cWorld::update(float dt) {
  if (!m_missionManager) return false;
  m_missionManager->update(dt);
  return m_missionManager->isAllReleased();
}

void cWorld::startWave(int waveIndex) {
  if (!m_missionManager) return;
  // A tournament goes on past the mission's waves, each harder than the last.
  while (m_waveGenerator && m_missionManager->getWaveCount() > 0 &&
         waveIndex >= m_missionManager->getWaveCount()) {
    // Each new wave is made from the one before it: with 10 waves and a waveIndex of 11 the loop
    // adds index 10 from wave 9, then index 11 from wave 10. The count test in the loop's
    // condition guarantees there is a last wave to start from.
    const cWave* last = m_missionManager->getWave(m_missionManager->getWaveCount() - 1);
    m_missionManager->addWave(m_waveGenerator->makeNextWave(*last));
  }
  m_missionManager->startWave(waveIndex, m_trails);
  // Looks one wave ahead, so the aircraft sound plays a wave before the units of kind 2 come.
  // There may be no such wave, hence the null test.
  const cWave* next = m_missionManager->getWave(waveIndex + 1);
  if (next && next->hasUnitKind(2))
    if (cGameSoundManager* sounds = cGameSoundManager::getInstance())
      sounds->play("wave_start_aircraft", false);
  // One step for each wave started: 2 becomes 1, and the next start turns 1 into -1. It must not
  // rest at 0, which means that no countdown is running.
  if (m_waveCountdown > 0) {
    --m_waveCountdown;
    if (m_waveCountdown == 0) m_waveCountdown = -1;
  }
}

// Runs for two waves, or one when fewer than two are left: with 10 waves, index 8 gives 2 and
// index 9 gives 1. The casts to int keep an index beyond the count from wrapping to a huge
// unsigned difference.
void cWorld::startWaveCountdown() {
  m_waveCountdown =
      static_cast<int>(getWaveCount()) - static_cast<int>(getCurrentWaveIndex()) < 2 ? 1 : 2;
}

// Reading the expiry also clears it, so each one is reported once.
bool cWorld::takeCountdownExpired() {
  if (m_waveCountdown >= 0) return false;
  m_waveCountdown = 0;
  return true;
}

unsigned cWorld::getWaveCount() const {
  return m_missionManager ? static_cast<unsigned>(m_missionManager->getWaveCount()) : 0u;
}

unsigned cWorld::getCurrentWaveIndex() const {
  return m_missionManager ? static_cast<unsigned>(m_missionManager->getCurrentWaveIndex()) : 0u;
}

// Returns a reference, so m_noClock gives it something to refer to while there is no manager.
const float& cWorld::getWaveElapsedTime() const {
  return m_missionManager ? m_missionManager->getWaveClock() : m_noClock;
}

void cWorld::collectCurrentWaveGroups(std::map<std::uint32_t, std::vector<cWave::sGroupInfo>>& out,
                                      const float& time) const {
  if (!m_missionManager) return;
  if (const cWave* wave = m_missionManager->getWave(m_missionManager->getCurrentWaveIndex()))
    wave->collectGroupsByPath(out, time);
}

bool cWorld::currentWaveHasUnitKind(int kind) const {
  if (!m_missionManager) return false;
  const cWave* wave = m_missionManager->getWave(m_missionManager->getCurrentWaveIndex());
  return wave && wave->hasUnitKind(kind);
}

bool cWorld::nextWaveHasUnitKind(int kind) const {
  if (!m_missionManager) return false;
  const cWave* wave = m_missionManager->getWave(m_missionManager->getCurrentWaveIndex() + 1);
  return wave && wave->hasUnitKind(kind);
}

// Reads the lives but does not change them, so the caller has to take the life off first. With
// lives left the box shows their share, 15 of 20 giving 0.75; with none, or without a game state,
// it explodes.
void cWorld::onBoxHit() {
  const cGameState* state = cGameState::getInstance();
  const int lives = state ? state->m_lives : 0;
  cExplodingManager* effects = getExplodingManager();
  if (lives > 0) {
    if (effects) effects->spawnEffect("box_hit", &m_boxExplodingPos, false);
    if (m_missionManager && m_startLives > 0)
      m_missionManager->getBox().setHealth(static_cast<float>(lives) / m_startLives);
  } else if (effects) {
    effects->spawnEffect("box_exploding", &m_boxExplodingPos, false);
  }
}

void cWorld::setGameOverTint(bool on) {
  // Opaque white leaves the pictures in their own colours, which is how the tint is taken off.
  const std::uint32_t color = on ? m_gameOverColor : 0xFFFFFFFFu;
  if (m_background) m_background->setColor(color);
  if (m_missionManager) m_missionManager->setTint(color);
}

// Takes the top-left corner of a cell, not its centre. Without a callback every cell counts as
// free.
bool cWorld::isFree(const Engine::cVector2& topLeft) const {
  return !m_isPlaceFree || m_isPlaceFree(topLeft);
}

void cWorld::drawBackground() {
  if (m_background) m_background->draw();
  if (!m_pointSprite) return;
  for (cPath* path : m_paths)
    for (unsigned i = 0; i < path->getSampleCount(); ++i) {
      Engine::cVector2 p;
      if (path->getPointAt(static_cast<float>(i), &p)) m_pointSprite->drawAt(p);
    }
}

// The key joins the version and the tint, so a tint change asks for a new picture by itself. Any
// other change to what drawBackground shows must step m_backgroundVersion, or the old key is used
// again.
void cWorld::drawBackgroundCached() {
  if (!m_backgroundCache) m_backgroundCache = std::make_unique<gfxLayerCache>();
  const std::uint32_t color = m_background ? *m_background->getColor() : 0u;
  m_backgroundCache->draw({m_backgroundVersion, color}, [this] { drawBackground(); });
}

// Meant to run twice a frame: with objects before the units are drawn, and without them after. The
// first pass also draws the manager's objects and the bridges, even when there are no cells to
// show.
void cWorld::drawCells(bool withObjects) {
  if (withObjects) {
    if (m_missionManager) {
      const cGameState* state = cGameState::getInstance();
      m_missionManager->draw(state && state->m_lives <= 0);
    }
    for (auto& bridge : m_bridges) bridge->draw();
  }
  if (!m_cellAnimation || m_cellSize <= 0) return;
  const int placing = m_floatingPlatformSize;
  // The grid is walked once per mask value so that all cells of value 2 are drawn between the
  // glow's begin and end. Cells with a value above 2 are not drawn.
  for (int value = 0; value < 3; ++value) {
    // Large-platform cells glow while the anti-tank tutorial points at them.
    if (value == 2) m_glow->beginDraw();
    for (int r = 0; r < m_rows; ++r) {
      for (int c = 0; c < m_columns; ++c) {
        const int m = m_mask[static_cast<std::size_t>(r) * m_columns + c];
        if (m != value) continue;
        const Engine::cVector2 t(c * m_cellSize + m_gridOrigin.x, r * m_cellSize + m_gridOrigin.y);
        // With nothing being placed, only the first pass draws, and mask 1 or 2 gives frame 3 or
        // 4. While placing, a cell whose value is below the platform's size gets frame 0, others
        // the frame of their value: for size 2, mask 1 gives 0 and mask 2 gives 2.
        int frame = -1;
        if (placing == 0) {
          if (withObjects && m != 0) frame = m + 2;
        } else if (withObjects != isFree(t)) {
          // Occupied cells show under the units, free ones above them.
          frame = m < placing ? 0 : m;
        }
        if (frame < 0) continue;
        m_cellAnimation->setFrame(frame);
        m_cellAnimation->drawTransformed(t, 0.0f, m_cellScale, m_cellScale);
      }
    }
    if (value == 2) m_glow->endDraw();
  }
  // Extra places have no cell of their own, so free ones are drawn here with frame 1, the frame of
  // mask 1, and only for platforms of size 1. The stored point is a centre, so half a cell is
  // taken off to get the corner.
  if (!withObjects && placing != 0) {
    m_cellAnimation->setFrame(1);
    if (placing == 1)
      for (const Engine::cVector2& q : m_extraTowerPlaces) {
        const Engine::cVector2 t(q.x - static_cast<float>(m_cellSize / 2),
                                 q.y - static_cast<float>(m_cellSize / 2));
        if (isFree(t)) m_cellAnimation->drawTransformed(t, 0.0f, m_cellScale, m_cellScale);
      }
  }
}

int cWorld::getMoneyFinishTotal() const { return moneyFinish(0) + moneyFinish(1) + moneyFinish(2); }

// With entries of 100, 60, 40 and 10, level 1 gives 10, level 2 gives 40, level 3 gives 100 and
// level 4 or more gives 200. The fourth entry counts for level 1 alone; levels below 1 give 0.
int cWorld::getMoneyFinishForLevel(const int& level) const {
  switch (level) {
    case 1:
      return moneyFinish(3);
    case 2:
      return moneyFinish(2);
    case 3:
      return moneyFinish(2) + moneyFinish(1);
    default:
      break;
  }
  if (level >= 4) return moneyFinish(2) + moneyFinish(1) + moneyFinish(0);
  return 0;
}

// Fills entry 0 first, then 1, then 2, and stores them in reverse: with entries of 100, 60 and 40,
// an amount of 130 gives parts of 0, 30 and 100. Anything above the total of the three is left
// out.
void cWorld::splitMoneyFinish(int (&parts)[3], int amount) const {
  const int first = std::min(moneyFinish(0), amount);
  const int second = std::min(moneyFinish(1), amount - first);
  const int third = std::min(moneyFinish(2), amount - first - second);
  parts[2] = first;
  parts[1] = second;
  parts[0] = third;
}

// Takes the amount from the lowest index up: 50 from parts of 0, 30 and 100 leaves 0, 0 and 80.
// Negative parts count as 0 and an amount beyond the sum is dropped, so no result is negative.
// Each entry is read before it is written, so out and in may be the same array.
void cWorld::subtractFromParts(int (&out)[3], const int (&in)[3], int amount) {
  int left = amount;
  for (int i = 0; i < 3; ++i) {
    const int taken = std::min(std::max(in[i], 0), std::max(left, 0));
    out[i] = std::max(in[i] - taken, 0);
    left -= taken;
  }
}

// Writes the countdown, then the manager's data, or a single float when there is no manager.
// restore and check read in this order, so a change here has to be made in all three.
void cWorld::save(Engine::iFile* file) {
  if (!file) return;
  savestream::put(file, static_cast<std::int32_t>(m_waveCountdown));
  if (m_missionManager) {
    m_missionManager->save(file);
  } else {
    savestream::put(file, 1.0f);
  }
}

void cWorld::restore(Engine::iFile* file) {
  if (!file) return;
  // Starts from the present value, so a read that writes nothing leaves the countdown as it was.
  std::int32_t countdown = m_waveCountdown;
  savestream::get(file, countdown);
  m_waveCountdown = countdown;
  if (m_missionManager) {
    m_missionManager->restore(file);
  } else {
    // Reads past the one float that save writes without a manager, so that whatever follows in the
    // stream is read from the right place.
    float ignored = 0.0f;
    savestream::get(file, ignored);
  }
}

// Walks through the saved data without changing this world. The bounds -1 and 2 are the lowest and
// highest values the countdown takes, and they must grow with it if startWaveCountdown ever sets
// more.
bool cWorld::check(cSaveReader& reader) {
  std::int32_t countdown = 0;
  return reader.readIntIn(countdown, -1, 2) && cMissionManager::check(reader);
}
