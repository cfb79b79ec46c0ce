#include "app/preview.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/content/package.h"
#include "platform/media/render.h"
#include "platform/scene/library.h"
#include "platform/scene/runtime.h"
#include "platform/scene/sound.h"
#include "shell/common_code.h"

namespace vella {

namespace fs = std::filesystem;

namespace {

// Every shipped package in one space, as the game would see them together.
// A package that does not load is said and skipped: the symbol may not need it.
void loadAll(ClassSpace& space, const std::string& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".vpk") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        PackageResult r = readCompiledFile(f.string());
        std::string why;
        if (!r) std::fprintf(stderr, "vellamora: skipping %s\n", r.error.describe().c_str());
        else if (!installPackage(space, std::move(*r.package), packageFolderFor(f.string()), &why))
            std::fprintf(stderr, "vellamora: skipping %s: %s\n", f.string().c_str(), why.c_str());
    }
}

// A frame and a name tag for each child, in stage units, as clips of their
// own above the symbol.
ClipPtr outlines(const Clip& shown, TextEngine& text, const std::string& language) {
    auto layer = std::make_shared<Clip>();
    layer->name = "previewOutlines";
    std::vector<Rect> tags;  // so that tags of children at one place do not cover each other
    for (const auto& child : shown.children()) {
        Rect b = child->stageBounds();
        if (b.empty()) b = {b.x, b.y, 1, 1};
        Drawing frame;
        frame.kind = Drawing::Kind::Rect;
        frame.box = b;
        frame.line = kOutlineColor;
        frame.lineWidth = 1;
        layer->drawings.push_back(frame);
        std::string tag = child->name.empty() ? std::string("(unnamed)") : child->name;
        if (!child->visible) tag += " (hidden)";
        Drawing name;
        name.kind = Drawing::Kind::Text;
        name.text = tag;
        name.style.size = 13;
        name.style.color = kOutlineColor;
        name.style.wrap = false;
        const TextSize size = text.measure(tag, name.style, 0, language);
        Rect tagBox{b.x, b.y, size.w + 7, std::max(size.h, 16.0) + 2};
        while (std::any_of(tags.begin(), tags.end(), [&](const Rect& t) { return t.intersects(tagBox); }))
            tagBox.y += tagBox.h;
        tags.push_back(tagBox);
        name.box = {tagBox.x + 3, tagBox.y + 1, tagBox.w - 6, tagBox.h - 2};
        Drawing back;
        back.kind = Drawing::Kind::Rect;
        back.box = tagBox;
        back.fill = {0, 0, 0, 190};
        layer->drawings.push_back(back);
        layer->drawings.push_back(name);
    }
    return layer;
}

// The symbol placed as a `gameMc` below `linkage` (a level's screens), or
// empty. Read from the symbols alone, so no level code runs for a look.
std::string gameMcOf(const ClassSpace& space, const std::string& linkage) {
    std::vector<std::string> here{linkage};
    for (int depth = 0; depth < 8 && !here.empty(); ++depth) {
        std::vector<std::string> next;
        for (const auto& l : here)
            if (auto def = space.findSymbol(l))
                for (const auto& p : def->placements) {
                    if (p.symbol.empty()) continue;
                    if (p.name == "gameMc") return p.symbol;
                    next.push_back(p.symbol);
                }
        here = std::move(next);
    }
    return {};
}

std::string labelList(const SymbolDef& def) {
    std::string out;
    for (const auto& l : def.labels) out += (out.empty() ? "" : ", ") + l.name;
    return out.empty() ? "none" : out;
}

}  // namespace

int showSymbol(const PreviewOptions& o) {
    CommonCode::resetInstance();
    VirtualClock clock;
    Runtime rt(clock);
    rt.setSound(std::make_unique<SoundSystem>(std::make_unique<RecordingSoundBackend>()));
    rt.language = o.language;
    auto space = std::make_shared<ClassSpace>("preview");
    loadAll(*space, o.packagesDir);

    int status = 0;
    // At a frame: the symbol's own, else its gameMc's.
    std::string drawn = o.symbol, screens;
    if (auto def = space->findSymbol(o.symbol); def && !o.frame.empty() && !def->frameOf(o.frame)) {
        screens = gameMcOf(*space, o.symbol);
        auto g = screens.empty() ? nullptr : space->findSymbol(screens);
        drawn = g && g->frameOf(o.frame) ? screens : std::string();
    }
    if (!space->has(o.symbol)) {
        std::fprintf(stderr, "vellamora: no package in %s defines the symbol \"%s\"\n", o.packagesDir.c_str(),
                     o.symbol.c_str());
        status = 1;
    } else if (drawn.empty()) {
        const std::string has = screens.empty() ? o.symbol : screens;
        std::fprintf(stderr, "vellamora: the symbol \"%s\" has no frame \"%s\"%s (the labels of \"%s\": %s)\n",
                     o.symbol.c_str(), o.frame.c_str(), screens.empty() ? "" : ", nor has its gameMc", has.c_str(),
                     labelList(*space->findSymbol(has)).c_str());
        status = 1;
    } else if (ClipPtr shown = space->create(drawn, rt)) {
        rt.stage().addChild(shown);
        if (!o.frame.empty()) shown->gotoAndStop(o.frame);
        rt.flushScripts();
        // A symbol drawn around its origin (an item, a button) is moved in
        // so that all of it shows.
        const Rect b = shown->stageBounds();
        shown->x = std::max(0.0, -b.x);
        shown->y = std::max(0.0, -b.y);
        std::string error;
        auto out = Renderer::offscreen(kStageWidth, kStageHeight, &error);
        std::error_code ec;
        if (fs::path p(o.output); p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
        if (!out) {
            std::fprintf(stderr, "vellamora: %s\n", error.c_str());
            status = 1;
        } else {
            if (o.outline) rt.stage().addChild(outlines(*shown, out->text(), o.language));
            out->setLanguage(o.language);
            out->draw(rt.stage());
            if (!out->savePng(o.output)) status = 1;  // savePng says why
        }
    } else {
        std::fprintf(stderr, "vellamora: the symbol \"%s\" could not be made\n", o.symbol.c_str());
        status = 1;
    }
    // The clips go before the space and the runtime they belong to.
    rt.stage().removeChildren();
    CommonCode::resetInstance();
    return status;
}

}  // namespace vella
