// The editor's own column of buttons: modes in turn, zoom steps (taken back
// when the editor is switched off, limited in number), undo, and what a save
// that cannot write leaves behind. Values with XML's reserved characters come
// back from a saved file as they were.
#include <gtest/gtest.h>

#include <cmath>

#include "Editor/cBridgesEditorMode.h"
#include "Editor/cCrossroadsEditorMode.h"
#include "EditorFixture.h"
#include "Engine/cXML.h"
#include "Widgets/cAnimatedText.h"

namespace {

using editortest::smallCatalogue;
using editortest::smallWorld;

class EditorShell : public editortest::EditorFixture {
 protected:
  void start(const std::string& inside = "", const std::string& mask = "game/w1.mask") {
    writeData("game/worlds.xml", smallCatalogue());
    writeData("game/w1.xml", smallWorld(inside, mask));
    ASSERT_TRUE(startEditor());
  }
};

TEST_F(EditorShell, NextModeStepsThroughTheFiveModesAndTheInfoTextFollows) {
  start();
  std::vector<std::wstring> infos;
  for (int i = 0; i < cEditor::kModeCount; ++i) {
    clickNextMode();
    ASSERT_NE(m_editor->getInfoText(), nullptr);
    infos.push_back(m_editor->getInfoText()->getText());
  }
  EXPECT_EQ(m_editor->getModeIndex(), 0);
  EXPECT_EQ(infos, (std::vector<std::wstring>{
                       L"Path editor mode. No selected path", L"Object places editor mode",
                       L"crossroads editor mode", L"bridges editor mode", infos.back()}));
  // The tower-cell mode tells where the pointer is in the world (offset 40, 30).
  EXPECT_EQ(infos.back().rfind(L"mouse pos.x = 120.000000, pos.y= 130.000000", 0), 0u)
      << testing::PrintToString(infos.back());
}

TEST_F(EditorShell, ZoomStepsAreLimitedAndTakenBackWhenSwitchedOff) {
  start();
  const float start = m_camera->getZoom();
  clickZoomIn();
  clickZoomIn();
  EXPECT_NEAR(m_camera->getZoom(), start / (0.65f * 0.65f), 1e-4f);
  clickZoomOut();
  EXPECT_EQ(m_editor->getZoomSteps(), 1);
  m_editor->setActive(false);
  EXPECT_NEAR(m_camera->getZoom(), start, 1e-5f);
  EXPECT_EQ(m_editor->getZoomSteps(), 0);

  // Past eight steps either way nothing more happens: the zoom stays finite.
  m_editor->setActive(true);
  for (int i = 0; i < 20; ++i) m_editor->zoom(-1);
  EXPECT_EQ(m_editor->getZoomSteps(), -cEditor::kMaxZoomSteps);
  EXPECT_NEAR(m_camera->getZoom(), start * std::pow(0.65f, 8.0f), 1e-4f);
  for (int i = 0; i < 40; ++i) m_editor->zoom(+1);
  EXPECT_EQ(m_editor->getZoomSteps(), cEditor::kMaxZoomSteps);
  EXPECT_TRUE(std::isfinite(m_camera->getZoom()));

  // Someone else sets the zoom: only the steps taken after it are taken back.
  m_camera->setZoomCentered(2.0f);
  frame();
  clickZoomIn();
  m_editor->setActive(false);
  EXPECT_NEAR(m_camera->getZoom(), 2.0f, 1e-5f);
}

TEST_F(EditorShell, UndoPutsAMovedBridgeBackWhereTheLastLoadFoundIt) {
  start("<bridges><bridge rect=\"0,0,100,40\" hotspot=\"50,20\" position=\"500,300\"/></bridges>");
  for (int i = 0; i < 4; ++i) clickNextMode();
  auto& bridges = mode<cBridgesEditorMode>(4);
  // Points default to 20 units beside the picture's position.
  EXPECT_EQ(bridges.getBridges()[0].enterPos, Engine::cVector2(480, 300));
  dragFromTo(500, 300, 600, 400);
  EXPECT_EQ(bridges.getBridges()[0].position, Engine::cVector2(600, 400));
  EXPECT_EQ(bridges.getBridges()[0].enterPos, Engine::cVector2(480, 300));
  clickUndo();
  EXPECT_EQ(bridges.getBridges()[0].position, Engine::cVector2(500, 300));
}

TEST_F(EditorShell, ASaveThatCannotWriteKeepsEveryEditAndSaysWhere) {
  // A mask name that would leave the user folder is never written.
  start("<crossroads/>", "../outside.mask");
  for (int i = 0; i < 3; ++i) clickNextMode();
  dragFromTo(300, 300, 350, 300);
  clickSaveAll();
  EXPECT_EQ(m_editor->getInfoText()->getText(), L"save failed: ../outside.mask");
  EXPECT_TRUE(logged("(EE) cEditor: save failed: ../outside.mask"));
  EXPECT_EQ(mode<cCrossroadsEditorMode>(3).getCrossroads().size(), 1u);
  EXPECT_TRUE(m_editor->getWrittenFiles().empty());
  EXPECT_FALSE(std::filesystem::exists(m_root.path() / "outside.mask"));
}

TEST_F(EditorShell, ReservedCharactersInValuesReadBackAsWritten) {
  start("<extra title=\"a&amp;b&lt;c&gt;&quot;d&apos;\"/>");
  ASSERT_TRUE(m_editor->saveAll());
  const std::string text = userFile("game/w1.xml");
  Engine::cXML reread(text.data(), text.size());
  Engine::iXML* extra =
      editorio::child(editorio::child(editorio::child(&reread, "mission"), "background"), "extra");
  ASSERT_NE(extra, nullptr) << text;
  EXPECT_EQ(extra->getAttribute("title"), L"a&b<c>\"d'");
  EXPECT_EQ(reread.getChildCount(), 1);
}

}  // namespace
