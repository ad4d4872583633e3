/*
 * Synthesises named sounds by adding sine, saw and noise layers into a buffer of floats, then
 * turns them into 16-bit samples and WAV bytes. A name picks a recipe, whose layers are each
 * placed by start time and shaped by an exponential decay. Layers add up freely and are clamped
 * only in the final conversion. Noise comes from fixed seeds, so a recipe repeats exactly. Samples
 * pass from make to wavFile, which writeWav calls before saving.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace eng::windowed {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kRate = static_cast<float>(SoundSynth::kSampleRate);

// Small fixed-seed noise so every build makes the same files.
struct Noise {
    // Must start non-zero: the shifts and xors below turn zero into zero, which would give a
    // constant -1 instead of noise.
    uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by two to the 31st maps the 32-bit state to 0..2, and the subtraction centres
        // it on zero.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

using Signal = std::vector<float>;

Signal silence(float seconds) {
    return Signal(static_cast<size_t>(seconds * kRate), 0.0f);
}

// The phase counts in cycles: 0.25 gives 0.5, and 0.75 has wrapped round to give -0.5. It is zero
// at phase 0, like the sine.
float saw(float phase) {
    return 2 * (phase - std::floor(phase + 0.5f));
}

// A tone whose frequency slides from f0 to f1, mixed into `s` starting at `at` seconds.
void tone(Signal& s, float at, float seconds, float f0, float f1, float gain, float decay,
          bool sawWave = false) {
    size_t start = static_cast<size_t>(at * kRate);
    size_t n = static_cast<size_t>(seconds * kRate);
    float phase = 0;
    // The part of a layer that runs past the end of the buffer is cut off, so a recipe's length is
    // fixed by its silence call.
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = f0 + (f1 - f0) * (t / seconds);
        // Adding up the phase sample by sample keeps the wave continuous while the frequency
        // slides; multiplying the current frequency by the time would bend the slide.
        phase += f / kRate;
        float wave = sawWave ? saw(phase) : std::sin(kTwoPi * phase);
        // Rises over the first 4 ms and falls over the last 5 ms, so a tone placed in the middle
        // of a clip does not click either.
        float edge = std::min({1.0f, t / 0.004f, (seconds - t) / 0.005f});
        s[start + i] += wave * gain * edge * std::exp(-decay * t);
    }
}

// Unlike tone, this has no attack ramp, so a burst starts at full strength.
void noise(Signal& s, float at, float seconds, float gain, float decay, uint32_t seed,
           float smoothing = 0) {
    Noise rng{seed};
    size_t start = static_cast<size_t>(at * kRate);
    size_t n = static_cast<size_t>(seconds * kRate);
    float low = 0;
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // A smoothing of 0 passes the noise unchanged; 0.9 moves only a tenth of the way to each
        // new value, which also makes it much quieter for the same gain.
        low += (rng.next() - low) * (1 - smoothing);  // one-pole low-pass darkens the noise
        s[start + i] += low * gain * std::exp(-decay * t);
    }
}

// Short fades at both ends so no clip starts or stops with a click.
void fadeEnds(Signal& s, float seconds = 0.005f) {
    // Five milliseconds is 110 samples. The limit of half the clip keeps the two fades from
    // overlapping, and an empty clip skips the loop and its division.
    size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// Note 69 is 440 Hz and 12 notes double the frequency, so 57 is 220 Hz and 45 is 110 Hz.
float midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// Four seconds at 120 beats a minute. Every note fades out inside its own slot, so the end
// meets the start without a seam when the loop repeats.
Signal musicLoop() {
    Signal s = silence(4.0f);
    const int bass[] = {45, 45, 41, 43};  // A, A, F, G: one chord a bar of two beats
    const int chords[][3] = {{57, 60, 64}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const float beat = 0.5f;
    for (int bar = 0; bar < 4; ++bar) {
        float barStart = static_cast<float>(bar) * 2 * beat;
        for (int b = 0; b < 2; ++b)
            tone(s, barStart + static_cast<float>(b) * beat, beat * 0.95f, midi(bass[bar]),
                 midi(bass[bar]), 0.30f, 3.0f);
        for (int step = 0; step < 8; ++step) {
            // Eight steps walk the three chord notes, the last two an octave up: the first bar
            // plays 57, 60, 64, 57, 60, 64, 69, 72.
            int note = chords[bar][step % 3] + (step >= 6 ? 12 : 0);
            tone(s, barStart + static_cast<float>(step) * beat / 4, beat / 4 * 0.9f, midi(note),
                 midi(note), 0.12f, 9.0f, true);
        }
    }
    return s;
}

// Each recipe sizes its buffer first, since tone and noise only mix into samples that exist. A new
// sound needs a branch here and an entry in names().
Signal build(const std::string& name) {
    if (name == "click") {
        Signal s = silence(0.04f);
        tone(s, 0, 0.04f, 2000, 1500, 0.6f, 120);
        return s;
    }
    if (name == "gunshot") {
        Signal s = silence(0.45f);
        // The gains of these two layers add up to 1.7, so peaks can pass 1 and are flattened by
        // the clamp in make.
        noise(s, 0, 0.45f, 0.9f, 14, 0x9e3779b9u);
        tone(s, 0, 0.3f, 120, 45, 0.8f, 12);
        return s;
    }
    if (name == "reload") {
        Signal s = silence(0.6f);
        noise(s, 0, 0.05f, 0.5f, 60, 0x1234567u);
        tone(s, 0, 0.05f, 3200, 2800, 0.3f, 70);
        // A softer, smoothed noise fills the gap between two sharp clicks at 0 and 0.38 seconds.
        noise(s, 0.12f, 0.2f, 0.15f, 8, 0x7654321u, 0.6f);
        noise(s, 0.38f, 0.06f, 0.6f, 50, 0xabcdef1u);
        tone(s, 0.38f, 0.08f, 2500, 2200, 0.35f, 50);
        return s;
    }
    if (name == "creature_growl") {
        Signal s = silence(0.9f);
        tone(s, 0, 0.9f, 85, 70, 0.45f, 1.5f, true);
        tone(s, 0, 0.9f, 128, 110, 0.2f, 1.5f, true);
        noise(s, 0, 0.9f, 0.25f, 2, 0x51f15eu, 0.85f);
        // The factor swings between 0.5 and 1 eleven times a second. It runs after the layers are
        // mixed, so they all tremble together.
        for (size_t i = 0; i < s.size(); ++i)  // a slow tremble makes it sound alive
            s[i] *= 0.75f + 0.25f * std::sin(kTwoPi * 11 * static_cast<float>(i) / kRate);
        return s;
    }
    if (name == "creature_hit") {
        Signal s = silence(0.22f);
        noise(s, 0, 0.22f, 0.6f, 25, 0xdeadbeefu, 0.5f);
        tone(s, 0, 0.22f, 420, 180, 0.5f, 14);
        return s;
    }
    if (name == "creature_death") {
        Signal s = silence(1.3f);
        tone(s, 0, 1.3f, 210, 55, 0.5f, 2.2f, true);
        noise(s, 0, 1.3f, 0.2f, 2.5f, 0xfeedu, 0.9f);
        return s;
    }
    if (name == "coin") {
        Signal s = silence(0.35f);
        tone(s, 0, 0.08f, midi(83), midi(83), 0.4f, 8);
        // The second note, about 1319 Hz, begins just as the first, about 988 Hz, ends.
        tone(s, 0.08f, 0.27f, midi(88), midi(88), 0.4f, 9);
        return s;
    }
    if (name == "explosion") {
        // A crack, then a long low rumble.
        Signal s = silence(1.0f);
        noise(s, 0, 1.0f, 0.95f, 4, 0xb1a57u, 0.9f);
        tone(s, 0, 0.9f, 70, 28, 0.7f, 3);
        noise(s, 0, 0.06f, 0.8f, 40, 0xc4ac5u);
        return s;
    }
    if (name == "rocket_launch") {
        // A thump and a hiss that falls away.
        Signal s = silence(0.6f);
        tone(s, 0, 0.15f, 160, 60, 0.7f, 18);
        noise(s, 0.02f, 0.58f, 0.5f, 5, 0x40c4e7u, 0.3f);
        return s;
    }
    if (name == "npc_death") {
        Signal s = silence(1.2f);
        tone(s, 0, 0.5f, 330, 180, 0.45f, 4);
        // Starts under the first tone at the pitch that one is falling towards, 180 Hz, and
        // carries the fall on down to 90.
        tone(s, 0.1f, 0.9f, 180, 90, 0.3f, 3);
        noise(s, 0.35f, 0.3f, 0.3f, 12, 0xdeadu, 0.6f);
        return s;
    }
    if (name == "music_loop") return musicLoop();
    return {};
}

// WAV numbers are little-endian, low byte first: 22050 is 0x5622 and is written by put32 as 22 56
// 00 00.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
    // Byte by byte: GCC 12 warns falsely about a range insert into a reserved empty vector.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

const std::vector<std::string>& SoundSynth::names() {
    static const std::vector<std::string> list = {
        "click",      "gunshot", "reload",    "creature_growl", "creature_hit", "creature_death",
        "music_loop", "coin",    "explosion", "rocket_launch",  "npc_death"};
    return list;
}

std::vector<int16_t> SoundSynth::make(const std::string& name) {
    Signal s = build(name);
    if (s.empty()) return {};
    if (name != "music_loop") fadeEnds(s);  // the loop's notes already start and end at zero
    std::vector<int16_t> out(s.size());
    // Full scale maps to 32000, a little under the 16-bit limit of 32767, and clamping first keeps
    // the cast in range.
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32000.0f));
    return out;
}

std::vector<uint8_t> SoundSynth::wavFile(const std::vector<int16_t>& samples) {
    auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data chunk's header, then the samples. The four-second loop has 176400 data bytes and so
    // writes 176436.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    // Bytes per second, then bytes per frame and bits per sample; the three must agree with one
    // channel of 16 bits.
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    // Two bytes a sample keep the data length even, so the chunk needs no padding byte.
    for (int16_t v : samples)
        put16(out, static_cast<uint16_t>(v));
    return out;
}

bool SoundSynth::writeWav(const std::string& path, const std::vector<int16_t>& samples,
                          std::string& error) {
    std::vector<uint8_t> bytes = wavFile(samples);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f)
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    // A failed open and a failed write both leave the stream in a failed state, so one check
    // covers them. Folders are not created, so a path into a missing one ends here.
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace eng::windowed
