// Sound: library sounds by name, one looping music channel, stop-all. The
// backend is SDL2_mixer in the program and a recorder in tests. Every sound is
// started for an owner: once the owner dies the sound stops, at the latest on
// the next movie frame (the runtime reaps each tick).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/scene/symbol.h"

namespace vella {

class ClassSpace;

using ChannelId = uint64_t;

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // loops: 0 plays once, -1 forever. `baseDir` is where a sound file lives.
    virtual void play(ChannelId ch, const SoundDef& def, const std::string& baseDir, double volume, int loops) = 0;
    virtual void stop(ChannelId ch) = 0;
    virtual void setVolume(ChannelId ch, double volume) = 0;
    virtual void stopAll() = 0;
    virtual bool isPlaying(ChannelId ch) const = 0;
};

// Remembers what played, for tests and headless runs.
class RecordingSoundBackend final : public SoundBackend {
public:
    struct Played {
        ChannelId channel;
        std::string name;
        double volume;
        int loops;
    };
    void play(ChannelId ch, const SoundDef& def, const std::string&, double volume, int loops) override {
        played.push_back({ch, def.name, volume, loops});
        live.push_back(ch);
    }
    void stop(ChannelId ch) override { std::erase(live, ch); }
    void setVolume(ChannelId ch, double volume) override { volumes.push_back({ch, volume}); }
    void stopAll() override {
        live.clear();
        ++stopAllCount;
    }
    bool isPlaying(ChannelId ch) const override { return std::find(live.begin(), live.end(), ch) != live.end(); }
    std::vector<Played> played;
    std::vector<ChannelId> live;
    std::vector<std::pair<ChannelId, double>> volumes;
    int stopAllCount = 0;
};

class SoundSystem {
public:
    explicit SoundSystem(std::unique_ptr<SoundBackend> backend);
    // Plays the named sound of the space (or its parents) until it ends, is
    // stopped, or its owner dies; 0 when unknown.
    ChannelId play(const Owner& owner, const ClassSpace& space, const std::string& name, double volume = 1,
                   int loops = 0);
    void stop(ChannelId ch);
    void setVolume(ChannelId ch, double volume);
    // The one music channel: a new music stops the old one first.
    ChannelId playMusic(const Owner& owner, const ClassSpace& space, const std::string& name, double volume = 1);
    void stopMusic();
    void setMusicVolume(double volume);
    ChannelId music() const { return music_; }
    std::string musicName() const { return musicName_; }
    void stopAll();
    // Stops what dead owners started and forgets what has finished.
    void reap();
    SoundBackend& backend() { return *backend_; }

private:
    struct Started {
        ChannelId channel;
        std::weak_ptr<void> owner;
    };
    std::unique_ptr<SoundBackend> backend_;
    std::vector<Started> started_;
    ChannelId next_ = 1;
    ChannelId music_ = 0;
    std::string musicName_;
};

}  // namespace vella
