// What the shell itself offers its screens beyond the core, each a narrow
// interface found like a part's (ShellCore::service<I>()), so a screen names
// only what it uses and never the shell's class.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/clip.h"

namespace vella {

class ClassSpace;
class CommonCode;
class ShellApi;

// Going to a screen: the shell jumps to the frame's label and stays there.
class Navigation {
public:
    virtual ~Navigation() = default;
    virtual void goToScreen(const std::string& label) = 0;
    // The shell's frame now (shell_frames.h).
    virtual int screenFrame() const = 0;
    // The start-up's promotion widgets off the screen.
    virtual void hidePromoWidgets() = 0;
    // The player chose a language: clips made from now on show it.
    virtual void languageChanged() = 0;
    // The build's version as the screens show it ("v1.0-(32)").
    virtual const std::string& versionText() const = 0;
};

// What hosting a level needs of the shell: where a level's classes load, the
// bridge the levels share, and the slot holding the running level's root.
class LevelSlot {
public:
    virtual ~LevelSlot() = default;
    // Where levels past the shipped ones are fetched from (srcUrl).
    virtual const std::string& remoteLevelFolder() const = 0;
    // The class space a level's own space is a child of.
    virtual std::shared_ptr<ClassSpace> levelParentSpace() const = 0;
    // The bridge, or nullptr before the common UI has given it.
    virtual std::shared_ptr<CommonCode> bridge() const = 0;
    // The shell as the bridge holds it (weakly).
    virtual std::shared_ptr<ShellApi> shellForBridge() = 0;
    // The running level's root, held weakly; reset when it leaves.
    virtual ClipPtr levelRoot() const = 0;
    virtual void setLevelRoot(const ClipPtr& root) = 0;
};

}  // namespace vella
