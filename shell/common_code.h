// The one bridge shared by the shell, the common UI package and every level:
// the running level's pause flag, the shell's settings as the levels read them,
// and the forwards of the in-level panels' buttons to the shell.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/clip.h"
#include "shell/shell_api.h"

namespace vella {

class CommonCode : public Clip {
public:
    static std::shared_ptr<CommonCode> getInstance();
    // A new run (or test) starts from a fresh bridge.
    static void resetInstance();

    // The shell the forwards go to, held weakly: a bridge that outlives its
    // shell (a test, a run being torn down) forwards nothing.
    void setRootAccess(const std::shared_ptr<ShellApi>& shell) { rootAccess_ = shell; }
    std::shared_ptr<ShellApi> rootAccess() const { return rootAccess_.lock(); }
    bool pausevar = false;
    bool isMobilePlatform = true;
    // The shell's own settings, never a copy; their defaults without a shell.
    std::string Language() const;
    std::string Langstr() const;
    bool effctsound() const;
    bool bgsoundon() const;

    void Menupausegame() { pausevar = true; }
    void funpausegame() { pausevar = false; }
    void GotoTitle();
    void GotoLevels();
    void storepanel();
    void exit_FromGame();
    void funRateUs();
    void EmailQel1();
    void FbQel1();
    void InstaQel1();
    void TweetQel1();
    void WatsappQel1();

private:
    static std::shared_ptr<CommonCode> objInstance;
    std::weak_ptr<ShellApi> rootAccess_;
};

// The document class of the common UI package: its first frame takes the
// singleton, which the shell then reads as commonObj.
class CuiRoot : public Clip {
public:
    std::shared_ptr<CommonCode> commonObj;
    void construct() override;
};

}  // namespace vella
