// The kinds of tower and their save records: the one place where a kind of
// tower is added. A kind is chosen by tower type and, for type 0, by the
// "tag" of its tower element.
#pragma once

class cNode;
class cSaveReader;
class cTowerBase;
namespace Engine {
class iXML;
}

// The tower of that type for the world entry of "game/towers.xml".
cTowerBase* makeTowerOfKind(Engine::iXML* worldEntry, int type, cNode* node, bool noInterceptors);
// Checks the tower's own save record (without applying it) for the kind the
// type and node make in that world.
bool checkTowerOfKind(int type, cNode* node, int worldNumber, cSaveReader& reader);
