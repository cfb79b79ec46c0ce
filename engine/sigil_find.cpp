#include "engine/sigil_find.h"

#include "engine/hint_engine.h"
#include "engine/arming.h"

namespace vella {

Clip* SigilFind::sigil() const {
    Clip* g = scene_.gameClip();
    return g ? g->find(settings.clip) : nullptr;
}

Clip* SigilFind::panel() const {
    Clip* g = scene_.gameClip();
    return g ? g->find(settings.panel) : nullptr;
}

void SigilFind::panelTexts() {
    Clip* p = panel();
    if (!p) return;
    for (const char* n : {"txt", "txt1"})
        if (Clip* t = p->find(n)) t->localise(scene_.language());
    if (Clip* b = p->find("btnClose"))
        b->addEventListener(PointerType::Click, "sigilclosefun", scene_.levelOwner(),
                            [this](PointerEvent&) { sigilclosefun(); });
}

void SigilFind::setUp() {
    panelTexts();
    if (Clip* p = panel()) p->visible = false;
    Clip* s = sigil();
    if (!s) return;
    s->visible = !sigils_.sigilHeld(settings.number);
    s->addFrameScript("a1", scene_.levelOwner(), [this] { sigilfun1(); });
    s->addFrameScript("a2", scene_.levelOwner(), [this] { sigilfun2(); });
    // Placed with the view, before this set-up: its first state runs now.
    if (s->currentFrameLabel() == "a1") sigilfun1();
}

void SigilFind::sigilfun1() {
    Clip* s = sigil();
    if (!s) return;
    s->stop();
    if (sigils_.sigilHeld(settings.number)) {
        s->gotoAndStop("a2");
        return;
    }
    s->addEventListener(PointerType::Click, "sigil_funclick", scene_.levelOwner(),
                        [this](PointerEvent&) { sigil_funclick(); });
}

void SigilFind::sigil_funclick() {
    Clip* s = sigil();
    if (!s) return;
    scene_.playsound("clicknew1");
    s->removeEventListener(PointerType::Click, "sigil_funclick");
    s->gotoAndPlay(2);
    scene_.enablefalse();
    hints_.GlowVisFalseFun();
}

void SigilFind::sigilfun2() {
    if (Clip* s = sigil()) s->stop();
    scene_.enabletrue();
    if (!sigils_.sigilHeld(settings.number)) {
        scene_.enablefalse();
        if (Clip* p = panel()) p->visible = true;
        sigils_.addSigil(settings.number);
        // Closing the panel early hides it; input waits for the delay.
        arm::redelay(scene_.runtime(), panelDelay_, scene_.levelOwner(), 3000, [this] {
            scene_.enabletrue();
            if (Clip* p = panel()) p->visible = false;
        });
    }
    panelTexts();
}

void SigilFind::sigilclosefun() {
    if (Clip* p = panel()) p->visible = false;
}

}  // namespace vella
