// The display tree: clips with a timeline, named children, drawings, input
// flags and pointer events that bubble from the innermost clip.
//
// Frame scripts follow one rule: a goto moves the clip at once, but the script
// of the frame it arrives on runs after the moving handler has returned, and
// only for the frame the clip then stands on (see Runtime::flushScripts). A
// clip moved outside any scene (see scene.h) throws std::logic_error: its
// script would never run.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/geometry.h"
#include "platform/core/value.h"
#include "platform/scene/shown.h"
#include "platform/scene/scene.h"
#include "platform/scene/symbol.h"

namespace vella {

class Clip;
class ClassSpace;
using ClipPtr = std::shared_ptr<Clip>;

enum class PointerType { Press, Release, Click, StageLeave };

struct PointerEvent {
    PointerType type;
    Clip* target = nullptr;         // the innermost enabled clip under the pointer
    Clip* currentTarget = nullptr;  // the clip whose listener runs
    double stageX = 0, stageY = 0;
    bool stopped = false;
    void stopPropagation() { stopped = true; }
};
using PointerHandler = std::function<void(PointerEvent&)>;

struct Glow {
    Shown<bool> on = false;
    Shown<Color> color = Color{255, 255, 0, 255};
    Shown<double> alpha = 1.0;
    Shown<double> blur = 8.0;
};

class Clip : public std::enable_shared_from_this<Clip> {
public:
    Clip();
    virtual ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // Code classes do their constructor work here: the symbol's frame-1
    // children exist by then.
    virtual void construct() {}

    std::string name;
    Shown<double> x = 0.0, y = 0.0, scaleX = 1.0, scaleY = 1.0, alpha = 1.0;
    Shown<bool> visible = true;
    bool mouseEnabled = true;   // the clip itself can be a target
    bool mouseChildren = true;  // its children can be targets
    Glow glow;
    // A window in the clip's own coordinates: the clip and everything below
    // it are drawn and touched only inside it (none: unclipped).
    Shown<std::optional<Rect>> clipRect;
    // Drawn past every clip window of its ancestors (an item dragged out of a
    // clipped strip); touches still keep to the windows.
    Shown<bool> escapesClip = false;
    Value props = Value::newMap();  // dynamic properties
    // What this clip's code starts (timers, tweens, listeners on other clips,
    // sounds) and should end with the clip.
    Owner owner;

    // --- tree
    Clip* parent() const { return parent_; }
    const std::vector<ClipPtr>& children() const { return children_; }
    Clip* addChild(ClipPtr c);
    Clip* addChildAt(ClipPtr c, size_t index);
    void removeChild(Clip* c);
    void removeChildren();
    void removeFromParent();
    bool contains(const Clip* c) const;  // c is this clip or below it
    Clip* getChildByName(const std::string& n) const;
    // Dot-separated path of instance names below this clip ("mc5.scroll1").
    Clip* find(const std::string& path) const;
    ClipPtr sharedChild(const std::string& n) const;
    Clip* root();
    std::string path() const;  // instance names from the root, for messages
    template <class T>
    T* childAs(const std::string& n) const { return dynamic_cast<T*>(find(n)); }

    // --- timeline (frames are 1-based)
    int totalFrames() const;
    int currentFrame() const { return frame_; }
    // The label of the current frame, or of the nearest labelled frame before it.
    std::string currentLabel() const;
    std::string currentFrameLabel() const;  // only a label on this very frame
    std::vector<FrameLabel> currentLabels() const;
    int frameOf(const std::string& label) const;  // 0 when absent
    bool hasLabel(const std::string& label) const { return frameOf(label) > 0; }
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void nextFrame();
    void prevFrame();
    // A frame's script runs while its owner lives (and this clip with it);
    // arming the frame again replaces it.
    void addFrameScript(int frame, const Owner& owner, std::function<void()> fn);
    void addFrameScript(const std::string& label, const Owner& owner, std::function<void()> fn);
    void removeFrameScript(int frame) { scripts_.erase(frame); }
    void removeFrameScript(const std::string& label);
    bool hasFrameScript(int frame) const;  // a live one
    // Shows the frame labelled with the language, when it has one.
    void localise(const std::string& language);

    // --- drawing
    DrawingList drawings;  // code-made drawings, on every frame
    const SymbolDef* symbol() const { return symbol_.get(); }
    // The space the clip's symbol came from; null once that space is unloaded.
    std::shared_ptr<ClassSpace> space() const { return space_.lock(); }
    bool isTextField() const { return textField_; }
    void makeTextField(const TextStyle& style, Rect box);
    const std::string& text() const { return text_; }
    void setText(std::string t);
    const TextStyle& textStyle() const { return textStyle_; }
    Rect textBox() const { return textBox_; }
    // Drawings in force on the current frame (symbol's then code's).
    std::vector<const Drawing*> activeDrawings() const;

    // --- geometry
    void localToGlobal(double& px, double& py) const;
    void globalToLocal(double& px, double& py) const;
    double globalScaleX() const;
    double globalScaleY() const;
    Rect ownBounds() const;     // own drawings, local coordinates
    Rect boundsInParent() const;
    Rect stageBounds() const;   // hidden children included
    bool hitTestObject(const Clip& other) const { return stageBounds().intersects(other.stageBounds()); }
    bool hitTestPoint(double sx, double sy) const;  // visible content only, inside its clips
    // The stage point is not hidden by the clip window of this clip or of an
    // ancestor (as drawn: escapesClip lets it through).
    bool shownThroughClips(double sx, double sy) const;
    bool isShown() const;       // this and every ancestor visible

    // --- events (a key names a handler: adding the same key twice keeps one)
    // A listener runs until its owner dies, it is removed, or this clip dies;
    // a level listening on a shell clip passes the level's owner.
    void addEventListener(PointerType t, const std::string& key, const Owner& owner, PointerHandler fn);
    void removeEventListener(PointerType t, const std::string& key);
    bool hasEventListener(PointerType t, const std::string& key = {}) const;
    void dispatch(PointerEvent& e);  // runs this clip's listeners for e
    // Input for the clip and everything below it.
    void setInput(bool on) { mouseEnabled = on; mouseChildren = on; }

    // --- symbols and scene (used by ClassSpace and the runtime)
    void applySymbol(std::shared_ptr<const SymbolDef> def, ClassSpace* space);
    // The scene this clip moves in: its own link, else its nearest parent's.
    std::shared_ptr<Scene> scene() const;
    void joinScene(const Scene& s) { scene_ = s.link(); }

private:
    friend class Runtime;
    void moveTo(int frame);
    void reconcilePlacements();
    void advanceFrame();  // one tick of a playing clip
    void runFrameScript(int frame);

    Clip* parent_ = nullptr;
    std::vector<ClipPtr> children_;
    std::shared_ptr<const SymbolDef> symbol_;
    std::weak_ptr<ClassSpace> space_;
    std::weak_ptr<Scene> scene_;
    std::map<const Placement*, std::weak_ptr<Clip>> placed_;
    int frame_ = 1;
    bool playing_ = false;
    struct FrameScript {
        std::weak_ptr<void> owner;
        std::function<void()> fn;
    };
    std::map<int, FrameScript> scripts_;
    struct Listener {
        PointerType type;
        std::string key;
        std::weak_ptr<void> owner;
        std::shared_ptr<PointerHandler> fn;
    };
    std::vector<Listener> listeners_;
    bool textField_ = false;
    std::string text_;
    TextStyle textStyle_;
    Rect textBox_;
};

// A panel the code puts up itself: a filled rounded box with one centred
// text field `txt` inside it.
ClipPtr makeTextPanel(const std::string& name, Rect box, Color fill, int textSize);

}  // namespace vella
