#include "engine/hint_engine.h"

#include "engine/arming.h"
#include "shell/charging.h"

namespace vella {

namespace {
constexpr const char* kLayers[] = {"BGHintpath_mc", "InvenHintpath_mc", "FreeZoomHintpath_mc", "DownHintpath_mc"};
constexpr int kSlots = 30;
constexpr int kEmptyFrame = 30;

void hide(Clip* c) {
    if (c) c->visible = false;
}
}  // namespace

Clip* HintEngine::layer(const char* name) const {
    Clip* g = scene_.gameClip();
    return g ? g->find(name) : nullptr;
}

Clip* HintEngine::slot(int k) const {
    Clip* g = scene_.gameClip();
    return g ? g->find("mcContent.mcContainer.i" + std::to_string(k)) : nullptr;
}

Clip* HintEngine::zone(int k) const {
    Clip* g = scene_.gameClip();
    return g ? g->find("mcContent.Hhit" + std::to_string(k)) : nullptr;
}

ClipPtr HintEngine::glow(const ClipPtr& made, const char* name) {
    if (made) return made;
    // A package without the symbol still gets a visible mark.
    auto c = std::make_shared<Clip>();
    c->name = name;
    c->glow.on = true;
    return c;
}

void HintEngine::setUp() {
    for (const char* n : kLayers)
        if (Clip* c = layer(n)) {
            c->visible = false;
            c->setInput(false);
        }
    if (Clip* d = layer("DownHintpath_mc")) d->gotoAndStop(1);
    if (Clip* f = layer("FreeZoomHintpath_mc")) f->gotoAndStop(1);
    if (Clip* t = layer("mcHintContainer")) {
        t->gotoAndStop(1);
        t->visible = false;
    }
    for (int k = 1; k <= 4; ++k)
        if (Clip* z = zone(k)) z->setInput(false);
    glow_ = glow(scene_.getClass("RHintani_mc"), "RHintani_mc");
    slotGlow_ = glow(scene_.getClass("RHintani_mc1"), "RHintani_mc1");
    hand_ = glow(scene_.getClass("Hand_mc"), "Hand_mc");
    for (const ClipPtr& c : {glow_, slotGlow_, hand_}) c->setInput(false);
    handTween_ = 0;
    handRest_.clear();
    HEnterCom123 = reomvFin = reomvFin1 = GolwDISINV = false;
    wireHintButton(true);
}

void HintEngine::resetRequest() { seeHintArr.assign(24, 0); }

void HintEngine::wireHintButton(bool on) {
    Clip* g = scene_.gameClip();
    Clip* b = g ? g->find("mcGamePlayUiContainer.mcGamePlayUI.Bg_hint") : nullptr;
    if (!b) return;
    if (on)
        b->addEventListener(PointerType::Click, "BghintFun", scene_.levelOwner(), [this](PointerEvent&) { BghintFun(); });
    else
        b->removeEventListener(PointerType::Click, "BghintFun");
}

void HintEngine::BghintFun() {
    scene_.playsound("hintsnd");
    HintCountFun1();
}

void HintEngine::HintCountFun1() {
    ++request_;
    Clip* g = scene_.gameClip();
    std::string view = g ? g->currentLabel() : "";
    GlowVisFalseFun();
    HEnterCom = false;
    if (view == script.hub) {
        for (const HubUpdate& u : script.hubUpdates)
            if (u.entry > 0 && static_cast<size_t>(u.entry) < seeHintArr.size() && fields_.holds(u.when))
                seeHintArr[static_cast<size_t>(u.entry)] = 1;
        const HintChoice* c = chooseHint(script, view, fields_.fields(), fields_.states());
        if (!act(*c) && c->kind == HintChoice::Kind::HubScan) DownVisible();
        return;
    }
    conditionCheck();
}

void HintEngine::conditionCheck() {
    Clip* g = scene_.gameClip();
    auto it = script.views.find(g ? g->currentLabel() : "");
    if (it == script.views.end()) return;
    for (const auto& r : it->second)
        if (fields_.holds(r.when)) {
            act(r.hint);
            return;
        }
}

bool HintEngine::act(const HintChoice& c) {
    using K = HintChoice::Kind;
    switch (c.kind) {
    case K::HubScan: {
        Clip* g = scene_.gameClip();
        for (size_t k = 1; k < script.main1Arr.size(); ++k) {
            Clip* spot = g ? g->find("zoom" + script.main1Arr[k]) : nullptr;
            if (!spot || !spot->visible || (k < seeHintArr.size() && seeHintArr[k] != 0)) continue;
            HID = static_cast<int>(k);
            ComeId = 0;
            HEnterCom = true;
            payScene();
            return true;
        }
        return false;
    }
    case K::Scene:
        HID = c.number;
        ComeId = 0;
        HEnterCom = true;
        payScene();
        return true;
    case K::Item:
        invDisNo = c.item;
        zoomID = c.number;
        ComeId = 1;
        ShowHintCheckzoom();
        return true;
    case K::GoBack:
        backGoLabel = c.label;
        HID = c.hub;
        zoomID = c.number;
        ComeId = 2;
        ShowHintCheckzoom();
        return true;
    case K::Text:
        zoomID = c.number;
        ComeId = 4;
        ShowHintCheckzoom();
        return true;
    case K::PaidPointer:
        DummyNo = c.frame;
        zoomID = c.number;
        ComeId = 6;
        ShowHintCheckzoom();
        return true;
    case K::TapPointer:
        DummyNo = c.frame;
        DummyHandVis();
        return true;
    case K::BackGlow:
        DownVisible();
        return true;
    case K::Bag:
        if (Clip* hand = layer("hand1")) hand->visible = true;
        pickval = c.tool;
        bag_.hintTool(c.tool);
        return true;
    case K::Defer:
        if (c.number >= 0 && static_cast<size_t>(c.number) < script.deferred.size()) {
            waiting_.resize(script.deferred.size());
            waiting_[static_cast<size_t>(c.number)] = true;
        }
        DownVisible();
        return true;
    case K::Nothing:
        return true;
    }
    return false;
}

void HintEngine::giveDeferred() {
    for (size_t k = 0; k < waiting_.size() && k < script.deferred.size(); ++k) {
        if (!waiting_[k] || !fields_.holds(script.deferred[k].due)) continue;
        waiting_[k] = false;
        act(script.deferred[k].hint);
        return;
    }
}

// The charge's answer, dropped once this engine has gone.
std::function<void(bool)> HintEngine::answer() {
    return [this, alive = std::weak_ptr<void>(owner_.token())](bool granted) {
        if (!alive.expired()) funHintCallBackFunction(granted);
    };
}

void HintEngine::payScene() {
    Charging* pay = charges_.charging();
    std::string key = std::to_string(scene_.levelNo()) + std::to_string(HID);
    if (!pay) return;
    if (charges_.keyListed("SarrShownHint", key))
        pay->reduceHint(charges_.chargeClient(), answer(), scene_.levelNo(), HID, ComeId);
    else
        pay->deductHintPuzzleCoins(charges_.chargeClient(), answer(), scene_.levelNo(), HID, ComeId);
}

void HintEngine::ShowHintCheckzoom() {
    Charging* pay = charges_.charging();
    if (!pay) return;
    std::string key = std::to_string(scene_.levelNo()) + std::to_string(zoomID);
    if (charges_.keyListed("ZSarrShownHint", key))
        pay->reduceHint(charges_.chargeClient(), answer(), scene_.levelNo(), HID, ComeId);
    else
        pay->deductHintPuzzleCoins(charges_.chargeClient(), answer(), scene_.levelNo(), zoomID, ComeId);
}

void HintEngine::funHintCallBackFunction(bool granted) {
    if (!granted) return;
    ++answered_;
    Value shown = fields_.field("arrShownHint");
    Value copy = Value::newList();
    if (shown.isList())
        for (size_t i = 0; i < shown.size(); ++i) copy.push(shown.at(i));
    copy.push(HID);
    fields_.setField("arrShownHint", copy);
    charges_.chargeClient().updateCoins();
    showHint();
}

void HintEngine::showHint() {
    // Some hint scripts show the hint they have just been granted again: the
    // second showing of one request changes nothing.
    if (shown_ == request_) return;
    shown_ = request_;
    switch (ComeId) {
    case 0:
        BGHintGlow();
        break;
    case 2:
        arm::redelay(scene_.runtime(), goBackDelay_, scene_.levelOwner(), 100, [this] {
            scene_.hideMessage();
            scene_.go(backGoLabel);
            // The view's handler runs first, so the glow outlasts its clearing.
            scene_.runtime().flushScripts();
            BGHintGlow();
        });
        break;
    case 4: {
        Clip* g = scene_.gameClip();
        std::string view = g ? g->currentLabel() : "";
        auto it = script.textFrames.find(view);
        TextHintFrame f = it != script.textFrames.end() ? it->second : TextHintFrame{};
        int frame = f.refine ? f.refine() : 0;
        showTextPanel(frame > 0 ? frame : f.frame, f.localise);
        break;
    }
    case 6:
        DummyHandVis();
        break;
    default:
        InventoryDisplay();
        break;
    }
}

void HintEngine::put(Clip* holder, const ClipPtr& g) {
    if (!holder || !g) return;
    if (g->parent() != holder) {
        g->removeFromParent();
        holder->addChild(g);
    }
    g->visible = true;
    holder->visible = true;
}

void HintEngine::BGHintGlow() {
    Clip* l = layer("BGHintpath_mc");
    if (!l) return;
    l->setInput(false);
    l->visible = true;
    l->gotoAndStop(HID > 0 ? HID : 1);
    put(l->find("mcHintVis"), glow_);
}

void HintEngine::InventoryDisplay() {
    GetFin = false;
    HEnterCom123 = false;
    HitHHno = 0;
    for (int i = 1; i <= kSlots; ++i) {
        Clip* s = slot(i);
        if (!s) continue;
        bool holds = s->visible && s->currentFrame() == invDisNo;
        if (holds) HitHHno = i;
        for (int k = 1; k <= 4; ++k) {
            Clip* z = zone(k);
            if (!z || !s->hitTestObject(*z)) continue;
            jArr[static_cast<size_t>(k)] = i;
            if (holds && !GetFin) {
                GetFin = true;
                GetFinNo = i;
                FHitHHno = k;
            }
        }
    }
    Clip* l = layer("InvenHintpath_mc");
    if (!l) return;
    if (!GetFin) {
        kMLL = 0;
        for (int k = 1; k <= 4; ++k)
            if (HitHHno < jArr[static_cast<size_t>(k)]) kMLL = 1;
        l->gotoAndStop(7);
    } else {
        l->gotoAndStop(8);
    }
    InvenHintVis();
}

void HintEngine::InvenHintVis() {
    Clip* l = layer("InvenHintpath_mc");
    if (!l) return;
    l->visible = true;
    l->setInput(false);
    GolwDISINV = true;
    if (l->currentFrame() == 7) {
        reomvFin = true;
        put(l->find(kMLL == 1 ? "mcHintVis" : "mcHintVis1"), glow_);
        HEnterCom123 = true;
        return;
    }
    reomvFin = false;
    Clip* g = scene_.gameClip();
    auto it = script.handPaths.find({g ? g->currentLabel() : "", invDisNo});
    if (it != script.handPaths.end()) {
        l->gotoAndStop(it->second);
        GlowInventory();
        return;
    }
    HEnterCom123 = false;
    hide(l->find("mcHintVis1"));
    if (Clip* s = slot(GetFinNo)) put(s->find("mj"), slotGlow_);
}

void HintEngine::GlowInventory() {
    Clip* l = layer("InvenHintpath_mc");
    Clip* holder = l ? l->find("ImcHintVis" + std::to_string(FHitHHno)) : nullptr;
    Clip* target = l ? l->find("mcHintVis1") : nullptr;
    if (!holder) return;
    reomvFin1 = true;
    auto restKey = std::make_pair(l->currentFrame(), FHitHHno);
    auto rest = handRest_.find(restKey);
    if (rest == handRest_.end()) rest = handRest_.emplace(restKey, std::make_pair(holder->x, holder->y)).first;
    IMX = rest->second.first;
    IMY = rest->second.second;
    arm::cancelTween(scene_.runtime(), handTween_);
    holder->x = IMX;
    holder->y = IMY;
    put(holder, hand_);
    if (Clip* s = slot(GetFinNo)) put(s->find("mj"), slotGlow_);
    wireHintButton(false);
    TweenTo to;
    to.x = target ? double(target->x) : IMX;
    to.y = target ? double(target->y) : IMY;
    handTween_ = arm::tween(scene_.runtime(), scene_.levelOwner(), holder->shared_from_this(), to, 900, [this] { TYROncompleteFunction(); },
                            Ease::Linear);
}

void HintEngine::dropGoBack() {
    arm::cancel(scene_.runtime(), goBackDelay_);
    goBackDelay_ = 0;
}

void HintEngine::endHand() {
    if (!handMoving()) return;
    arm::cancelTween(scene_.runtime(), handTween_);
    TYROncompleteFunction();
}

bool HintEngine::handMoving() const {
    return arm::tweening(scene_.runtime(), handTween_);
}

void HintEngine::TYROncompleteFunction() {
    handTween_ = 0;
    Clip* l = layer("InvenHintpath_mc");
    Clip* holder = l ? l->find("ImcHintVis" + std::to_string(FHitHHno)) : nullptr;
    if (reomvFin1 && !reomvFin && holder) {
        holder->visible = false;
        if (Clip* s = slot(GetFinNo)) hide(s->find("mj"));
        holder->x = IMX;
        holder->y = IMY;
    }
    HEnterCom123 = false;
    wireHintButton(true);
}

void HintEngine::DummyHandVis() {
    Clip* l = layer("FreeZoomHintpath_mc");
    if (!l) return;
    l->setInput(false);
    l->visible = true;
    l->gotoAndStop(DummyNo > 0 ? DummyNo : 1);
    put(l->find("mcHintVis"), glow_);
    if (script.pointerPressToFrame1)
        arm::listen(&scene_.runtime().stage(), PointerType::Press, "onclickFreeclose", scene_.levelOwner(),
                    [this](PointerEvent& e) { onclickFreeclose(e); });
}

void HintEngine::onclickFreeclose(const PointerEvent& e) {
    Clip* l = layer("FreeZoomHintpath_mc");
    if (l && l->visible && l->stageBounds().contains(e.stageX, e.stageY)) l->gotoAndStop(1);
}

void HintEngine::DownVisible() {
    Clip* l = layer("DownHintpath_mc");
    if (!l) return;
    l->setInput(false);
    l->visible = true;
    put(l, glow_);
}

void HintEngine::GlowVisFalseFun() {
    reomvFin1 = false;
    arm::unlisten(&scene_.runtime().stage(), PointerType::Press, "onclickFreeclose");
    for (const char* n : kLayers) hide(layer(n));
    if (!GolwDISINV) return;
    GolwDISINV = false;
    for (int i = 1; i <= kSlots; ++i) {
        Clip* s = slot(i);
        if (!s || !s->visible || s->currentFrame() == kEmptyFrame) continue;
        Clip* mj = s->find("mj");
        if (mj && slotGlow_ && slotGlow_->parent() == mj) slotGlow_->removeFromParent();
    }
}

void HintEngine::hintfuncom() {
    Clip* t = layer("mcHintContainer");
    if (Clip* but = t ? t->find("but") : nullptr)
        but->addEventListener(PointerType::Press, "hideHint", scene_.levelOwner(), [this](PointerEvent&) { hideHint(); });
}

void HintEngine::hideHint() {
    scene_.playsound("clicknew1");
    hide(layer("mcHintContainer"));
}

void HintEngine::showTextPanel(int frame, bool localise) {
    Clip* t = layer("mcHintContainer");
    if (!t) return;
    t->gotoAndStop(frame > 0 ? frame : 1);
    if (localise)
        if (Clip* txt = t->find("txt")) txt->localise(scene_.language());
    t->visible = true;
    hintfuncom();
}

void HintEngine::scrolled() {
    if (!HEnterCom123 || !reomvFin) return;
    arm::redelay(scene_.runtime(), scrollDelay_, scene_.levelOwner(), 300, [this] { scrollfun(); });
}

void HintEngine::scrollfun() {
    if (HEnterCom123 && reomvFin) InventoryDisplay();
}

void HintEngine::pointerReleased() {
    Clip* l = layer("InvenHintpath_mc");
    if (!l || l->currentFrame() != 7) return;
    hide(l->find("mcHintVis"));
    hide(l->find("mcHintVis1"));
}

}  // namespace vella
