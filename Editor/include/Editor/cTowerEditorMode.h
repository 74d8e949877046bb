// cTowerEditorMode: the tower-cell mask of a mission. A grid of square cells
// ("cell_size" of "game/worlds.xml") covers the world ("world_size"),
// overhanging it by less than a cell on each axis, shared between both sides;
// one byte per cell says where towers may stand (0 none, 1 small, 2 large).
// A click cycles a cell 0 -> 1 -> 2 -> 0 (any value of 2 or more becomes 0).
//
// The mask file holds exactly rows x columns bytes, row 0 (smallest y) first,
// column 0 first within a row, nothing else. Its name is the "mask" attribute
// of the mission's "background" element; save writes it as a new user-folder
// file of that name (the world file goes there too), also when none existed.
// A file of another length is ignored at load (every cell 1).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Editor/cEditorMode.h"

class gfxAnimation2;

class cTowerEditorMode : public cEditorMode {
 public:
  // Grids larger than this on a side are refused (a bad "cell_size").
  static constexpr int kMaxCellsPerSide = 1024;
  // The description is formatted into a buffer of this size.
  static constexpr std::size_t kDescriptionSize = 100;

  cTowerEditorMode();
  ~cTowerEditorMode() override;

  void update(float dt) override;
  void draw() override;
  std::wstring getDescription() override;
  // Writes the mask file; false when it could not be written whole.
  bool save() override;
  void load(Engine::iXML* missionNode) override;

  int getColumns() const { return m_columns; }
  int getRows() const { return m_rows; }
  int getCellSize() const { return m_cellSize; }
  const Engine::cVector2& getOrigin() const { return m_origin; }
  const std::vector<std::uint8_t>& getMask() const { return m_mask; }
  const std::string& getMaskPath() const { return m_maskPath; }

 private:
  void loadCellPicture();
  void readMask(const std::string& path);

  int m_cellSize = 0;
  float m_cellScale = 0.0f;
  std::unique_ptr<gfxAnimation2> m_cellSprite;
  Engine::cVector2 m_origin;
  std::vector<std::uint8_t> m_mask;
  int m_columns = 0;
  int m_rows = 0;
  std::string m_maskPath;
};
