// The program's sound backend: SDL2_mixer, with short tones synthesised from
// their definition and files loaded from the package folder. Without an audio
// device it says so once and stays silent.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/sound.h"

struct Mix_Chunk;

namespace vella {

class SdlMixerBackend final : public SoundBackend {
public:
    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // False when no audio device could be opened (every call is then silent).
    bool isOpen() const { return open_; }

    void play(ChannelId ch, const SoundDef& def, const std::string& baseDir, double volume, int loops) override;
    void stop(ChannelId ch) override;
    void setVolume(ChannelId ch, double volume) override;
    void stopAll() override;

    // Whether the channel is still sounding, and on which mixer channel (-1: none).
    bool isPlaying(ChannelId ch) const override;
    int mixerChannel(ChannelId ch) const;
    int volumeOf(ChannelId ch) const;  // 0..128, -1 when not playing
    size_t cachedSounds() const { return tones_.size() + files_.size(); }

private:
    Mix_Chunk* tone(const SoundDef& def);
    Mix_Chunk* file(const std::string& path);
    int freeChannel();

    bool open_ = false;
    bool audioStarted_ = false;
    int freq_ = 44100;
    uint16_t format_ = 0;
    int channels_ = 2;
    int allocated_ = 0;
    std::map<ChannelId, int> live_;      // our channel -> mixer channel
    std::vector<ChannelId> ownerOf_;     // mixer channel -> our channel that last used it
    struct Tone {
        std::vector<uint8_t> samples;    // the chunk points into these
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::string, Tone> tones_;
    std::map<std::string, Mix_Chunk*> files_;  // null: failed once, not retried
};

}  // namespace vella
