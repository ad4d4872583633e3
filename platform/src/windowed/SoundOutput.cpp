#include "SoundOutput.h"

#include <SDL.h>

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

// The output format asked of the device; the device may give another rate or channel count,
// and every loaded clip is converted to what it gives.
constexpr int kRate = 22050;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kFullVolume = 128;

// Pitched copies kept for playing again: about twelve seconds of sound. A random pitch seldom
// repeats, so more would mostly hold copies that never play again.
constexpr size_t kPitchedBudgetBytes = 1u << 20;

}  // namespace

std::vector<int16_t> resampleFrames(const std::vector<int16_t>& samples, int channels,
                                    float pitch) {
    if (!(pitch > 0) || channels <= 0 || pitch == 1) return samples;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    if (frames == 0) return {};
    const size_t out = std::max<size_t>(1, static_cast<size_t>(std::floor(frames / pitch)));
    std::vector<int16_t> result(out * static_cast<size_t>(channels));
    for (size_t i = 0; i < out; ++i) {
        double at = static_cast<double>(i) * pitch;
        size_t a = std::min(static_cast<size_t>(at), frames - 1);
        size_t b = std::min(a + 1, frames - 1);
        double t = at - static_cast<double>(a);
        for (int c = 0; c < channels; ++c) {
            double va = samples[a * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            double vb = samples[b * static_cast<size_t>(channels) + static_cast<size_t>(c)];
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
    SDL_AudioSpec want{}, got{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = mixCallback;
    want.userdata = s.get();
    s->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (s->device_ == 0) {
        error = oneLine(std::string("cannot open the sound device: ") + SDL_GetError());
        // The audio subsystem stays up, idle, until the process ends: quitting it joins SDL's
        // device-watch thread, which sleeps in tenths of a second, and on a machine without a
        // sound device that wait would hold back the window's first frame.
        return nullptr;
    }
    s->format_ = got.format;
    s->rate_ = got.freq;
    s->outputChannels_ = got.channels;
    s->silence_ = got.silence;
    s->channels_.resize(kFirstChannels);
    SDL_PauseAudioDevice(s->device_, 0);
    return s;
}

SoundOutput::~SoundOutput() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a mix in progress; nothing reads the clips after
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::lock() const {
    SDL_LockAudioDevice(device_);
}

void SoundOutput::unlock() const {
    SDL_UnlockAudioDevice(device_);
}

void SoundOutput::mixCallback(void* self, uint8_t* stream, int length) {
    static_cast<SoundOutput*>(self)->mix(stream, length);
}

// Every channel in turn is added to the silence at its volume, clipping at each addition; a
// looping clip starts over as often as the buffer needs.
void SoundOutput::mix(uint8_t* stream, int length) {
    std::memset(stream, silence_, static_cast<size_t>(length));
    const size_t len = static_cast<size_t>(length);
    for (Channel& ch : channels_) {
        if (ch.paused || ch.left == 0) continue;
        const uint8_t* bytes = ch.clip->bytes.data();
        const size_t size = ch.clip->bytes.size();
        size_t index = 0;
        while (ch.left > 0 && index < len) {
            const size_t n = std::min(ch.left, len - index);
            SDL_MixAudioFormat(stream + index, bytes + ch.at, format_, static_cast<Uint32>(n),
                               ch.volume);
            ch.at += n;
            ch.left -= n;
            index += n;
        }
        while (ch.looping && size > 0 && index < len) {
            const size_t n = std::min(len - index, size);
            SDL_MixAudioFormat(stream + index, bytes, format_, static_cast<Uint32>(n), ch.volume);
            ch.at = n;
            ch.left = size - n;
            index += n;
        }
        if (ch.left == 0 && ch.looping) {
            ch.at = 0;
            ch.left = size;
        }
    }
}

bool SoundOutput::sounding(int channel) const {
    const Channel& ch = channels_[static_cast<size_t>(channel)];
    return ch.left > 0 || ch.looping;
}

void SoundOutput::halt(int channel) {
    Channel& ch = channels_[static_cast<size_t>(channel)];
    ch.left = 0;
    ch.looping = false;
}

void SoundOutput::haltEvery(const Clip* clip) {
    for (size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].clip == clip) {
            halt(static_cast<int>(c));
            channels_[c].clip = nullptr;
        }
}

int SoundOutput::pausedChannels() const {
    lock();
    int n = 0;
    for (const Channel& ch : channels_)
        n += ch.paused ? 1 : 0;
    unlock();
    return n;
}

bool SoundOutput::load(const std::string& name, const std::string& path, std::string& error) {
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &data, &length)) {
        error = oneLine("cannot load sound " + path + ": " + SDL_GetError());
        return false;
    }
    auto clip = std::make_unique<Clip>();
    if (wav.format == format_ && wav.channels == outputChannels_ && wav.freq == rate_) {
        clip->bytes.assign(data, data + length);
        SDL_FreeWAV(data);
    } else {
        SDL_AudioCVT cvt{};
        if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, format_,
                              static_cast<Uint8>(outputChannels_), rate_) < 0) {
            SDL_FreeWAV(data);
            error = oneLine("cannot load sound " + path + ": " + SDL_GetError());
            return false;
        }
        const Uint32 frame = (SDL_AUDIO_BITSIZE(wav.format) / 8u) * wav.channels;
        cvt.len = static_cast<int>(frame ? length - length % frame : length);
        clip->bytes.resize(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(clip->bytes.data(), data, static_cast<size_t>(cvt.len));
        SDL_FreeWAV(data);
        cvt.buf = clip->bytes.data();
        if (SDL_ConvertAudio(&cvt) < 0) {
            error = oneLine("cannot load sound " + path + ": " + SDL_GetError());
            return false;
        }
        clip->bytes.resize(static_cast<size_t>(cvt.len_cvt));
        clip->bytes.shrink_to_fit();
    }
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        // A channel still playing the old clip would read freed memory.
        lock();
        haltEvery(it->second.get());
        unlock();
        forgetPitched(name);
    }
    clips_[name] = std::move(clip);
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
    if (channel >= static_cast<int>(channels_.size())) {
        lock();
        channels_.resize(std::max(channels_.size() * 2, static_cast<size_t>(channel) + 1));
        unlock();
    }
    sources_[source] = {channel, 1};
    return channel;
}

void SoundOutput::applyVolume(int channel, float volume) {
    float v = std::clamp(volume, 0.0f, 1.0f) * std::clamp(listener_, 0.0f, 1.0f);
    lock();
    channels_[static_cast<size_t>(channel)].volume =
        std::min(kFullVolume, static_cast<int>(v * kFullVolume + 0.5f));
    unlock();
}

bool SoundOutput::play(int source, const std::string& clip, float volume, bool loop, float pitch) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return false;
    if (!focused_ && !loop) return false;
    int channel = channelFor(source);
    sources_[source].volume = volume;
    sources_[source].loop = loop;
    applyVolume(channel, volume);
    return startOn(channel, pitched(clip, it->second.get(), pitch), loop);
}

const SoundOutput::Clip* SoundOutput::pitched(const std::string& clip, const Clip* original,
                                              float pitch) {
    // Hundredths are finer than an ear tells apart and keep the number of copies small.
    int hundredths = std::isfinite(pitch) ? static_cast<int>(std::lround(pitch * 100)) : 100;
    hundredths = std::clamp(hundredths, 10, 1000);
    if (hundredths == 100) return original;
    auto key = std::make_pair(clip, hundredths);
    if (auto it = pitched_.find(key); it != pitched_.end()) {
        it->second.lastPlayed = ++plays_;
        return it->second.clip.get();
    }
    std::vector<int16_t> samples(original->bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), original->bytes.data(), samples.size() * sizeof(int16_t));
    std::vector<int16_t> out = resampleFrames(samples, outputChannels_, hundredths / 100.0f);
    auto made = std::make_unique<Clip>();
    made->bytes.resize(out.size() * sizeof(int16_t));
    std::memcpy(made->bytes.data(), out.data(), made->bytes.size());
    const Clip* result = made.get();
    pitchedBytes_ += made->bytes.size();
    pitched_[key] = {std::move(made), ++plays_};
    keepWithinBudget(result);
    return result;
}

bool SoundOutput::onAChannel(const Clip* clip) const {
    for (size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].clip == clip && sounding(static_cast<int>(c))) return true;  // paused too
    return false;
}

void SoundOutput::keepWithinBudget(const Clip* keep) {
    lock();
    while (pitchedBytes_ > kPitchedBudgetBytes) {
        auto oldest = pitched_.end();
        for (auto it = pitched_.begin(); it != pitched_.end(); ++it)
            if (it->second.clip.get() != keep && !onAChannel(it->second.clip.get()) &&
                (oldest == pitched_.end() || it->second.lastPlayed < oldest->second.lastPlayed))
                oldest = it;
        if (oldest == pitched_.end()) break;  // everything else is being heard
        haltEvery(oldest->second.clip.get());
        pitchedBytes_ -= oldest->second.clip->bytes.size();
        pitched_.erase(oldest);
    }
    unlock();
}

void SoundOutput::forgetPitched(const std::string& clip) {
    lock();
    for (auto it = pitched_.begin(); it != pitched_.end();) {
        if (it->first.first != clip) {
            ++it;
            continue;
        }
        haltEvery(it->second.clip.get());
        pitchedBytes_ -= it->second.clip->bytes.size();
        it = pitched_.erase(it);
    }
    unlock();
}

bool SoundOutput::startOn(int channel, const Clip* clip, bool loop) {
    lock();
    Channel& ch = channels_[static_cast<size_t>(channel)];
    ch.clip = clip;
    ch.at = 0;
    ch.left = clip->bytes.size();
    ch.looping = loop;
    ch.paused = !focused_;
    unlock();
    return true;
}

void SoundOutput::stop(int source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    lock();
    halt(it->second.channel);
    unlock();
}

bool SoundOutput::isPlaying(int source) const {
    auto it = sources_.find(source);
    if (it == sources_.end()) return false;
    lock();
    bool playing = sounding(it->second.channel);
    unlock();
    return playing;
}

bool SoundOutput::isLooping(int source) const {
    auto it = sources_.find(source);
    return it != sources_.end() && it->second.loop && isPlaying(source);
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

// Focus loss pauses what is sounding; regaining it resumes what was paused and still sounds.
void SoundOutput::setFocused(bool focused) {
    focused_ = focused;
    lock();
    for (size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].left > 0) channels_[c].paused = !focused;
    unlock();
}

bool SoundOutput::playMusic(const std::string& clip, float volume) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return false;
    musicVolume_ = volume;
    applyVolume(kMusicChannel, volume);
    return startOn(kMusicChannel, it->second.get(), true);
}

void SoundOutput::stopMusic() {
    lock();
    halt(kMusicChannel);
    unlock();
}

bool SoundOutput::musicPlaying() const {
    lock();
    bool playing = sounding(kMusicChannel);
    unlock();
    return playing;
}

}  // namespace eng::windowed
