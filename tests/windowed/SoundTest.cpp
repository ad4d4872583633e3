/*
 * Checks the sound path from synthesis to playback: samples made in code, the WAV bytes wrapped
 * around them, the files written from them by the build, and the mixer that plays those files. The
 * SoundSynth and SoundPitch tests work on plain vectors, with no mixer open. The SoundOutputTest
 * ones each open a mixer and load the built folder first, so they need those files on disk.
 * Playback is keyed by a caller-chosen source number, which play, stop and isPlaying share, while
 * music is started and stopped apart from it.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SoundOutput.h"
#include "SoundSynth.h"

using namespace eng::windowed;

TEST(SoundSynth, MakesEveryGameSoundTheSameWayEachTime) {
    // The count is pinned, so adding or removing a synth sound means changing this number too.
    ASSERT_EQ(SoundSynth::names().size(), 11u);
    for (const std::string& name : SoundSynth::names()) {
        std::vector<int16_t> a = SoundSynth::make(name), b = SoundSynth::make(name);
        ASSERT_FALSE(a.empty()) << name;
        // Repeatable output matters beyond this test: the built files are later compared byte for
        // byte with freshly made samples.
        EXPECT_EQ(a, b) << name;
        int peak = 0;
        // Widening to int first lets a sample of -32768 become 32768, which int16_t cannot hold.
        for (int16_t v : a)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 3000) << name << " is nearly silent";
        // Clips start and stop at rest, so playing one does not click.
        EXPECT_LT(std::abs(a.front()), 200) << name;
        EXPECT_LT(std::abs(a.back()), 200) << name;
    }
    EXPECT_TRUE(SoundSynth::make("no_such_sound").empty());
}

TEST(SoundSynth, MusicLoopIsSeveralSecondsAndJoinsWithoutAJump) {
    std::vector<int16_t> m = SoundSynth::make("music_loop");
    double seconds = static_cast<double>(m.size()) / SoundSynth::kSampleRate;
    EXPECT_GE(seconds, 3.0);
    EXPECT_LE(seconds, 10.0);
    // When the loop wraps, the last sample is followed by the first, so their difference is the
    // step heard at the seam.
    EXPECT_LT(std::abs(m.back() - m.front()), 200);
}

TEST(SoundSynth, WavHeaderDescribes22kMono16Bit) {
    std::vector<int16_t> samples = {0, 1000, -1000, 32000};
    std::vector<uint8_t> f = SoundSynth::wavFile(samples);
    // 44 header bytes, then four samples of two bytes each.
    ASSERT_EQ(f.size(), 44u + 8u);
    // WAV numbers are stored low byte first: 22050 is 0x5622, so its bytes are 22 56 00 00.
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | f[at + 3] << 24);
    };
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(f[at] | f[at + 1] << 8); };
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 52 - 8 = 44.
    EXPECT_EQ(u32(4), f.size() - 8);
    EXPECT_EQ(std::string(f.begin() + 8, f.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(f.begin() + 36, f.begin() + 40), "data");
    EXPECT_EQ(u32(40), 8u);
    // Samples start at byte 44, so 46 is the second and 48 the third. The cast restores the sign:
    // -1000 is read as 64536 before it.
    EXPECT_EQ(static_cast<int16_t>(u16(46)), 1000);
    EXPECT_EQ(static_cast<int16_t>(u16(48)), -1000);
}

TEST(SoundSynth, BuildWroteTheFilesItWouldMakeNow) {
    for (const std::string& name : SoundSynth::names()) {
        std::ifstream f(std::string(TARN_SOUNDS_DIR) + "/" + name + ".wav", std::ios::binary);
        ASSERT_TRUE(f) << name;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
        // A change to the synth or the header fails here until the sound files are built again.
        EXPECT_EQ(bytes, SoundSynth::wavFile(SoundSynth::make(name))) << name;
    }
}

// The mixer runs on SDL's dummy audio driver, so no sound card is needed.
class SoundOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before open, because SDL reads the driver name when audio starts; the 1 replaces a
        // value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        sound = SoundOutput::open(error);
        ASSERT_TRUE(sound) << error;
        std::vector<std::string> problems;
        // The folder must hold exactly the synth's sounds: a stray extra clip breaks this count as
        // surely as a missing one.
        ASSERT_EQ(sound->loadFolder(TARN_SOUNDS_DIR, problems),
                  static_cast<int>(SoundSynth::names().size()));
        EXPECT_TRUE(problems.empty());
    }
    // Each test gets a new fixture and so its own mixer; sources, volume and pitched copies do not
    // carry over.
    std::unique_ptr<SoundOutput> sound;
};

TEST_F(SoundOutputTest, PlaysAndStopsPerSource) {
    EXPECT_TRUE(sound->has("gunshot"));
    EXPECT_FALSE(sound->isPlaying(7));
    // Looped, so source 7 cannot run out by itself and only the stop below can silence it.
    EXPECT_TRUE(sound->play(7, "music_loop", 0.5f, true));
    EXPECT_TRUE(sound->play(8, "creature_growl"));
    EXPECT_TRUE(sound->isPlaying(7));
    EXPECT_TRUE(sound->isPlaying(8));
    sound->stop(7);
    EXPECT_FALSE(sound->isPlaying(7));
    EXPECT_TRUE(sound->isPlaying(8));
    EXPECT_FALSE(sound->play(9, "no_such_clip"));
    EXPECT_FALSE(sound->isPlaying(9));
}

// A pitch plays the clip faster and higher: fewer frames, each read between its neighbours.
TEST(SoundPitch, ResamplingShortensOrLengthensTheClip) {
    const std::vector<int16_t> stereo = {0, 100, 10, 110, 20, 120, 30, 130};  // four frames
    EXPECT_EQ(resampleFrames(stereo, 2, 1), stereo);
    EXPECT_EQ(resampleFrames(stereo, 2, 0), stereo) << "no pitch leaves the clip alone";
    EXPECT_EQ(resampleFrames(stereo, 2, -2), stereo);
    // Pitch 2 steps two frames at a time, so frames 0 and 2 remain, with left and right kept
    // together.
    EXPECT_EQ(resampleFrames(stereo, 2, 2), (std::vector<int16_t>{0, 100, 20, 120}));
    // Pitch 0.5 reads at 0, 0.5, 1 and so on up to 3.5, giving eight frames. At 0.5 the left value
    // is halfway from 0 to 10, hence 5; at 3.5 there is no next frame, so the last one repeats.
    EXPECT_EQ(resampleFrames(stereo, 2, 0.5f),
              (std::vector<int16_t>{0, 100, 5, 105, 10, 110, 15, 115, 20, 120, 25, 125, 30, 130, 30,
                                    130}));
    EXPECT_TRUE(resampleFrames({}, 2, 1.5f).empty());
}

TEST_F(SoundOutputTest, APitchedClipEndsSoonerAndTheClipStillPlaysAtItsOwnSpeed) {
    // "explosion" lasts about a second; at pitch 4 a quarter of that.
    ASSERT_TRUE(sound->play(1, "explosion", 1, false, 4));
    ASSERT_TRUE(sound->play(2, "explosion", 1, false, 1));
    // The mixer runs in audio time: wait for the quick one, however slowly the driver goes.
    for (int waited = 0; sound->isPlaying(1) && waited < 5000; waited += 10)
        SDL_Delay(10);
    // The wait gives up after about 5000 ms, so a clip that never ends fails here instead of
    // hanging the run.
    EXPECT_FALSE(sound->isPlaying(1));
    EXPECT_TRUE(sound->isPlaying(2)) << "three quarters of the clip are still to come";
    EXPECT_TRUE(sound->play(3, "explosion", 1, false, 0.75f)) << "a second copy is made once";
    EXPECT_TRUE(sound->play(4, "explosion", 1, false, 0.75f));
}

TEST_F(SoundOutputTest, ManyPitchesAllPlayWhileOnlyRecentCopiesAreKept) {
    // A long slow sound stays heard while a crowd of explosions, each at its own pitch, comes
    // and goes on another source: its copy is never the one let go.
    ASSERT_TRUE(sound->play(1, "music_loop", 1, true, 0.5f));
    const int pitches = 40;
    // Pitches run from 0.6 to 0.99, all different, so no explosion can reuse the copy of an
    // earlier one.
    for (int i = 0; i < pitches; ++i)
        ASSERT_TRUE(sound->play(2, "explosion", 1, false, 0.6f + 0.01f * i)) << i;
    EXPECT_TRUE(sound->isPlaying(1));
    EXPECT_TRUE(sound->isLooping(1));
    EXPECT_LT(sound->pitchedCopies(), static_cast<size_t>(pitches));
    // The two are the loop's copy and that of the latest explosion.
    EXPECT_GE(sound->pitchedCopies(), 2u) << "the copies being heard stay";
    // The first pitch, let go by now, is made again when it plays again.
    EXPECT_TRUE(sound->play(3, "explosion", 1, false, 0.6f));
    EXPECT_TRUE(sound->isPlaying(3));
    EXPECT_TRUE(sound->isPlaying(1));
}

TEST_F(SoundOutputTest, ManySourcesGetTheirOwnChannels) {
    // SDL_mixer starts with 8 channels, so forty sources need more. Looping keeps the early ones
    // sounding until the second pass checks them.
    for (int id = 100; id < 140; ++id)
        ASSERT_TRUE(sound->play(id, "music_loop", 1, true)) << id;
    for (int id = 100; id < 140; ++id)
        EXPECT_TRUE(sound->isPlaying(id)) << id;
    EXPECT_TRUE(sound->playMusic("music_loop"));
    EXPECT_TRUE(sound->musicPlaying());  // no source took the music's channel
}

TEST_F(SoundOutputTest, MusicLoopsAndSurvivesFocusLoss) {
    EXPECT_FALSE(sound->playMusic("missing"));
    EXPECT_TRUE(sound->playMusic("music_loop", 0.4f));
    sound->setFocused(false);
    sound->setListenerVolume(0.5f);
    sound->setFocused(true);
    EXPECT_TRUE(sound->musicPlaying());
    sound->stopMusic();
    EXPECT_FALSE(sound->musicPlaying());
    sound->setListenerVolume(7);
    // A volume above the range is held at 1, not stored as 7.
    EXPECT_EQ(sound->listenerVolume(), 1);
}

// Out of focus nothing starts to sound: one-shot clips are dropped, looping ones wait paused
// and are heard with everything else when focus comes back.
TEST_F(SoundOutputTest, NothingStartsToSoundWhileUnfocused) {
    EXPECT_TRUE(sound->play(1, "creature_growl"));
    sound->setFocused(false);
    // With -1, Mix_Paused returns how many channels are paused; here just the growl.
    EXPECT_EQ(Mix_Paused(-1), 1) << "what was playing pauses";
    EXPECT_FALSE(sound->play(2, "gunshot"));
    EXPECT_FALSE(sound->isPlaying(2));
    EXPECT_TRUE(sound->play(3, "music_loop", 1, true));
    EXPECT_TRUE(sound->playMusic("music_loop"));
    // The growl, the loop and the music make three; the refused gunshot adds none. Music counts
    // because it also plays on a mixer channel.
    EXPECT_EQ(Mix_Paused(-1), 3) << "the loop and the music start paused";
    sound->setFocused(true);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(sound->isPlaying(3));
    EXPECT_TRUE(sound->musicPlaying());
    EXPECT_TRUE(sound->play(2, "gunshot"));
    EXPECT_TRUE(sound->isPlaying(2));
}

TEST_F(SoundOutputTest, BrokenFilesAreNamedAndTheRestStillLoad) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(TARN_TEST_OUTPUT_DIR) / "broken_sounds";
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // folder is loaded.
    std::ofstream(dir / "bad.wav") << "this is not a wave file";
    fs::copy_file(fs::path(TARN_SOUNDS_DIR) / "coin.wav", dir / "good.wav",
                  fs::copy_options::overwrite_existing);
    std::vector<std::string> problems;
    // Only the good file counts. Clips are named after the file without its extension, so the
    // copied coin is known as "good".
    EXPECT_EQ(sound->loadFolder(dir.string(), problems), 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("bad.wav"), std::string::npos) << problems[0];
    EXPECT_TRUE(sound->has("good"));
    EXPECT_FALSE(sound->has("bad"));

    problems.clear();
    // A folder that does not exist loads nothing and is reported as one problem, the same way as a
    // bad file.
    EXPECT_EQ(sound->loadFolder((dir / "missing").string(), problems), 0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("missing"), std::string::npos);
}
