#include "services/release_feeds.h"

#include <cmath>
#include <cstdlib>

#include "platform/net/feeds.h"
#include "platform/net/http.h"
#include "platform/net/links.h"
#include "platform/scene/library.h"
#include "shell/save_record.h"
#include "shell/shell_api.h"
#include "shell/shell_frames.h"

namespace vella {

using online::hide;
using online::show;

namespace {
// A release of the coming-soon feed, kept in the record: a level number.
bool isLevelNumber(const std::string& s) {
    return s.empty() || (s.size() <= 4 && s[0] != '0' && s.find_first_not_of("0123456789") == std::string::npos);
}
}  // namespace

ReleaseFeeds::ReleaseFeeds(ShellCore& core) : OnlinePart(core) {
    core.record().addFields({
        {"ReleasedLevels", RecordField::Text{&ReleasedLevels, isLevelNumber, ""}},
    });
}

void ReleaseFeeds::arrived(int frame) {
    switch (frame) {
        case kGanalytics: ComingSoon(); break;
        case kAdmob: LoadExternalOffers(); break;
        case kPreloader:
        case kGameSelection: {
            // The update reward, once the offer feed announced this version.
            const std::string& lang = core().record().Language;
            Clip* reward = find("rewardPanel");
            if (updateRewardDue()) {
                if (Clip* t = find("rewardPanel.rwd_txt")) t->localise(lang);
                if (Clip* t = find("rewardPanel.claim")) t->localise(lang);
                show(reward);
            } else if (frame == kPreloader) {
                hide(reward);
            }
            break;
        }
        default: break;
    }
}

bool ReleaseFeeds::updateRewardDue() const {
    return core().record().IsUpdateClicked && !version1.empty() && version1 == core().context().descriptor.version;
}

void ReleaseFeeds::ComingSoon() {
    const ShellContext& ctx = core().context();
    if (!ctx.http || ctx.settings.comingSoonFeed.empty()) return;
    fetchXml(
        *ctx.http, owner, ctx.settings.comingSoonFeed,
        [this](const XmlFeed& feed) {
            auto id = feed.attribute("Release", "id");
            if (!id) return;
            if (!isLevelNumber(*id)) {
                core().notify("coming-soon feed: the release id is not a level number; ignored");
                return;
            }
            ReleasedLevels = *id;
            core().record().MainStorage();
        },
        [](const std::string&) {});
}

void ReleaseFeeds::LoadExternalOffers() {
    const ShellContext& ctx = core().context();
    if (!ctx.http || ctx.settings.offerFeed.empty()) return;
    fetchXml(
        *ctx.http, owner, ctx.settings.offerFeed,
        [this](const XmlFeed& feed) {
            if (auto id = feed.attribute("VLMora", "id")) processUpdateXML(*id);
        },
        [](const std::string&) {});
}

void ReleaseFeeds::processUpdateXML(const std::string& id) {
    // Only a version number counts; anything else changes nothing.
    char* end = nullptr;
    const double announced = std::strtod(id.c_str(), &end);
    if (id.empty() || end == id.c_str() || !std::isfinite(announced)) return;
    version1 = id;
    ShellRecord& rec = core().record();
    const std::string& running = core().context().descriptor.version;
    if (std::strtod(running.c_str(), nullptr) < announced) {
        if (Clip* notice = find("updatePopup")) {
            for (const char* n : {"txt", "update"})
                if (Clip* t = notice->find(n)) t->localise(rec.Language);
            if (Clip* b = notice->find("update"))
                b->addEventListener(PointerType::Click, "updateStore", owner, [this](PointerEvent&) {
                    core().api().btnSoundFun();
                    hide(find("updatePopup"));
                    const ShellContext& c = core().context();
                    if (c.links) c.links->open(c.settings.storePage());
                });
            show(notice);
        }
        rec.IsUpdateClicked = true;
        rec.MainStorage();
    }
    if (core().timeline().currentFrame() == kGameSelection) {
        if (Clip* reward = find("rewardPanel")) reward->visible = updateRewardDue();
    }
}

VELLA_NEEDS(AppShell, {"child:rewardPanel.rwd_txt", "child:rewardPanel.claim", "child:updatePopup.txt",
                       "child:updatePopup.update"});

}  // namespace vella
