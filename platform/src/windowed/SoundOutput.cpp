#include "SoundOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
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

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::open(std::string& error) {
    std::unique_ptr<SoundOutput> s(new SoundOutput());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = oneLine(std::string("cannot start sound: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        error = oneLine(std::string("cannot open the sound device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    s->started_ = true;
    s->channels_ = Mix_AllocateChannels(kFirstChannels);
    Mix_ReserveChannels(1);
    return s;
}

SoundOutput::~SoundOutput() {
    if (!started_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : clips_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOutput::load(const std::string& name, const std::string& path, std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        error = oneLine("cannot load sound " + path + ": " + Mix_GetError());
        return false;
    }
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        // A channel still playing the old clip would read freed memory.
        for (int c = 0; c < channels_; ++c)
            if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
        Mix_FreeChunk(it->second);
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
    for (const auto& entry : it)
        if (entry.is_regular_file() && entry.path().extension() == ".wav")
            files.push_back(entry.path());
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
    Mix_Volume(channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

bool SoundOutput::play(int source, const std::string& clip, float volume, bool loop, float pitch) {
    (void)pitch;
    auto it = clips_.find(clip);
    if (it == clips_.end()) return false;
    if (!focused_ && !loop) return false;
    int channel = channelFor(source);
    sources_[source].volume = volume;
    sources_[source].loop = loop;
    applyVolume(channel, volume);
    return startOn(channel, it->second, loop);
}

bool SoundOutput::startOn(int channel, Mix_Chunk* chunk, bool loop) {
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return false;
    if (!focused_) Mix_Pause(channel);
    return true;
}

void SoundOutput::stop(int source) {
    auto it = sources_.find(source);
    if (it != sources_.end()) Mix_HaltChannel(it->second.channel);
}

bool SoundOutput::isPlaying(int source) const {
    auto it = sources_.find(source);
    return it != sources_.end() && Mix_Playing(it->second.channel) != 0;
}

bool SoundOutput::isLooping(int source) const {
    auto it = sources_.find(source);
    return it != sources_.end() && it->second.loop && Mix_Playing(it->second.channel) != 0;
}

void SoundOutput::setVolume(int source, float volume) {
    int channel = channelFor(source);
    sources_[source].volume = volume;
    applyVolume(channel, volume);
}

void SoundOutput::setListenerVolume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& [id, s] : sources_)
        applyVolume(s.channel, s.volume);
    applyVolume(kMusicChannel, musicVolume_);
}

void SoundOutput::setFocused(bool focused) {
    focused_ = focused;
    if (focused)
        Mix_Resume(-1);
    else
        Mix_Pause(-1);
}

bool SoundOutput::playMusic(const std::string& clip, float volume) {
    auto it = clips_.find(clip);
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
