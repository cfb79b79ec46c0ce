#include "engine/puzzle_skip.h"

#include "engine/hint_engine.h"
#include "shell/charging.h"

namespace vella {

void PuzzleSkip::skipCount1(const std::string& label) {
    if (!isPuzzleView(label)) return;
    Clip* g = scene_.gameClip();
    Clip* scont = g ? g->find("scont") : nullptr;
    if (skippanels) skippanels->removeFromParent();
    skippanels = scene_.getClass("skippanel");
    if (!skippanels || !scont) return;
    skippanels->name = "skippanels";
    scont->addChild(skippanels);
    // Only the panel's buttons take taps.
    scont->mouseEnabled = false;
    skippanels->mouseEnabled = false;
    for (const char* b : {"skipbtn", "hintbtn", "resetbtn"})
        if (Clip* c = skippanels->find(b)) c->alpha = 1;
    if (Clip* price = skippanels->find("sicon.txt")) price->setText("5");
    const Owner& o = scene_.levelOwner();
    if (Clip* c = skippanels->find("Bg_hint"))
        c->addEventListener(PointerType::Press, "BghintFun", o, [this](PointerEvent&) { hints_.BghintFun(); });
    if (Clip* c = skippanels->find("skipbtn"))
        c->addEventListener(PointerType::Click, "add_skip1fun", o, [this](PointerEvent&) { add_skip1fun(); });
    if (Clip* c = skippanels->find("downbtn"))
        c->addEventListener(PointerType::Press, "zoomFun", o, [this](PointerEvent&) {
            scene_.playsound("clicknew1");
            scene_.backStep();
        });
    if (Clip* c = skippanels->find("hintbtn"))
        c->addEventListener(PointerType::Click, "BghintFun123", o, [this](PointerEvent&) { BghintFun123(); });
    updateCoins();
}

void PuzzleSkip::updateCoins() {
    if (Clip* t = skippanels ? skippanels->find("walk._txt") : nullptr) t->setText(std::to_string(charges_.coinBalance()));
}

void PuzzleSkip::glowsOff() { hints_.GlowVisFalseFun(); }

void PuzzleSkip::skipcountfalse() {
    if (!skippanels) return;
    skippanels->visible = false;
    if (Clip* c = skippanels->find("Bg_hint")) c->removeEventListener(PointerType::Press, "BghintFun");
}

void PuzzleSkip::leaveView() {
    skipcountfalse();
    if (skippanels) skippanels->removeFromParent();
}

void PuzzleSkip::unbindReset() {
    if (Clip* r = resetButton()) r->removeEventListener(PointerType::Click, "resetbtn");
}

void PuzzleSkip::add_skip1fun() {
    scene_.playsound("clicknew1");
    Charging* pay = charges_.charging();
    if (!pay) return;
    if (charges_.keyListed("SSKarrShownHint", skipKey())) {
        int puzzle = videoID1;
        pay->reduceSkip(charges_.chargeClient(), scene_.levelNo(), puzzle,
                        [this, puzzle, alive = owner_.token()](bool g) {
                            if (!alive.expired()) PuzzleSkip1Fun(puzzle, g);
                        });
        return;
    }
    yes_Skip1();
}

void PuzzleSkip::yes_Skip1() {
    scene_.playsound("clicknew1");
    Charging* pay = charges_.charging();
    if (!pay) return;
    // The puzzle paid for, whatever view is showing when the answer comes.
    int puzzle = videoID1;
    pay->deductSkipPuzzleCoins(charges_.chargeClient(), scene_.levelNo(), puzzle, [this, puzzle, alive = owner_.token()](bool g) {
        if (!alive.expired()) PuzzleSkip1Fun(puzzle, g);
    });
}

void PuzzleSkip::PuzzleSkip1Fun(int puzzle, bool granted) {
    if (!granted) return;
    grants_.PuzzleSkip1Fun(puzzle);
    charges_.chargeClient().updateCoins();
    updateCoins();
}

void PuzzleSkip::BghintFun123() {
    int f = videoID1 >= 1 && videoID1 <= 3 ? helpFrames[static_cast<size_t>(videoID1)] : 1;
    hints_.showTextPanel(f, true);
}

}  // namespace vella
