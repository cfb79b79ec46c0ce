// Small clips that carry a script of their own, so screens only show them:
// localised labels, touch-transparent clips, self-closing info pop-ups, the
// countdown display, and the small symbols of the common UI package.
#pragma once

#include "platform/scene/clip.h"

namespace vella {

// --- placed on the shell; they read the shell's language

// Stops and shows the frame of the current language.
class LocalisedLabel : public Clip {
public:
    void construct() override;
};
// The same, taking no touches itself (its children still do).
class LocalisedLabelNoTouch : public Clip {
public:
    void construct() override;
};
// Takes no touches at all; its second frame does what its first does.
class LocalisedLabelTwoFrame : public Clip {
public:
    void construct() override;
};
// A tap on it goes to what lies below.
class TouchTransparent : public Clip {
public:
    void construct() override;
};
// Info pop-ups hide themselves when created; the close button hides them.
// Quiet: `btnClose`, no sound, stops on frame 1.
class InfoPopupQuiet : public Clip {
public:
    void construct() override;
};
// `closeBtn5`, with the click sound.
class InfoPopupClick : public Clip {
public:
    void construct() override;
};
// `btnClose` with the click; frame 2 sends it back, hidden, to frame 1.
class InfoPopupReturning : public Clip {
public:
    void construct() override;
};
// Hidden when created; the gift countdown fills Ttxt1..3 and shows it.
class CountdownDisplay : public Clip {
public:
    void construct() override;
};

// --- inside the common UI package; they read the bridge's language

class CuiLabel : public Clip {
public:
    void construct() override;
};
// Stopped on frame 1; once played, stops on frame 9 and hides itself.
class OneShotClip : public Clip {
public:
    void construct() override;
};
// The "-1" coin counter: no touches, stops on 1; played, stops on 15.
class MinusOneCounter : public Clip {
public:
    void construct() override;
};
// Routes a press to the bridge's GotoLevels.
class BackToLevelsButton : public Clip {
public:
    void construct() override;
};
// Takes no touches, itself or its children.
class Decoration : public Clip {
public:
    void construct() override;
};

}  // namespace vella
