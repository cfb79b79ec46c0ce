#include "engine/level_root.h"

#include "engine/game_mc.h"
#include "platform/scene/library.h"
#include "shell/shell_api.h"

namespace vella {

VELLA_CLASS(LevelRoot, {"child:gamecontainer"});

void LevelRoot::construct() {
    stop();
    gamecontainer = dynamic_cast<GameMc*>(find("gamecontainer"));
    parentContainer = nullptr;  // run alone: no shell yet
    bbj = Value::newMap();
    WalkThrough_url_no = gamecontainer ? gamecontainer->tables.levelNumber : 0;
}

LevelApi* LevelRoot::levelClass() { return gamecontainer; }

void LevelRoot::getAccess(ShellApi* shell, Value object, int levelNo) {
    parentContainer = shell;
    obj = std::move(object);
    WalkThrough_url_no = levelNo;
    bbj = shell ? shell->levelGame(levelNo) : Value();
    if (!bbj.isMap()) bbj = Value::newMap();
    if (!gamecontainer) return;
    gamecontainer->shell = shell;
    if (gamecontainer->walkNO == 0) gamecontainer->walkNO = levelNo;
    gamecontainer->rootSave = bbj;
    gamecontainer->fcall();
}

}  // namespace vella
