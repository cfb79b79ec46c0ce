// What the screens outside a level have in common: each is a shell part that
// builds its panels anew on every entry to its frame and wires their buttons
// with its own owner, so a handler never outlives the screen that armed it.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/scene/clip.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_context.h"
#include "shell/shell_frames.h"
#include "shell/shell_part.h"
#include "shell/shell_services.h"

namespace vella {

class ScreenPart : public ShellPart {
public:
    using ShellPart::ShellPart;

protected:
    ShellRecord& rec() const { return core().record(); }
    ShellApi& api() const { return core().api(); }
    Runtime& runtime() const { return *core().context().runtime; }
    // Every screen moves between screens; a core that cannot is no shell.
    Navigation& nav() const {
        if (auto* n = core().service<Navigation>()) return *n;
        throw std::logic_error("a screen needs a shell that navigates");
    }
    Clip* find(const std::string& path) const { return core().timeline().find(path); }
    const std::string& language() const { return rec().Language; }

    // A handler under its name; wiring the same name again keeps one.
    void onClick(Clip* c, const std::string& name, std::function<void()> fn) {
        if (c) c->addEventListener(PointerType::Click, name, owner, [fn = std::move(fn)](PointerEvent&) { fn(); });
    }
    void onPress(Clip* c, const std::string& name, std::function<void()> fn) {
        if (c) c->addEventListener(PointerType::Press, name, owner, [fn = std::move(fn)](PointerEvent&) { fn(); });
    }
    // Taps that carry the tapped clip (a level button, a locker).
    void onClickOf(Clip* c, const std::string& name, std::function<void(Clip*)> fn) {
        if (c)
            c->addEventListener(PointerType::Click, name, owner,
                                [fn = std::move(fn)](PointerEvent& e) { fn(e.currentTarget); });
    }

    // The five contact icons (support mail, then the maker's pages) inside `in`.
    void wireContactIcons(Clip* in);

    static void hide(Clip* c) {
        if (c) c->visible = false;
    }
    static void show(Clip* c) {
        if (c) c->visible = true;
    }
    void localise(Clip* c) const {
        if (c) c->localise(language());
    }
    // A new panel from the library, put into `holder` in place of the one an
    // earlier entry made there.
    ClipPtr build(const std::string& linkage, const std::string& holder, const std::string& name) {
        ClipPtr panel = core().getClass(linkage);
        if (!panel) return nullptr;
        panel->name = name;
        if (Clip* h = find(holder)) {
            h->removeChildren();
            h->addChild(panel);
        }
        return panel;
    }
};

}  // namespace vella
