#include "platform/media/sound_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/media/game_files.h"

namespace vella {

namespace {

void warnOnce(const std::string& what) {
    static std::set<std::string> said;
    if (said.insert(what).second) std::fprintf(stderr, "sound: %s\n", what.c_str());
}

int toMixVolume(double v) {
    if (!std::isfinite(v)) v = 1;
    return int(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
}

bool safeRelative(const std::string& file) {
    std::filesystem::path p(file);
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

}  // namespace

SdlMixerBackend::SdlMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warnOnce(std::string("no audio, playing silently: ") + SDL_GetError());
        return;
    }
    audioStarted_ = true;
    Mix_Init(MIX_INIT_OGG);  // files may be Ogg; WAV needs nothing
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        warnOnce(std::string("no audio device, playing silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
        return;
    }
    Mix_QuerySpec(&freq_, &format_, &channels_);
    allocated_ = Mix_AllocateChannels(kFirstChannels);
    ownerOf_.assign(allocated_, 0);
    open_ = true;
}

SdlMixerBackend::~SdlMixerBackend() {
    if (open_) {
        Mix_HaltChannel(-1);  // before any chunk it plays is freed
        for (auto& [k, t] : tones_) Mix_FreeChunk(t.chunk);
        for (auto& [k, c] : files_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::tone(const SoundDef& def) {
    double hz = def.toneHz;
    if (!std::isfinite(hz) || hz <= 0 || hz > 20000) {
        warnOnce("sound \"" + def.name + "\": tone frequency out of range, using 440 Hz");
        hz = 440;
    }
    int ms = std::clamp(def.toneMs, 1, 10000);
    std::string wave = def.wave;
    if (wave != "sine" && wave != "square" && wave != "triangle" && wave != "noise") {
        warnOnce("sound \"" + def.name + "\": unknown wave \"" + wave + "\", using sine");
        wave = "sine";
    }
    std::string key = wave + '/' + std::to_string(hz) + '/' + std::to_string(ms);
    if (auto it = tones_.find(key); it != tones_.end()) return it->second.chunk;

    // Mono 16-bit at the device rate, then converted to what the device takes.
    const int n = std::max(1, int(int64_t(freq_) * ms / 1000));
    std::vector<int16_t> mono(n);
    const int fade = std::max(1, std::min(n / 2, freq_ / 200));  // 5 ms each end, against clicks
    uint32_t noise = 0x12345678u;
    for (int i = 0; i < n; ++i) {
        double phase = std::fmod(hz * i / freq_, 1.0), v = 0;
        if (wave == "sine") v = std::sin(2 * M_PI * phase);
        else if (wave == "square") v = phase < 0.5 ? 1 : -1;
        else if (wave == "triangle") v = 4 * std::abs(phase - 0.5) - 1;
        else {
            noise = noise * 1664525u + 1013904223u;
            v = (noise >> 8) / double(1u << 24) * 2 - 1;
        }
        double env = std::min({1.0, double(i) / fade, double(n - 1 - i) / fade});
        mono[i] = int16_t(std::lround(v * env * 0.3 * 32767));
    }
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, freq_, format_, uint8_t(channels_), freq_);
    if (built < 0) {
        warnOnce(std::string("cannot convert tones for the device: ") + SDL_GetError());
        return nullptr;
    }
    Tone t;
    const int bytes = n * 2;
    t.samples.resize(size_t(bytes) * std::max(cvt.len_mult, 1));
    std::memcpy(t.samples.data(), mono.data(), bytes);
    int len = bytes;
    if (built > 0) {
        cvt.buf = t.samples.data();
        cvt.len = bytes;
        if (SDL_ConvertAudio(&cvt) != 0) {
            warnOnce(std::string("cannot convert tones for the device: ") + SDL_GetError());
            return nullptr;
        }
        len = cvt.len_cvt;
    }
    t.samples.resize(len);
    t.chunk = Mix_QuickLoad_RAW(t.samples.data(), Uint32(len));
    if (!t.chunk) return nullptr;
    Mix_Chunk* c = t.chunk;
    tones_.emplace(key, std::move(t));  // the vector's buffer moves with it
    return c;
}

Mix_Chunk* SdlMixerBackend::file(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    std::string why;
    if (SDL_RWops* in = openGameFile(path, &why); !in) warnOnce("sound file " + path + " cannot be opened: " + why);
    else if (!(c = Mix_LoadWAV_RW(in, 1))) warnOnce("cannot load " + path + ": " + Mix_GetError());
    files_[path] = c;
    return c;
}

int SdlMixerBackend::freeChannel() {
    for (int i = 0; i < allocated_; ++i)
        if (!Mix_Playing(i)) return i;
    if (allocated_ >= kMostChannels) return -1;
    int first = allocated_;
    allocated_ = Mix_AllocateChannels(std::min(allocated_ * 2, kMostChannels));
    ownerOf_.resize(allocated_, 0);
    return first < allocated_ ? first : -1;
}

void SdlMixerBackend::play(ChannelId ch, const SoundDef& def, const std::string& baseDir, double volume, int loops) {
    if (!open_) return;
    Mix_Chunk* chunk = nullptr;
    if (def.file.empty()) {
        chunk = tone(def);
    } else if (!safeRelative(def.file)) {
        warnOnce("sound \"" + def.name + "\": \"" + def.file + "\" is not a file inside its package");
    } else if (baseDir.empty()) {
        warnOnce("sound \"" + def.name + "\": its package has no folder");
    } else {
        chunk = file(baseDir + "/" + def.file);
    }
    if (!chunk) return;
    int c = freeChannel();
    if (c < 0) {
        warnOnce("every mixer channel is busy; a sound was dropped");
        return;
    }
    if (ChannelId old = ownerOf_[c]) live_.erase(old);  // it finished; its channel is reused
    ownerOf_[c] = 0;
    Mix_Volume(c, toMixVolume(volume));
    if (Mix_PlayChannel(c, chunk, loops < 0 ? -1 : loops) < 0) {
        warnOnce(std::string("cannot play: ") + Mix_GetError());
        return;
    }
    live_[ch] = c;
    ownerOf_[c] = ch;
}

void SdlMixerBackend::stop(ChannelId ch) {
    auto it = live_.find(ch);
    if (it == live_.end()) return;
    Mix_HaltChannel(it->second);
    ownerOf_[it->second] = 0;
    live_.erase(it);
}

void SdlMixerBackend::setVolume(ChannelId ch, double volume) {
    if (auto it = live_.find(ch); it != live_.end()) Mix_Volume(it->second, toMixVolume(volume));
}

void SdlMixerBackend::stopAll() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    live_.clear();
    std::fill(ownerOf_.begin(), ownerOf_.end(), 0);
}

int SdlMixerBackend::mixerChannel(ChannelId ch) const {
    auto it = live_.find(ch);
    return it != live_.end() && Mix_Playing(it->second) ? it->second : -1;
}

bool SdlMixerBackend::isPlaying(ChannelId ch) const { return mixerChannel(ch) >= 0; }

int SdlMixerBackend::volumeOf(ChannelId ch) const {
    int c = mixerChannel(ch);
    return c >= 0 ? Mix_Volume(c, -1) : -1;
}

}  // namespace vella
