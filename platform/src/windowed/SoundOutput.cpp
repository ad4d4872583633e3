/*
 * Plays named clips through SDL_mixer, giving each audio source number its own mixer channel the
 * first time it is used. A play looks up the clip, swaps in a resampled copy when the pitch is not
 * 1, sets the channel's volume and starts it. Resampled copies are cached under a byte budget and
 * dropped by least recent use, while those still playing are spared. Replacing a clip also drops
 * the copies made from it. Focus and listener volume are shared state that effects and music both
 * follow.
 */
#include "SoundOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace eng::windowed {
namespace {

// Channel 0 is kept for the music so effects never take it.
constexpr int kMusicChannel = 0;
constexpr int kFirstChannels = 16;

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The mixer's output format, which every loaded clip is converted to.
constexpr int kRate = 22050;
constexpr int kOutputChannels = 2;

// Pitched copies kept for playing again: about twelve seconds of sound. A random pitch seldom
// repeats, so more would mostly hold copies that never play again.
constexpr size_t kPitchedBudgetBytes = 1u << 20;

}  // namespace

std::vector<int16_t> resampleFrames(const std::vector<int16_t>& samples, int channels,
                                    float pitch) {
    // The negated test also catches NaN, for which pitch > 0 is false.
    if (!(pitch > 0) || channels <= 0 || pitch == 1) return samples;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    if (frames == 0) return {};
    // Ten frames at pitch 2 give five, read from positions 0, 2, 4, 6 and 8; at pitch 0.5 they
    // give twenty. The minimum of one keeps a high pitch from emptying a very short clip.
    const size_t out = std::max<size_t>(1, static_cast<size_t>(std::floor(frames / pitch)));
    std::vector<int16_t> result(out * static_cast<size_t>(channels));
    for (size_t i = 0; i < out; ++i) {
        double at = static_cast<double>(i) * pitch;
        size_t a = std::min(static_cast<size_t>(at), frames - 1);
        // Past the last frame there is no neighbour, so the frame blends with itself: at pitch
        // 0.5, output 19 of a ten-frame clip reads position 9.5 and gets frame 9 unchanged.
        size_t b = std::min(a + 1, frames - 1);
        double t = at - static_cast<double>(a);
        for (int c = 0; c < channels; ++c) {
            double va = samples[a * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            double vb = samples[b * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            // The result lies between two 16-bit samples, so the cast cannot overflow.
            result[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<int16_t>(std::lround(va + (vb - va) * t));
        }
    }
    return result;
}

std::unique_ptr<SoundOutput> SoundOutput::open(std::string& error) {
    std::unique_ptr<SoundOutput> s(new SoundOutput());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = oneLine(std::string("cannot start sound: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kOutputChannels, 1024) != 0) {
        error = oneLine(std::string("cannot open the sound device: ") + Mix_GetError());
        // The audio subsystem stays up, idle, until the process ends: quitting it joins SDL's
        // device-watch thread, which sleeps in tenths of a second, and on a machine without a
        // sound device that wait would hold back the window's first frame.
        return nullptr;
    }
    // Set only once both the subsystem and the mixer are up. The destructor returns early without
    // it, so a failed open does not close a mixer that was never opened.
    s->started_ = true;
    // The device may give another channel count than asked for; clips are in its format.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && channels > 0)
        s->outputChannels_ = channels;
    s->channels_ = Mix_AllocateChannels(kFirstChannels);
    Mix_ReserveChannels(1);
    return s;
}

SoundOutput::~SoundOutput() {
    if (!started_) return;
    // Channels stop before any chunk is freed, because the mixer reads the buffers of whatever is
    // playing.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : clips_)
        Mix_FreeChunk(chunk);
    for (auto& [key, copy] : pitched_)
        Mix_FreeChunk(copy.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOutput::load(const std::string& name, const std::string& path, std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        error = oneLine("cannot load sound " + path + ": " + Mix_GetError());
        return false;
    }
    // The new file has already loaded by now, so a failed load leaves the old clip in place and
    // still playing.
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        // A channel still playing the old clip would read freed memory.
        for (int c = 0; c < channels_; ++c)
            if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
        Mix_FreeChunk(it->second);
        // Copies at other pitches were made from the old samples and would otherwise go on being
        // played under this name.
        forgetPitched(name);
    }
    clips_[name] = chunk;
    return true;
}

int SoundOutput::loadFolder(const std::string& folder, std::vector<std::string>& problems) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        problems.push_back("cannot read the sound folder " + folder + ": " + ec.message());
        return 0;
    }
    std::vector<std::filesystem::path> files;
    // The extension is compared exactly, so a file ending in .WAV is passed over.
    for (const auto& entry : it)
        if (entry.is_regular_file() && entry.path().extension() == ".wav")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the order of loading and of reported problems
    // repeatable.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& path : files) {
        std::string error;
        if (load(path.stem().string(), path.string(), error))
            ++loaded;
        else
            problems.push_back(error);
    }
    return loaded;
}

// Entries are never removed from sources_, so its size gives the next unused channel and no two
// sources share one. The first source gets channel 1 and the fifteenth channel 15; the sixteenth
// needs channel 16, beyond the first 0 to 15, so the pool doubles to 32.
int SoundOutput::channelFor(int source) {
    auto it = sources_.find(source);
    if (it != sources_.end()) return it->second.channel;
    int channel = static_cast<int>(sources_.size()) + 1;  // after the music channel
    if (channel >= channels_)
        channels_ = Mix_AllocateChannels(std::max(channels_ * 2, channel + 1));
    sources_[source] = {channel, 1};
    return channel;
}

void SoundOutput::applyVolume(int channel, float volume) const {
    float v = std::clamp(volume, 0.0f, 1.0f) * std::clamp(listener_, 0.0f, 1.0f);
    // Adding a half rounds to the nearest step: 0.7 at full listener volume is 89.6 of 128 and
    // becomes 90.
    Mix_Volume(channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

bool SoundOutput::play(int source, const std::string& clip, float volume, bool loop, float pitch) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return false;
    // A dropped one-shot leaves before the source's channel, volume and loop flag are touched, so
    // whatever the source was already playing carries on.
    if (!focused_ && !loop) return false;
    int channel = channelFor(source);
    sources_[source].volume = volume;
    sources_[source].loop = loop;
    applyVolume(channel, volume);
    return startOn(channel, pitched(clip, it->second, pitch), loop);
}

Mix_Chunk* SoundOutput::pitched(const std::string& clip, Mix_Chunk* chunk, float pitch) {
    // Hundredths are finer than an ear tells apart and keep the number of copies small.
    int hundredths = std::isfinite(pitch) ? static_cast<int>(std::lround(pitch * 100)) : 100;
    // Pitches below 0.1, zero and negatives included, play at 0.1, and those above 10 play at 10.
    hundredths = std::clamp(hundredths, 10, 1000);
    if (hundredths == 100) return chunk;
    auto key = std::make_pair(clip, hundredths);
    if (auto it = pitched_.find(key); it != pitched_.end()) {
        // The play counter serves as a clock: the copy with the lowest stamp is the one unused for
        // longest.
        it->second.lastPlayed = ++plays_;
        return it->second.chunk;
    }
    std::vector<int16_t> samples(chunk->alen / sizeof(int16_t));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(int16_t));
    std::vector<int16_t> out = resampleFrames(samples, outputChannels_, hundredths / 100.0f);
    // The mixer frees a chunk it marks as allocated with SDL_free, buffer and all.
    auto* made = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    // At least one byte is asked for, since a zero-sized allocation may return null and look like
    // a failure.
    auto* buffer =
        static_cast<Uint8*>(SDL_malloc(std::max<size_t>(1, out.size() * sizeof(int16_t))));
    // Out of memory, the clip is still heard, only at its normal pitch.
    if (!made || !buffer) {
        SDL_free(made);
        SDL_free(buffer);
        return chunk;
    }
    std::memcpy(buffer, out.data(), out.size() * sizeof(int16_t));
    made->allocated = 1;
    made->abuf = buffer;
    made->alen = static_cast<Uint32>(out.size() * sizeof(int16_t));
    made->volume = chunk->volume;
    pitched_[key] = {made, ++plays_};
    pitchedBytes_ += made->alen;
    // The new copy is not on a channel yet, so it is named here to keep it from being evicted
    // before the caller starts it.
    keepWithinBudget(made);
    return made;
}

// Mix_GetChunk still returns a channel's last chunk after it has finished, so Mix_Playing is
// needed to tell a copy in use from one merely played last.
bool SoundOutput::onAChannel(const Mix_Chunk* chunk) const {
    for (int c = 0; c < channels_; ++c)
        if (Mix_GetChunk(c) == chunk && Mix_Playing(c)) return true;  // paused ones count
    return false;
}

// Each pass frees the idle copy with the oldest stamp. The total can stay over the budget when the
// remaining copies are all playing or just made.
void SoundOutput::keepWithinBudget(const Mix_Chunk* keep) {
    while (pitchedBytes_ > kPitchedBudgetBytes) {
        auto oldest = pitched_.end();
        for (auto it = pitched_.begin(); it != pitched_.end(); ++it)
            if (it->second.chunk != keep && !onAChannel(it->second.chunk) &&
                (oldest == pitched_.end() || it->second.lastPlayed < oldest->second.lastPlayed))
                oldest = it;
        if (oldest == pitched_.end()) return;  // everything else is being heard
        pitchedBytes_ -= oldest->second.chunk->alen;
        Mix_FreeChunk(oldest->second.chunk);
        pitched_.erase(oldest);
    }
}

void SoundOutput::forgetPitched(const std::string& clip) {
    for (auto it = pitched_.begin(); it != pitched_.end();) {
        if (it->first.first != clip) {
            ++it;
            continue;
        }
        // Halting comes before the free for the same reason as in load; the scan starts at 0 to
        // cover every channel.
        for (int c = 0; c < channels_; ++c)
            if (Mix_GetChunk(c) == it->second.chunk) Mix_HaltChannel(c);
        pitchedBytes_ -= it->second.chunk->alen;
        Mix_FreeChunk(it->second.chunk);
        it = pitched_.erase(it);
    }
}

bool SoundOutput::startOn(int channel, Mix_Chunk* chunk, bool loop) {
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return false;
    // A fresh play starts unpaused even on a channel that was paused, so the pause has to follow
    // it.
    if (!focused_) Mix_Pause(channel);
    return true;
}

void SoundOutput::stop(int source) {
    auto it = sources_.find(source);
    if (it != sources_.end()) Mix_HaltChannel(it->second.channel);
}

// A channel paused by focus loss still counts as playing.
bool SoundOutput::isPlaying(int source) const {
    auto it = sources_.find(source);
    return it != sources_.end() && Mix_Playing(it->second.channel) != 0;
}

// The loop flag outlives the sound, as stop does not clear it, so the channel is checked as well.
bool SoundOutput::isLooping(int source) const {
    auto it = sources_.find(source);
    return it != sources_.end() && it->second.loop && Mix_Playing(it->second.channel) != 0;
}

// This works before a source has played anything and claims a channel for it, but the next play
// replaces the volume with its own argument.
void SoundOutput::setVolume(int source, float volume) {
    int channel = channelFor(source);
    sources_[source].volume = volume;
    applyVolume(channel, volume);
}

void SoundOutput::setListenerVolume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
    // Sources keep their own unscaled volume, so the channel levels can be worked out afresh
    // however often the listener volume changes.
    for (const auto& [id, s] : sources_)
        applyVolume(s.channel, s.volume);
    applyVolume(kMusicChannel, musicVolume_);
}

void SoundOutput::setFocused(bool focused) {
    // Pausing reaches only channels in use at this moment; the stored flag lets play and startOn
    // deal with sounds that begin later.
    focused_ = focused;
    if (focused)
        Mix_Resume(-1);
    else
        Mix_Pause(-1);
}

bool SoundOutput::playMusic(const std::string& clip, float volume) {
    auto it = clips_.find(clip);
    // An unknown clip leaves the current track and its volume as they were.
    if (it == clips_.end()) return false;
    musicVolume_ = volume;
    applyVolume(kMusicChannel, volume);
    return startOn(kMusicChannel, it->second, true);
}

void SoundOutput::stopMusic() {
    Mix_HaltChannel(kMusicChannel);
}

bool SoundOutput::musicPlaying() const {
    return Mix_Playing(kMusicChannel) != 0;
}

}  // namespace eng::windowed
