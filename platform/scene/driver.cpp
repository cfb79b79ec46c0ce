#include "platform/scene/driver.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

namespace vella {

namespace {

// Does the chain of instance names ending at c end with the parts of path?
bool tailMatches(const Clip* c, const std::vector<std::string>& parts) {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!c || c->name != *it) return false;
        c = c->parent();
    }
    return true;
}

void collect(Clip* c, const std::vector<std::string>& parts, std::vector<Clip*>& out) {
    if (tailMatches(c, parts)) out.push_back(c);
    for (const auto& k : c->children()) collect(k.get(), parts, out);
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : s) {
        if (ch == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out.push_back(cur);
    return out;
}

std::string describe(const Clip* c) {
    std::ostringstream o;
    o << c->path() << " frame " << c->currentFrame();
    std::string label = c->currentLabel();
    if (!label.empty()) o << " label \"" << label << "\"";
    o << (c->isShown() ? " shown" : " hidden");
    if (c->isTextField()) o << " text \"" << c->text() << "\"";
    return o.str();
}

}  // namespace

void Driver::say(const std::string& line) {
    if (log_) *log_ << line << std::endl;
}

bool Driver::fail(std::string msg) {
    error_ = std::move(msg);
    return false;
}

std::vector<Clip*> Driver::matches(const std::string& path) {
    std::vector<Clip*> out;
    if (path.empty()) return out;
    auto parts = split(path, '.');
    for (const auto& p : parts)
        if (p.empty()) return out;
    collect(&rt_.stage(), parts, out);
    return out;
}

Clip* Driver::resolve(const std::string& path) {
    if (auto a = aliases_.find(path); a != aliases_.end()) {
        Clip* c = a->second();
        if (!c) fail("\"" + path + "\" is not there now");
        return c;
    }
    auto all = matches(path);
    if (all.empty()) return fail("no clip matches \"" + path + "\""), nullptr;
    std::vector<Clip*> shown;
    for (Clip* c : all)
        if (c->isShown()) shown.push_back(c);
    if (shown.size() == 1) return shown[0];
    if (shown.empty() && all.size() == 1) return all[0];
    const auto& pool = shown.empty() ? all : shown;
    std::string msg = "\"" + path + "\" matches " + std::to_string(pool.size()) + " clips:";
    for (Clip* c : pool) msg += "\n  " + c->path() + (c->isShown() ? "" : " (hidden)");
    return fail(msg), nullptr;
}

bool Driver::pointAt(Clip* c, const std::string& verb, double& sx, double& sy) {
    if (!c->isShown()) return fail(verb + " " + c->path() + ": the clip is hidden");
    for (const Clip* p = c->parent(); p; p = p->parent())
        if (!p->mouseChildren) return fail(verb + " " + c->path() + ": " + p->path() + " takes no input for its children");
    Rect r = c->stageBounds();
    if (r.empty()) return fail(verb + " " + c->path() + ": the clip has no size");
    // The centre first, then a grid, for a point where the touch lands on it.
    Clip* seen = nullptr;
    for (int step = 0; step < 49; ++step) {
        double fx = step == 0 ? 0.5 : (1 + (step - 1) % 7) / 8.0;
        double fy = step == 0 ? 0.5 : (1 + (step - 1) / 7 % 7) / 8.0;
        double px = r.x + r.w * fx, py = r.y + r.h * fy;
        Clip* t = rt_.pick(px, py);
        if (t && c->contains(t)) {
            sx = px;
            sy = py;
            return true;
        }
        if (t && !seen) seen = t;
    }
    if (seen) return fail(verb + " " + c->path() + ": the clip takes no input here; touches land on " + seen->path());
    return fail(verb + " " + c->path() + ": the clip takes no input");
}

void Driver::advance(int64_t ms) {
    if (passTime) passTime(ms);
    else rt_.advance(ms);
}

bool Driver::wait(int64_t ms) {
    if (ms < 0) return fail("wait needs a time of zero or more milliseconds");
    if (ms > kMaxWaitMs) return fail("wait: " + std::to_string(ms) + " ms is more than a day (" + std::to_string(kMaxWaitMs) + " ms)");
    advance(ms);
    return true;
}

bool Driver::fingerDown(const std::string& path, const std::string& verb) {
    Clip* c = resolve(path);
    double sx, sy;
    if (!c || !pointAt(c, verb, sx, sy)) return false;
    rt_.pointerMove(sx, sy);
    rt_.pointerDown(sx, sy);
    return true;
}

bool Driver::tap(const std::string& path) {
    if (!fingerDown(path, "tap")) return false;
    rt_.pointerUp(rt_.pointerX(), rt_.pointerY());
    advance(rt_.frameMs());
    return true;
}

bool Driver::press(const std::string& path) {
    if (!fingerDown(path, "press")) return false;
    pressed_ = true;
    advance(rt_.frameMs());
    return true;
}

bool Driver::release() {
    rt_.pointerUp(rt_.pointerX(), rt_.pointerY());
    pressed_ = false;
    advance(rt_.frameMs());
    return true;
}

bool Driver::drag(const std::string& from, const std::string& onto) {
    Clip* a = resolve(from);
    double ax, ay;
    if (!a || !pointAt(a, "drag", ax, ay)) return false;
    Clip* b = resolve(onto);
    if (!b) return false;
    Rect r = b->stageBounds();
    if (r.empty()) return fail("drag onto " + b->path() + ": the clip has no size");
    double bx = r.x + r.w / 2, by = r.y + r.h / 2;
    rt_.pointerMove(ax, ay);
    rt_.pointerDown(ax, ay);
    advance(rt_.frameMs());
    // Move in steps, a frame each, as a finger would.
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        rt_.pointerMove(ax + (bx - ax) * i / steps, ay + (by - ay) * i / steps);
        advance(rt_.frameMs());
    }
    rt_.pointerUp(bx, by);
    advance(rt_.frameMs());
    return true;
}

bool Driver::back() {
    rt_.back();
    advance(rt_.frameMs());
    return true;
}

bool Driver::background() {
    rt_.deactivate();
    return true;
}

bool Driver::foreground() {
    rt_.activate();
    return true;
}

bool Driver::shot(const std::string& file) {
    if (!screenshot) return fail("screenshots are not available in this run");
    std::string target = file;
    if (!shotsDir.empty() && !file.empty() && file[0] != '/') target = shotsDir + "/" + file;
    std::string why;
    if (!screenshot(target, why)) return fail("screenshot " + target + ": " + why);
    say("  wrote " + target);
    return true;
}

bool Driver::show(const std::string& path, std::string* out) {
    Clip* c = resolve(path);
    if (!c) return false;
    std::string d = describe(c);
    if (out) *out = d;
    say("  " + d);
    return true;
}

bool Driver::expect(const std::string& path, const std::string& label) {
    Clip* c = resolve(path);
    if (!c) return false;
    if (c->currentLabel() != label)
        return fail("expected " + c->path() + " at \"" + label + "\", it is at \"" + c->currentLabel() + "\" (frame " +
                    std::to_string(c->currentFrame()) + ")");
    return true;
}

namespace {
// Script text as it may go into a message: cut short, with no NUL.
std::string shown(std::string_view text) {
    constexpr size_t kShown = 60;
    std::string s(text.substr(0, kShown));
    for (char& c : s)
        if (c == '\0') c = '?';
    if (text.size() > kShown) s += "...";
    return s;
}
}  // namespace

bool Driver::runLine(const std::string& raw) {
    if (raw.size() > kMaxLineBytes)
        return fail("the line is " + std::to_string(raw.size()) + " bytes long, more than " +
                    std::to_string(kMaxLineBytes) + ": \"" + shown(raw) + "\"");
    if (raw.find('\0') != std::string::npos) return fail("the line holds a NUL byte: \"" + shown(raw) + "\"");
    std::string line = raw;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string verb;
    if (!(in >> verb)) return true;
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    say("> " + verb + (args.empty() ? "" : " ") + [&] {
        std::string s;
        for (size_t i = 0; i < args.size(); ++i) s += (i ? " " : "") + args[i];
        return s;
    }());
    auto need = [&](size_t n) {
        if (args.size() == n) return true;
        return fail(verb + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments"));
    };
    if (verb == "wait") {
        if (!need(1)) return false;
        int64_t ms = 0;
        const std::string& a = args[0];
        auto [end, err] = std::from_chars(a.data(), a.data() + a.size(), ms);
        if (err == std::errc::result_out_of_range)
            return fail("wait: " + shown(a) + " ms is more than a day (" + std::to_string(kMaxWaitMs) + " ms)");
        if (err != std::errc() || end != a.data() + a.size())
            return fail("wait: \"" + shown(a) + "\" is not a number of milliseconds");
        return wait(ms);
    }
    if (verb == "tap") return need(1) && tap(args[0]);
    if (verb == "press") return need(1) && press(args[0]);
    if (verb == "release") return need(0) && release();
    if (verb == "drag") return need(2) && drag(args[0], args[1]);
    if (verb == "back") return need(0) && back();
    if (verb == "background") return need(0) && background();
    if (verb == "foreground") return need(0) && foreground();
    if (verb == "screenshot") return need(1) && shot(args[0]);
    if (verb == "show") return need(1) && show(args[0]);
    if (verb == "expect") {
        // A label may hold spaces ("game page").
        if (args.size() < 2) return fail("expect takes a path and a label");
        std::string label = args[1];
        for (size_t i = 2; i < args.size(); ++i) label += " " + args[i];
        return expect(args[0], label);
    }
    return fail("unknown step \"" + shown(verb) + "\"");
}

bool Driver::runScript(std::istream& in) {
    std::string line;
    int n = 0;
    // A game asked to close (by itself, its window or a signal) plays no further step.
    while (!rt_.closeRequested() && std::getline(in, line)) {
        ++n;
        if (!runLine(line)) {
            error_ = "line " + std::to_string(n) + ": " + error_;
            return false;
        }
    }
    return true;
}

}  // namespace vella
