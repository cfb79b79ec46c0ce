#include "platform/phone/desktop/desktop_game_services.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/json.h"

namespace vella {

namespace fs = std::filesystem;

DesktopGameServices::DesktopGameServices(Scheduler& scheduler, std::string cloudDir, ServiceMode mode,
                                         std::string deviceDir)
    : scheduler_(scheduler), dir_(std::move(cloudDir)), deviceDir_(std::move(deviceDir)), mode_(mode) {}

std::string DesktopGameServices::accountMark() const {
    return deviceDir_.empty() ? std::string() : (fs::path(deviceDir_) / "games-account").string();
}

void DesktopGameServices::rememberAccount(bool signedIn) {
    const std::string mark = accountMark();
    if (mark.empty()) return;
    std::error_code ec;
    if (!signedIn) {
        fs::remove(mark, ec);
        return;
    }
    std::ofstream(mark) << "desktop-player\n";
}

bool DesktopGameServices::validName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

std::string DesktopGameServices::savePath(const std::string& name) const {
    return (fs::path(dir_) / "saves" / (name + ".json")).string();
}

std::string DesktopGameServices::boardPath(const std::string& board) const {
    return (fs::path(dir_) / "leaderboards" / (board + ".json")).string();
}

std::optional<ServiceResult> DesktopGameServices::modeRefusal(bool needsSignIn) const {
    switch (mode_) {
        case ServiceMode::Missing:
            return ServiceResult::failure(Outcome::Unsupported, "game services are not available on this device");
        case ServiceMode::Fail: return ServiceResult::failure(Outcome::Failed, "network error");
        case ServiceMode::Refuse:
            return ServiceResult::failure(Outcome::Refused, needsSignIn ? "not permitted" : "the player declined");
        case ServiceMode::Working: break;
    }
    if (needsSignIn && !signedIn_) return ServiceResult::failure(Outcome::Failed, "not signed in");
    return std::nullopt;
}

// The call's owner and the service's own both guard the answer.
void DesktopGameServices::reply(const Owner& owner, std::function<void()> fn) {
    scheduler_.delay(self_, replyMs, [caller = owner.token(), fn = std::move(fn)] {
        if (!caller.expired()) fn();
    });
}

void DesktopGameServices::checkAvailability(const Owner& owner, Done done) {
    ServiceResult r;
    if (mode_ == ServiceMode::Missing) r = *modeRefusal(false);
    reply(owner, [done, r] { if (done) done(r); });
}

void DesktopGameServices::signIn(const Owner& owner, Done done) {
    auto refusal = modeRefusal(false);
    reply(owner, [this, done, refusal] {
        if (!refusal) {
            signedIn_ = true;
            rememberAccount(true);
        }
        if (refusal) std::fprintf(stderr, "game services: sign-in %s: %s\n", toString(refusal->outcome), refusal->message.c_str());
        if (done) done(refusal.value_or(ServiceResult::success()));
    });
}

void DesktopGameServices::signOut(const Owner& owner, Done done) {
    auto refusal = mode_ == ServiceMode::Missing || mode_ == ServiceMode::Fail ? modeRefusal(false) : std::nullopt;
    reply(owner, [this, done, refusal] {
        if (!refusal) {
            signedIn_ = false;
            rememberAccount(false);
        }
        if (done) done(refusal.value_or(ServiceResult::success()));
    });
}

void DesktopGameServices::signInSilently(const Owner& owner, Done done) {
    auto refusal = modeRefusal(false);
    std::error_code ec;
    const std::string mark = accountMark();
    if (!refusal && (mark.empty() || !fs::exists(mark, ec)))
        refusal = ServiceResult::failure(Outcome::Refused, "no player signed in on this device before");
    reply(owner, [this, done, refusal] {
        if (!refusal) signedIn_ = true;
        if (done) done(refusal.value_or(ServiceResult::success()));
    });
}

std::optional<Player> DesktopGameServices::player() const {
    if (!signedIn_ || mode_ == ServiceMode::Missing) return std::nullopt;
    return Player{"desktop-player", "Player"};
}

std::optional<int64_t> DesktopGameServices::bestScore(const std::string& board) const {
    if (!validName(board)) return std::nullopt;
    auto file = readServiceFile(boardPath(board));
    if (!file.ok()) return std::nullopt;
    auto j = parseJson(file.bytes);
    if (!j) return std::nullopt;
    return integerField(*j, "best");
}

void DesktopGameServices::submitScore(const Owner& owner, const std::string& board, int64_t score, Done done) {
    auto refusal = modeRefusal(true);
    if (!refusal && !validName(board)) refusal = ServiceResult::failure(Outcome::Failed, "no such leaderboard");
    reply(owner, [this, board, score, done, refusal] {
        ServiceResult r = refusal.value_or(ServiceResult::success());
        if (r.ok()) {
            auto best = bestScore(board);
            if (!best || score > *best) {
                nlohmann::json j = {{"best", score}, {"player", "desktop-player"}};
                std::string why;
                if (!writeServiceFile(boardPath(board), dumpJson(j), &why))
                    r = ServiceResult::failure(Outcome::Failed, why);
            }
        }
        if (done) done(r);
    });
}

void DesktopGameServices::showLeaderboard(const Owner& owner, const std::string& board, Done done) {
    auto refusal = modeRefusal(true);
    if (!refusal && !validName(board)) refusal = ServiceResult::failure(Outcome::Failed, "no such leaderboard");
    reply(owner, [this, board, done, refusal] {
        if (!refusal) {
            auto best = bestScore(board);
            std::fprintf(stderr, "game services: leaderboard %s: best %s\n", board.c_str(),
                         best ? std::to_string(*best).c_str() : "(none)");
        }
        if (done) done(refusal.value_or(ServiceResult::success()));
    });
}

void DesktopGameServices::listSavedGames(const Owner& owner, Listed done) {
    auto refusal = modeRefusal(true);
    reply(owner, [this, done, refusal] {
        std::vector<SavedGameInfo> list;
        if (!refusal) {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(fs::path(dir_) / "saves", ec)) {
                const fs::path p = e.path();
                if (p.extension() != ".json" || !validName(p.stem().string())) continue;
                auto file = readServiceFile(p.string());
                auto j = file.ok() ? parseJson(file.bytes) : std::nullopt;
                if (!j || !textField(*j, "data")) {
                    std::fprintf(stderr, "game services: unreadable saved game %s skipped\n", p.string().c_str());
                    continue;
                }
                SavedGameInfo info;
                info.name = p.stem().string();
                info.description = textField(*j, "description").value_or("");
                info.modifiedSeconds = integerField(*j, "modified").value_or(0);
                info.size = (*j)["data"].get_ref<const std::string&>().size();
                list.push_back(std::move(info));
            }
        }
        if (done) done(refusal.value_or(ServiceResult::success()), list);
    });
}

void DesktopGameServices::loadSavedGame(const Owner& owner, const std::string& name, Loaded done) {
    auto refusal = modeRefusal(true);
    if (!refusal && !validName(name)) refusal = ServiceResult::failure(Outcome::Failed, "bad saved game name");
    reply(owner, [this, name, done, refusal] {
        ServiceResult r = refusal.value_or(ServiceResult::success());
        std::string data;
        if (r.ok()) {
            auto file = readServiceFile(savePath(name));
            auto j = file.ok() ? parseJson(file.bytes) : std::nullopt;
            auto stored = j ? textField(*j, "data") : std::nullopt;
            if (file.missing()) r = ServiceResult::failure(Outcome::Failed, "no saved game " + name);
            else if (!file.ok()) r = ServiceResult::failure(Outcome::Failed, "saved game " + name + " cannot be read (" + file.why + ")");
            else if (!stored) r = ServiceResult::failure(Outcome::Failed, "saved game " + name + " is damaged");
            else data = std::move(*stored);
        }
        if (done) done(r, data);
    });
}

void DesktopGameServices::writeSavedGame(const Owner& owner, const std::string& name, const std::string& description,
                                         const std::string& data, Done done) {
    auto refusal = modeRefusal(true);
    if (!refusal && !validName(name)) refusal = ServiceResult::failure(Outcome::Failed, "bad saved game name");
    reply(owner, [this, name, description, data, done, refusal] {
        ServiceResult r = refusal.value_or(ServiceResult::success());
        if (r.ok()) {
            nlohmann::json j = {{"description", description},
                                {"modified", scheduler_.clock().wallSeconds()},
                                {"data", data}};
            // Strict dump: the data must come back byte for byte, so text that
            // is not UTF-8 is refused rather than patched.
            std::string text, why;
            try {
                text = j.dump();
            } catch (const std::exception&) {
                r = ServiceResult::failure(Outcome::Failed, "saved game data is not valid UTF-8 text");
            }
            if (r.ok() && !writeServiceFile(savePath(name), text, &why))
                r = ServiceResult::failure(Outcome::Failed, why);
        }
        if (done) done(r);
    });
}

}  // namespace vella
