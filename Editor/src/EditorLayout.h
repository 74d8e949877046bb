// The layout of the editor's widgets: every editor button is built from the
// element "btninternalleditor" of "game/in_game_menu.xml", the info text from
// its "info_world_name".
#pragma once

#include <cstdint>
#include <string>

#include "Engine/cResourceHandle.h"
#include "Engine/cVector2.h"

namespace Engine {
class cXML;
}
class guiManager;

namespace editorlayout {

constexpr const char* kLayout = "game/in_game_menu.xml";
constexpr const char* kButtonElement = "btninternalleditor";
constexpr const char* kInfoElement = "info_world_name";

// The layout document; empty when there is no resource manager.
Engine::cResourceHandle<Engine::cXML> open();
// Adds a button with that id, caption 0 and position to the manager; nothing
// when the layout has no button element. True when a button was added.
bool addButton(guiManager& gui, Engine::cXML* layout, std::int32_t id, const std::wstring& caption,
               const Engine::cVector2& position);

}  // namespace editorlayout
