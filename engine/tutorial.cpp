#include "engine/tutorial.h"

#include "engine/arming.h"
#include "engine/hint_engine.h"
#include "engine/inventory_strip.h"
#include "engine/item_bag.h"
#include "engine/level_state.h"

namespace vella {

namespace {
// Shown on the stage: the clip and every parent visible.
bool onScreen(const Clip* c) {
    for (; c; c = c->parent())
        if (!c->visible) return false;
    return true;
}
}  // namespace

Tutorial::Tutorial(LevelScene& scene, LevelFields& fields, LevelResume& resume, LevelTourRecord& record,
                   LevelState& state, HintEngine& hints, InventoryStrip& strip, ItemBag& bag)
    : scene_(scene), fields_(fields), resume_(resume), record_(record), hints_(hints), strip_(strip), bag_(bag) {
    state.addField({kField, kField, LevelState::Kind::Int, Value(0)});
}

std::vector<std::string> Tutorial::needs() {
    std::vector<std::string> n;
    for (const char* c : {"tutOffer", "tutOffer.txt", "tutOffer.tourYes", "tutOffer.tourNo", "tutMsg", "tutMsg.txt",
                          "tutMsg.skipTour", "tutHand"})
        n.push_back(std::string("child:gameMc.") + c);
    return n;
}

Clip* Tutorial::part(const std::string& name) const { return scene_.mc(name); }

int Tutorial::step() const { return static_cast<int>(fields_.num(kField)); }

bool Tutorial::over() const { return record_.levelOpen1(); }

bool Tutorial::offered() const {
    Clip* o = part(s_.offer);
    return o && o->visible;
}

bool Tutorial::running() const {
    const int k = step();
    return !over() && k >= 1 && k <= static_cast<int>(s_.steps.size());
}

bool Tutorial::handShown() const {
    Clip* h = part(s_.hand);
    return h && h->visible;
}

void Tutorial::watch() {
    if (arm::active(scene_.runtime(), frame_)) return;
    frame_ = arm::everyFrame(scene_.runtime(), owner_, [this] { tick(); });
    tick();
}

void Tutorial::hideAll() {
    for (const std::string& n : {s_.offer, s_.message, s_.hand})
        if (Clip* c = part(n)) c->visible = false;
    pointed_.reset();
}

void Tutorial::tick() {
    Clip* game = scene_.gameClip();
    if (!game) return;
    const std::string here = game->currentLabel();
    if (over() || !s_.playScreens.count(here) || step() > static_cast<int>(s_.steps.size())) return hideAll();
    if (step() == 0) {
        if (here == s_.hub) return showOffer();
        return hideAll();
    }
    // Every step already done by the player's own play is passed over.
    int k = step();
    while (k <= static_cast<int>(s_.steps.size()) && done(s_.steps[static_cast<size_t>(k - 1)])) ++k;
    if (k != step()) {
        fields_.setField(kField, k);
        resume_.markSaved();
    }
    if (k > static_cast<int>(s_.steps.size())) return close(k);
    showStep(k);
}

bool Tutorial::done(const TutorialStep& st) const {
    const std::string here = scene_.gameClip() ? scene_.gameClip()->currentLabel() : std::string();
    if (st.doneAt.count(here) || fields_.holds(st.done)) return true;
    if (st.endsOnBag && bag_.panel()) return true;
    // Counted from when the step was first shown in this visit.
    return st.endsOnHint && begun_ == &st - s_.steps.data() + 1 && hints_.requestsMade() > hintsAt_;
}

Clip* Tutorial::target(const TutorialStep& st) const {
    if (Clip* bag = bag_.panel()) return bag->find("close_btn");
    const std::string here = scene_.gameClip() ? scene_.gameClip()->currentLabel() : std::string();
    if (st.slotOf > 0 && (st.slotOn.empty() || st.slotOn.count(here)))
        for (int k = 1; k <= InventoryStrip::kSlots; ++k)
            if (strip_.itemIn(k) == st.slotOf) return scene_.mc("mcContent.mcContainer.i" + std::to_string(k));
    auto it = st.pointAt.find(here);
    if (it == st.pointAt.end()) it = st.pointAt.find("");
    if (it == st.pointAt.end()) return nullptr;
    if (it->second != TutorialSettings::kBack) return scene_.mc(it->second);
    if (here.rfind("iner", 0) == 0) return scene_.mc("closeBtn");
    return here == s_.hub ? nullptr : scene_.mc("downbtn");
}

void Tutorial::showOffer() {
    Clip* o = part(s_.offer);
    if (!o) return;
    if (Clip* m = part(s_.message)) m->visible = false;
    if (Clip* h = part(s_.hand)) h->visible = false;
    if (o->visible) return;
    o->visible = true;
    const std::string lang = scene_.language();
    for (const char* t : {"txt", "tourYes.txt", "tourNo.txt"})
        if (Clip* c = o->find(t)) c->localise(lang);
    arm::listen(o->find("tourYes"), PointerType::Click, "tutorialTake", owner_, [this](PointerEvent&) { take(); });
    arm::listen(o->find("tourNo"), PointerType::Click, "tutorialDecline", owner_, [this](PointerEvent&) { decline(); });
}

void Tutorial::showStep(int k) {
    const TutorialStep& st = s_.steps[static_cast<size_t>(k - 1)];
    if (begun_ != k) {
        begun_ = k;
        hintsAt_ = hints_.requestsMade();
    }
    if (Clip* o = part(s_.offer)) o->visible = false;
    if (Clip* m = part(s_.message)) {
        if (!m->visible || m->currentFrame() != st.frame) {
            m->visible = true;
            m->gotoAndStop(st.frame);
            const std::string lang = scene_.language();
            if (Clip* t = m->find("txt")) t->localise(lang);
            if (Clip* t = m->find("skipTour.txt")) t->localise(lang);
            arm::listen(m->find("skipTour"), PointerType::Click, "tutorialSkip", owner_, [this](PointerEvent&) { skip(); });
        }
    }
    Clip* hand = part(s_.hand);
    if (!hand) return;
    Clip* at = target(st);
    if (!at || !onScreen(at)) {
        hand->visible = false;
        pointed_.reset();
        return;
    }
    // The fingertip on the middle of what the step names (the package puts
    // the hand above everything else).
    const Rect b = at->stageBounds();
    double px = b.x + b.w / 2, py = b.y + b.h / 2;
    if (Clip* parent = hand->parent()) parent->globalToLocal(px, py);
    hand->x = px;
    hand->y = py;
    hand->setInput(false);
    hand->visible = true;
    pointed_ = at->weak_from_this();
}

void Tutorial::take() {
    scene_.playsound(s_.sound);
    fields_.setField(kField, 1);
    resume_.markSaved();
    tick();
}

void Tutorial::decline() {
    scene_.playsound(s_.sound);
    close(0);
}

void Tutorial::skip() {
    scene_.playsound(s_.sound);
    close(static_cast<int>(s_.steps.size()) + 1);
}

void Tutorial::finish() {
    if (step() >= 1) close(static_cast<int>(s_.steps.size()) + 1);
    else close(step());
}

void Tutorial::close(int savedStep) {
    if (fields_.num(kField) != savedStep) {
        fields_.setField(kField, savedStep);
        resume_.markSaved();
    }
    hideAll();
    arm::stopEveryFrame(scene_.runtime(), frame_);
    record_.setLevelOpen1();
}

}  // namespace vella
