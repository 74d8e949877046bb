/*
 * Shows and edits a mission's tower-cell mask as a grid laid over the world. Loading takes the
 * cell size from the catalogue, derives the grid from the world size and fills one byte per cell,
 * row by row, from the mask file. A press changes the byte under the pointer, drawing uses each
 * byte as a frame number, and saving writes the bytes back unchanged in layout. The origin, cell
 * size and column count must agree between all of these, since they turn a position into an index.
 */
#include "Editor/cTowerEditorMode.h"

#include <cmath>
#include <cstdio>

#include "Battle/cPanZoom.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/Utf8Text.h"
#include "Engine/ValueParsing.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gui/input/PointerButtons.h"

namespace {

constexpr const char* kCatalogue = "game/worlds.xml";
// Masks larger than this are not read (the largest grid's bytes).
constexpr std::uint32_t kMaxMaskBytes =
    static_cast<std::uint32_t>(cTowerEditorMode::kMaxCellsPerSide) *
    static_cast<std::uint32_t>(cTowerEditorMode::kMaxCellsPerSide);

}  // namespace

cTowerEditorMode::cTowerEditorMode() = default;

cTowerEditorMode::~cTowerEditorMode() = default;

void cTowerEditorMode::loadCellPicture() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  Engine::cResourceHandle<Engine::cXML> catalogue;
  if (resources) catalogue.adopt(resources->getXML(kCatalogue));
  Engine::iXML* cell = editorio::child(catalogue.get(), "cell");
  if (!cell) return;
  m_cellSprite = std::make_unique<gfxAnimation2>(cell);
  // Each frame is shown 2 units narrower and lower than the layout's cell,
  // and the frames step by that narrower width.
  cRect rect;
  m_cellSprite->getTextureRect(&rect);
  rect.right -= 2.0f;
  rect.bottom -= 2.0f;
  m_cellSprite->setTextureRect(rect);
  m_cellSprite->load(cell);
  Engine::parseIntW(m_cellSize, cell->getAttribute("cell_size"));
  const int width = m_cellSprite->getDisplayedWidth();
  // Fits the displayed frame to a cell: a width of 32 with a cell_size of 40 gives 1.25. A zero
  // width gives scale 0 instead of a division by zero.
  m_cellScale = width > 0 ? static_cast<float>(m_cellSize) / static_cast<float>(width) : 0.0f;
}

void cTowerEditorMode::load(Engine::iXML* missionNode) {
  cEditorMode::load(missionNode);
  // Must come before the grid is worked out, because it reads m_cellSize.
  loadCellPicture();
  Engine::iXML* background = findBackground();
  if (!background) return;
  const Engine::cVector2 offset = readBackgroundOffset(background);
  const int w = getWorldWidth();
  const int h = getWorldHeight();
  const int c = m_cellSize;
  // Zeroed first, so a refused grid ends with an empty mask that is neither read, clicked nor
  // drawn.
  m_columns = m_rows = 0;
  m_origin = offset;
  if (c <= 0) {
    Engine::debugPrint("(EE) cTowerEditorMode: cell_size %d; no tower-cell grid", c);
  } else {
    // Rounds up so the grid covers a partial cell at the edge: a width of 1000 with cells of 64
    // gives 15.625, hence 16 columns.
    const int columns = static_cast<int>(std::ceil(static_cast<float>(w) / static_cast<float>(c)));
    const int rows = static_cast<int>(std::ceil(static_cast<float>(h) / static_cast<float>(c)));
    if (columns < 0 || rows < 0 || columns > kMaxCellsPerSide || rows > kMaxCellsPerSide) {
      Engine::debugPrint("(EE) cTowerEditorMode: a grid of %d x %d cells is refused", columns,
                         rows);
    } else {
      // The surplus is split between both sides: 1000 - 64 * 16 = -24, so the grid starts 12 units
      // left of the background offset.
      m_columns = columns;
      m_rows = rows;
      m_origin = Engine::cVector2(offset.x + static_cast<float>((w - c * columns) / 2),
                                  offset.y + static_cast<float>((h - c * rows) / 2));
    }
  }
  std::string path;
  Engine::parseStringW(path, background->getAttribute("mask"));
  m_maskPath = path;
  // Cells start at 1 and keep that value whenever readMask declines the file.
  m_mask.assign(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_columns), 1);
  readMask(path);
}

// Accepts a file only if its size equals the cell count exactly. The bytes go to a separate buffer
// first, so a short read leaves m_mask as it was.
void cTowerEditorMode::readMask(const std::string& path) {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (path.empty() || m_mask.empty() || !files || !files->fileExists(path)) return;
  std::unique_ptr<Engine::iFile> file;
  try {
    file.reset(files->openRead(path));
  } catch (const std::exception&) {
    Engine::debugPrint("(WW) cTowerEditorMode: the mask '%s' cannot be opened", path.c_str());
    return;
  }
  if (!file || file->getSize() != m_mask.size() || file->getSize() > kMaxMaskBytes) return;
  std::vector<std::uint8_t> bytes(m_mask.size());
  if (file->read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == bytes.size())
    m_mask = bytes;
}

// Returns true when there is nothing to write as well; false means the whole mask did not reach
// the file.
bool cTowerEditorMode::save() {
  if (!m_missionNode || m_maskPath.empty()) return true;
  if (m_mask.empty()) {
    Engine::debugPrint("(EE) cTowerEditorMode: no tower-cell grid; the mask '%s' is not written",
                       m_maskPath.c_str());
    return true;
  }
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (resources) resources->dropResource(m_maskPath);
  bool written = false;
  try {
    std::unique_ptr<Engine::iFile> file(files ? files->openWrite(m_maskPath, true) : nullptr);
    const auto size = static_cast<std::uint32_t>(m_mask.size());
    written = file && file->write(m_mask.data(), size) == size;
  } catch (const std::exception&) {
    written = false;
  }
  // The file object was released at the end of the try block, so this second drop follows the
  // finished write, even a failed one.
  if (resources) resources->dropResource(m_maskPath);
  if (!written)
    Engine::debugPrint("(EE) cTowerEditorMode: the mask '%s' could not be written",
                       m_maskPath.c_str());
  return written;
}

void cTowerEditorMode::update(float) {
  cPanZoom* camera = cPanZoom::getInstance();
  Engine::cVector2 p(0.0f, 0.0f);
  const bool down = isPointerButtonDownUnhandled(0, &p);
  // Requiring a toggle gives one change per press; a held button would otherwise advance the cell
  // on each update.
  if (!camera || !down || !hasPointerButtonToggled(0) || m_cellSize <= 0) return;
  camera->screenToWorld(p);
  const float qx = p.x - m_origin.x;
  const float qy = p.y - m_origin.y;
  const int c = m_cellSize;
  // The upper bounds are exclusive, which keeps the index inside m_mask, and an empty grid rejects
  // every point.
  if (!(qx >= 0.0f && qx < static_cast<float>(c * m_columns) && qy >= 0.0f &&
        qy < static_cast<float>(c * m_rows)))
    return;
  const int i = static_cast<int>(qx / static_cast<float>(c));
  const int j = static_cast<int>(qy / static_cast<float>(c));
  std::uint8_t& b = m_mask[static_cast<std::size_t>(j) * m_columns + i];
  // Cycles 0, 1, 2 and back to 0; a larger byte read from the file, such as 7, also becomes 0.
  b = b <= 1 ? static_cast<std::uint8_t>(b + 1) : 0;
}

void cTowerEditorMode::draw() {
  cPanZoom* camera = cPanZoom::getInstance();
  if (!camera || !m_cellSprite) return;
  const float scale = camera->getZoom() * m_cellScale;
  for (int j = 0; j < m_rows; ++j)
    for (int i = 0; i < m_columns; ++i) {
      Engine::cVector2 p(m_origin.x + static_cast<float>(m_cellSize * i),
                         m_origin.y + static_cast<float>(m_cellSize * j));
      camera->worldToScreen(p);
      m_cellSprite->setFrame(m_mask[static_cast<std::size_t>(j) * m_columns + i]);
      m_cellSprite->drawTransformed(p, 0.0f, scale, 0.0f);
    }
}

std::wstring cTowerEditorMode::getDescription() {
  Engine::cVector2 p = cursorPosition();
  // Without a camera the text shows the cursor position unconverted.
  if (cPanZoom* camera = cPanZoom::getInstance()) camera->screenToWorld(p);
  char text[kDescriptionSize];
  std::snprintf(text, sizeof text, "mouse pos.x = %f, pos.y= %f", static_cast<double>(p.x),
                static_cast<double>(p.y));
  return Engine::utf8CStrToWide(text);
}
