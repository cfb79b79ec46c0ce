#include "engine/story_screens.h"

#include <algorithm>

#include "engine/arming.h"

namespace vella {

namespace {
// The child of `top` that holds the pressed clip (the pressed clip may be a
// drawing or text inside a button).
std::string pressedChild(Clip* top, Clip* pressed) {
    for (Clip* c = pressed; c && c != top; c = c->parent())
        if (c->parent() == top) return c->name;
    return {};
}
}  // namespace

std::map<std::string, Cutscene> StorySettings::templateCutscenes() {
    Cutscene cut2 = Cutscene::of("cut2", "zoom55");
    cut2.inputOnEntry = true;
    cut2.inputOffWhilePlaying = true;
    return {{"zoom54", Cutscene::of("cut1", "zoom53")}, {"zoom53", cut2}};
}

Clip* StoryScreens::game(const std::string& path) const {
    Clip* g = scene_.gameClip();
    return g ? g->find(path) : nullptr;
}

Clip* StoryScreens::text() const {
    Clip* g = scene_.gameClip();
    const char* n = g ? pagerClip(g->currentLabel()) : nullptr;
    return n ? g->find(n) : nullptr;
}

int StoryScreens::page(const std::string& textClip) const {
    Clip* t = game(textClip);
    return t ? t->currentFrame() : 0;
}

void StoryScreens::showPage(Clip* t, int p) {
    t->gotoAndStop(p);
    const std::string lang = scene_.language();
    if (Clip* s = t->find("skipbtn.txt")) s->localise(lang);
    if (Clip* s = t->find("txt")) s->localise(lang);
}

void StoryScreens::listen(Clip* t, void (StoryScreens::*fn)(Clip*)) {
    t->addEventListener(PointerType::Press, "storyPager", scene_.levelOwner(),
                        [this, fn](PointerEvent& e) { (this->*fn)(e.target); });
}

void StoryScreens::leave(int delayMs, const std::string& label) {
    // Owned by the level: a level left within the delay goes nowhere. A
    // second end within the delay leads to the same label.
    arm::delay(scene_.runtime(), scene_.levelOwner(), delayMs, [this, label] {
        scene_.enabletrue();
        scene_.go(label);
    });
}

// --- start text

void StoryScreens::zoom55Handler() {
    scene_.enabletrue();
    Clip* t = game(pagerClip("zoom55"));
    if (!t) return;
    if (fields_.flag("puzzlesolved1")) {
        t->visible = false;
        return;
    }
    t->visible = true;
    showPage(t, 1);
    listen(t, &StoryScreens::starttextFun);
}

void StoryScreens::pagerButton(Clip* t, Clip* pressed, void (StoryScreens::*next)(), void (StoryScreens::*prev)(),
                               void (StoryScreens::*skip)()) {
    if (!t) return;
    const std::string b = pressedChild(t, pressed);
    auto fn = b == "nxtbtn" ? next : b == "prevbtn" ? prev : b == "skipbtn" ? skip : nullptr;
    if (!fn) return;
    scene_.playsound("clicknew1");
    (this->*fn)();
}

void StoryScreens::starttextFun(Clip* pressed) {
    pagerButton(game(pagerClip("zoom55")), pressed, &StoryScreens::nextFun, &StoryScreens::prevFun, &StoryScreens::skipFun);
}

void StoryScreens::nextFun() {
    Clip* t = game(pagerClip("zoom55"));
    if (!t) return;
    if (t->currentFrame() < story.startPages) showPage(t, t->currentFrame() + 1);
    else skipFun();
}

void StoryScreens::prevFun() {
    if (Clip* t = game(pagerClip("zoom55"))) showPage(t, std::max(1, t->currentFrame() - 1));
}

void StoryScreens::skipFun() {
    fields_.setField("puzzlesolved1", true);
    if (Clip* t = game(pagerClip("zoom55"))) {
        t->visible = false;
        t->removeEventListener(PointerType::Press, "storyPager");
    }
    // Stored as labelname by the objectives screen that follows.
    resume_.setCurrentLabel("main1");
    scene_.go("zoom45");
}

// --- later texts

void StoryScreens::endTextEntry(const std::string& label) {
    fields_.recordLabel(label);
    scene_.setBackFrame("main1");
    scene_.enabletrue();
    Clip* t = game(pagerClip(label));
    if (!t) return;
    t->visible = true;
    showPage(t, 1);
    listen(t, &StoryScreens::endtextFun);
}

void StoryScreens::endtextFun(Clip* pressed) {
    pagerButton(text(), pressed, &StoryScreens::endnextFun, &StoryScreens::endprevFun, &StoryScreens::endskipFun);
}

void StoryScreens::endnextFun() {
    Clip* t = text();
    if (!t) return;
    auto it = story.endPages.find(scene_.gameClip()->currentLabel());
    int pages = it == story.endPages.end() ? 1 : it->second;
    if (t->currentFrame() < pages) showPage(t, t->currentFrame() + 1);
    else endskipFun();
}

void StoryScreens::endprevFun() {
    if (Clip* t = text()) showPage(t, std::max(1, t->currentFrame() - 1));
}

void StoryScreens::endskipFun() {
    Clip* g = scene_.gameClip();
    if (!g) return;
    auto it = story.endActions.find(g->currentLabel());
    if (it == story.endActions.end()) return;
    const PagerEnd& end = it->second;
    if (!end.flag.empty()) fields_.setField(end.flag, true);
    if (!end.next.empty()) leave(end.delayMs, end.next);
}

// --- cutscenes

void StoryScreens::cutscene(const std::string& label) {
    auto it = story.cutscenes.find(label);
    if (it == story.cutscenes.end()) return;
    const Cutscene cs = it->second;
    if (cs.recordResume) fields_.recordLabel(label);
    if (!cs.backFrame.empty()) scene_.setBackFrame(cs.backFrame);
    if (cs.inputOnEntry) scene_.enabletrue();
    Clip* c = game(cs.clip);
    if (!c) return;
    auto a1 = [this, c, cs] {
        c->stop();
        if (cs.inputOffWhilePlaying) scene_.enablefalse();
        else scene_.enabletrue();
        if (cs.skipWhenFlagged && !cs.flag.empty() && fields_.flag(cs.flag)) {
            c->gotoAndStop("a2");
            return;
        }
        if (cs.flagAtStart && !cs.flag.empty()) fields_.setField(cs.flag, true);
        c->gotoAndPlay(2);
    };
    auto a2 = [this, c, cs, label] {
        c->stop();
        if (!cs.flagAtStart && !cs.flag.empty()) fields_.setField(cs.flag, true);
        // Only from the cutscene's own screen: one left meanwhile stays left.
        if (!scene_.gameClip() || scene_.gameClip()->currentLabel() != label || cs.exit.empty()) {
            scene_.enabletrue();
            return;
        }
        if (cs.exitDelayMs > 0) {
            scene_.enablefalse();
            leave(cs.exitDelayMs, cs.exit);
        } else {
            scene_.enabletrue();
            scene_.go(cs.exit);
        }
    };
    c->addFrameScript("a1", scene_.levelOwner(), a1);
    c->addFrameScript("a2", scene_.levelOwner(), a2);
    // The clip was placed with the screen, before this handler: the frame it
    // stands on has run no script of ours yet.
    if (c->currentFrameLabel() == "a1") a1();
}

void StoryScreens::zoom51Handler() {
    if (story.cutscenes.count("zoom51")) {
        cutscene("zoom51");
        return;
    }
    fields_.recordLabel("zoom51");
    scene_.setBackFrame("main1");
    Clip* s = game("scene3");
    if (!s) return;
    const std::string lang = scene_.language();
    const Owner& o = scene_.levelOwner();
    if (Clip* b = s->find("skipbtn1")) {
        if (Clip* t = b->find("txt")) t->localise(lang);
        b->addEventListener(PointerType::Press, "skipcut", o, [this](PointerEvent&) { skipcut(); });
    }
    s->addFrameScript(1, o, [s] { s->gotoAndPlay(2); });
    if (s->currentFrame() == 1) s->gotoAndPlay(2);
    s->addFrameScript(story.dialogueFrame, o, [this, s, o = &o] {
        s->stop();
        const std::string l = scene_.language();
        for (const char* n : {"Txt1", "accept1"})
            if (Clip* t = s->find(n)) t->localise(l);
        if (Clip* b = s->find("nxtbtn"))
            b->addEventListener(PointerType::Press, "sceeu", *o, [this](PointerEvent&) { sceeu(); });
    });
    s->addFrameScript(story.pagesFrame, o, [this, s, o = &o] {
        s->stop();
        scene_.enabletrue();
        scene_.playsound("clicknew1");
        Clip* t = s->find("endtext");
        if (!t) return;
        showPage(t, 1);
        if (Clip* b = t->find("nxtbtn"))
            b->addEventListener(PointerType::Press, "mytfun1", *o, [this](PointerEvent&) { mytfun(1); });
    });
    s->addFrameScript(s->totalFrames(), o, [this, s] {
        s->stop();
        scene_.enabletrue();
        scene_.go("zoom54");
    });
}

void StoryScreens::skipcut() {
    scene_.playsound("clicknew1");
    scene_.go("zoom54");
}

void StoryScreens::sceeu() {
    scene_.playsound("clicknew1");
    if (Clip* s = game("scene3")) s->gotoAndPlay("a2");
}

// Page k's button turns to page k + 1 and arms the next page's button; the
// last one plays the cutscene on.
void StoryScreens::mytfun(int k) {
    Clip* s = game("scene3");
    Clip* t = s ? s->find("endtext") : nullptr;
    if (!t) return;
    scene_.playsound("clicknew1");
    if (k >= 4) {
        fields_.setField("puzzle11", 1);
        s->gotoAndPlay("a3");
        return;
    }
    showPage(t, k + 1);
    if (Clip* b = t->find("nxtbtn" + std::to_string(k)))
        b->addEventListener(PointerType::Press, "mytfun" + std::to_string(k + 1), scene_.levelOwner(),
                            [this, k](PointerEvent&) { mytfun(k + 1); });
}

// --- objectives

void StoryScreens::zoom45Handler() {
    // The screen never becomes the resume label: the one before it stays.
    resume_.writeResumeLabel();
    if (Clip* bg = game("bg")) bg->gotoAndStop(1);
    if (!story.shownFlag.empty()) fields_.setField(story.shownFlag, true);
    scene_.enabletrue();
    const std::string lang = scene_.language();
    if (Clip* b = game("downbtn1")) {
        bool again = fields_.num("puzzle45") >= 1;
        b->gotoAndStop(again ? 2 : 1);
        if (Clip* t = b->find(again ? "continue_text" : "play_text")) {
            t->localise(lang);
            t->setInput(false);  // a tap lands on the button itself
        }
    }
    if (Clip* t = game("objective")) t->localise(lang);
    fields_.setField("puzzle45", 1);
    for (const TickRule& r : story.ticks)
        if (Clip* tick = game(r.tick)) tick->gotoAndStop(1);
    for (const TickRule& r : story.ticks)
        if (fields_.holds(r.when)) {
            fields_.setField(r.counter, r.value);
            if (Clip* tick = game(r.tick)) tick->gotoAndStop(2);
        }
    if (story.afterTicks) story.afterTicks();
    for (int k = 1; k <= story.objectiveTexts; ++k)
        if (Clip* t = game("op" + std::to_string(k))) t->localise(lang);
}

}  // namespace vella
