// The SDL2_mixer backend on the dummy audio driver: tones of every wave,
// files from the package folder, channels, volume, loops and stop-all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include "platform/media/sound_sdl.h"
#include "platform/scene/library.h"
#include "tests/temp_folder.h"

using namespace vella;

namespace {

SoundDef tone(const std::string& wave, double hz = 440, int ms = 120) {
    SoundDef d;
    d.name = wave;
    d.wave = wave;
    d.toneHz = hz;
    d.toneMs = ms;
    return d;
}

// A short 16-bit mono WAV, written byte by byte.
void writeWav(const std::string& path) {
    const int rate = 8000, n = 800;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + n * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(n * 2);
    for (int i = 0; i < n; ++i) u16(uint16_t(int16_t((i % 20 < 10) ? 8000 : -8000)));
}

struct Mixer : ::testing::Test {
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    std::unique_ptr<SdlMixerBackend> mixer = std::make_unique<SdlMixerBackend>();
    void SetUp() override {
        if (!mixer->isOpen()) GTEST_SKIP() << "no audio mixer on this machine";
    }
};

TEST_F(Mixer, TonesOfEveryWavePlayOnTheirOwnChannels) {
    ChannelId id = 1;
    std::set<int> used;
    for (const char* wave : {"sine", "square", "triangle", "noise"}) {
        mixer->play(id, tone(wave), "", 1, -1);
        EXPECT_TRUE(mixer->isPlaying(id)) << wave;
        used.insert(mixer->mixerChannel(id));
        ++id;
    }
    EXPECT_EQ(used.size(), 4u);
    EXPECT_EQ(mixer->cachedSounds(), 4u);
    mixer->play(id, tone("sine"), "", 1, 0);  // the same tone again comes from the cache
    EXPECT_EQ(mixer->cachedSounds(), 4u);
}

TEST_F(Mixer, StopVolumeAndStopAllActOnTheRightChannels) {
    mixer->play(1, tone("sine"), "", 0.5, -1);
    mixer->play(2, tone("square"), "", 1, -1);
    EXPECT_EQ(mixer->volumeOf(1), 64);
    mixer->setVolume(1, 2.0);  // clamped
    EXPECT_EQ(mixer->volumeOf(1), 128);
    mixer->setVolume(2, -1);
    EXPECT_EQ(mixer->volumeOf(2), 0);
    mixer->stop(1);
    EXPECT_FALSE(mixer->isPlaying(1));
    EXPECT_TRUE(mixer->isPlaying(2));
    mixer->stop(99);  // unknown: nothing happens
    mixer->stopAll();
    EXPECT_FALSE(mixer->isPlaying(2));
}

TEST_F(Mixer, ManySoundsAtOnceGetMoreChannels) {
    for (ChannelId id = 1; id <= 40; ++id) mixer->play(id, tone("sine", 200 + id), "", 1, -1);
    for (ChannelId id = 1; id <= 40; ++id) EXPECT_TRUE(mixer->isPlaying(id)) << id;
}

TEST_F(Mixer, FilesLoadFromThePackageFolderOnly) {
    vella::testing::TempFolder dir;
    writeWav(dir.file("click.wav"));
    SoundDef d;
    d.name = "click";
    d.file = "click.wav";
    mixer->play(1, d, dir.path(), 1, -1);
    EXPECT_TRUE(mixer->isPlaying(1));
    struct Bad {
        const char* file;
        std::string base;
    } bad[] = {{"missing.wav", dir.path()}, {"../click.wav", dir.path()}, {"click.wav", ""}};
    ChannelId id = 2;
    for (const auto& b : bad) {
        d.file = b.file;
        mixer->play(id, d, b.base, 1, -1);
        EXPECT_FALSE(mixer->isPlaying(id)) << b.file;
        ++id;
    }
}

TEST_F(Mixer, NonsenseTonesStillPlaySafely) {
    mixer->play(1, tone("buzz", -5, -3), "", 1, -1);
    EXPECT_TRUE(mixer->isPlaying(1));
    mixer->play(2, tone("sine", 1e9, 1000000), "", std::nan(""), 0);
    EXPECT_TRUE(mixer->isPlaying(2));
}

TEST_F(Mixer, TheSoundSystemDrivesItByName) {
    auto space = std::make_shared<ClassSpace>("test");
    space->defineSound(tone("sine"));
    SoundSystem sound(std::move(mixer));
    auto& backend = static_cast<SdlMixerBackend&>(sound.backend());
    Owner shell;
    ChannelId music = sound.playMusic(shell, *space, "sine", 0.25);
    ASSERT_NE(music, 0u);
    EXPECT_TRUE(backend.isPlaying(music));
    EXPECT_EQ(backend.volumeOf(music), 32);
    sound.stopMusic();
    EXPECT_FALSE(backend.isPlaying(music));

    // A loop whose owner is gone is silenced by the next reap.
    auto level = std::make_unique<Owner>();
    ChannelId loop = sound.play(*level, *space, "sine", 1, -1);
    sound.reap();
    EXPECT_TRUE(backend.isPlaying(loop));
    level.reset();
    sound.reap();
    EXPECT_FALSE(backend.isPlaying(loop));
}

TEST(MixerWithoutDevice, StaysSilentWithoutFailing) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlMixerBackend mixer;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(mixer.isOpen());
    mixer.play(1, tone("sine"), "", 1, -1);
    EXPECT_FALSE(mixer.isPlaying(1));
    mixer.setVolume(1, 0.5);
    mixer.stop(1);
    mixer.stopAll();
}

}  // namespace
