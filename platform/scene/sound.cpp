#include "platform/scene/sound.h"

#include <cstdio>

#include "platform/scene/library.h"

namespace vella {

SoundSystem::SoundSystem(std::unique_ptr<SoundBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<RecordingSoundBackend>();
}

ChannelId SoundSystem::play(const ClassSpace& space, const std::string& name, double volume, int loops) {
    const SoundDef* def = space.findSound(name);
    if (!def) {
        std::fprintf(stderr, "sound \"%s\" is not in the library\n", name.c_str());
        return 0;
    }
    ChannelId ch = next_++;
    backend_->play(ch, *def, space.baseDir(def->package), volume, loops);
    return ch;
}

void SoundSystem::stop(ChannelId ch) {
    if (ch) backend_->stop(ch);
    if (ch == music_) {
        music_ = 0;
        musicName_.clear();
    }
}

void SoundSystem::setVolume(ChannelId ch, double volume) {
    if (ch) backend_->setVolume(ch, volume);
}

ChannelId SoundSystem::playMusic(const ClassSpace& space, const std::string& name, double volume) {
    stopMusic();
    music_ = play(space, name, volume, -1);
    if (music_) musicName_ = name;
    return music_;
}

void SoundSystem::stopMusic() {
    if (music_) backend_->stop(music_);
    music_ = 0;
    musicName_.clear();
}

void SoundSystem::setMusicVolume(double volume) { setVolume(music_, volume); }

void SoundSystem::stopAll() {
    backend_->stopAll();
    music_ = 0;
    musicName_.clear();
}

}  // namespace vella
