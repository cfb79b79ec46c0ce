// LevelRoot: the document class of every level package. The shell reaches
// the level through `gamecontainer` and hands it its LevelSave with
// getAccess; the level reaches the shell through `parentContainer`.
#pragma once

#include "platform/core/value.h"
#include "platform/scene/clip.h"
#include "shell/level_api.h"

namespace vella {

class GameMc;
class ShellApi;

class LevelRoot : public Clip, public LevelRootApi {
public:
    void construct() override;  // the first frame: run alone until getAccess
    void getAccess(ShellApi* shell, Value object, int levelNo) override;
    LevelApi* levelClass() override;

    GameMc* gamecontainer = nullptr;
    ShellApi* parentContainer = nullptr;
    Value bbj = Value::newMap();
    Value obj;
    int WalkThrough_url_no = 0;
};

}  // namespace vella
