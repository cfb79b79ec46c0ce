#include "platform/scene/sound.h"

#include <cstdio>

#include "platform/scene/library.h"

namespace vella {

SoundSystem::SoundSystem(std::unique_ptr<SoundBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<RecordingSoundBackend>();
}

ChannelId SoundSystem::play(const Owner& owner, const ClassSpace& space, const std::string& name, double volume,
                            int loops) {
    reap();
    const SoundDef* def = space.findSound(name);
    if (!def) {
        std::fprintf(stderr, "sound \"%s\" is not in the library\n", name.c_str());
        return 0;
    }
    ChannelId ch = next_++;
    backend_->play(ch, *def, space.baseDir(def->package), volume, loops);
    started_.push_back({ch, owner.token()});
    return ch;
}

void SoundSystem::reap() {
    std::vector<ChannelId> orphaned;
    std::erase_if(started_, [&](const Started& s) {
        if (!s.owner.expired()) return !backend_->isPlaying(s.channel);
        orphaned.push_back(s.channel);
        return true;
    });
    for (ChannelId ch : orphaned) stop(ch);
}

void SoundSystem::stop(ChannelId ch) {
    std::erase_if(started_, [ch](const Started& s) { return s.channel == ch; });
    if (ch) backend_->stop(ch);
    if (ch == music_) {
        music_ = 0;
        musicName_.clear();
    }
}

void SoundSystem::setVolume(ChannelId ch, double volume) {
    if (ch) backend_->setVolume(ch, volume);
}

ChannelId SoundSystem::playMusic(const Owner& owner, const ClassSpace& space, const std::string& name, double volume) {
    stopMusic();
    music_ = play(owner, space, name, volume, -1);
    if (music_) musicName_ = name;
    return music_;
}

void SoundSystem::stopMusic() {
    if (music_) stop(music_);
    music_ = 0;
    musicName_.clear();
}

void SoundSystem::setMusicVolume(double volume) { setVolume(music_, volume); }

void SoundSystem::stopAll() {
    started_.clear();
    backend_->stopAll();
    music_ = 0;
    musicName_.clear();
}

}  // namespace vella
