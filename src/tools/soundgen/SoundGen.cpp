// Writes the game's sound bank (assets/Resources/Audio/*.ogg: mono, 22050 Hz, Ogg Vorbis) from
// code, so the game ships real sound without any recorded or downloaded file. Deterministic:
// running it again gives the same files. Built with the game (target `soundgen`); from the
// repository root:
//   ./build/release/soundgen assets/Resources/Audio
#include "platform/audio/OggFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Sample counts, filter coefficients and phase steps all derive from this rate, and Write stores
// it in the file, so pitch and length stay right if it changes.
constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2 * PI;

using Buffer = std::vector<double>;

// Same stream on every run.
struct Noise {
    std::uint32_t state;
    // Unsigned arithmetic wraps, which the generator relies on. Each sound makes its own Noise
    // from a constant seed, so extra draws in one sound leave the others unchanged.
    explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
    double Next() { // uniform in [-1, 1]
        state = state * 1664525u + 1013904223u;
        // Keeps the top 24 bits, since the low bits of such a generator repeat soonest. 0 maps to
        // -1, 8388608 to 0, and the largest value to just under 1.
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
    // Rescales the draw from -1..1 to 0..1 first: with lo 0.4 and hi 1.0, a draw of 0 gives 0.7.
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() * 0.5 + 0.5); }
};

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * RATE)); }
double TimeOf(int i) { return static_cast<double>(i) / RATE; }

// One-pole filters; cutoff in Hz.
struct LowPass {
    double y = 0, a = 0;
    explicit LowPass(double hz) { Set(hz); }
    // Turns the cutoff into the share of the gap closed per sample: 300 Hz gives about 0.082. It
    // leaves y alone, so the cutoff can move in the middle of a sound without a jump.
    void Set(double hz) { a = 1 - std::exp(-TWO_PI * hz / RATE); }
    double operator()(double x) { return y += a * (x - y); }
};
struct HighPass {
    LowPass lp;
    explicit HighPass(double hz) : lp(hz) {}
    // Subtracts the low-passed signal, leaving what lies above the cutoff. A call advances the
    // inner filter, so pass each sample through once.
    double operator()(double x) { return x - lp(x); }
};
// State-variable band pass, resonance q.
struct BandPass {
    double low = 0, band = 0, f = 0, q = 1;
    BandPass(double hz, double q_) : q(q_) { Set(hz); }
    // The cap is 3675 Hz, where f reaches 2 * sin(pi / 6) = 1. This feedback filter can blow up
    // when f gets large, so higher requests are held there.
    void Set(double hz) { f = 2 * std::sin(PI * std::min(hz, RATE / 6.0) / RATE); }
    double operator()(double x) {
        // The order matters: low uses the previous band, high uses the new low, and band uses the
        // new high. A larger q subtracts less of band, so the filter rings longer.
        low += f * band;
        double high = x - low - band / q;
        band += f * high;
        return band;
    }
};

double Env(double t, double attack, double decay) {
    // Zero before the start lets callers delay a layer by passing t - start. Without it the attack
    // ramp would go negative.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // decay is a time constant, not a length: one decay after the attack the level is about 0.37.
    // An attack of 0 skips the ramp, so nothing is divided by zero.
    return std::exp(-(t - attack) / decay);
}

// Soft clip keeps loud mixes round instead of harsh.
double Soft(double x) { return std::tanh(x); }

void Normalize(Buffer& b, double peak) {
    double m = 0;
    for (double v : b) m = std::max(m, std::fabs(v));
    // A silent buffer stays as it is, because the scale would divide by zero.
    if (m <= 0) return;
    for (double& v : b) v *= peak / m;
}

// Rounds off the loudest peaks of a sound made of sharp transients, so it reads at a modest
// peak level: `drive` 1 is barely touched, 3 is squeezed hard.
void Saturate(Buffer& b, double drive) {
    Normalize(b, 1);
    for (double& v : b)
        v = std::tanh(v * drive) / std::tanh(drive);
}

// Short fades at both ends: no click when a one-shot starts or is cut.
void Fade(Buffer& b, double inSeconds, double outSeconds) {
    int in = Samples(inSeconds), out = Samples(outSeconds);
    // The first sample becomes exactly 0, and the next loop does the same to the last one. The
    // size checks cover buffers shorter than a fade, and a fade of 0 samples never reaches the
    // division. Fading after Normalize can only lower the peak.
    for (int i = 0; i < in && i < static_cast<int>(b.size()); ++i) b[i] *= static_cast<double>(i) / in;
    for (int i = 0; i < out && i < static_cast<int>(b.size()); ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / out;
}

// VBR quality of the encoder: the music is listened to, the effects are short and busy.
constexpr float MUSIC_QUALITY = 0.4f;
constexpr float EFFECT_QUALITY = 0.5f;

bool Write(const std::filesystem::path& dir, const std::string& name, const Buffer& b, float quality) {
    platform::WavData wav;
    wav.Channels = 1;
    wav.Frequency = RATE;
    wav.Samples.resize(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        wav.Samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i], -1.0, 1.0) * 32767.0));
    std::string error;
    if (!platform::OggFile::Write(dir / (name + ".ogg"), wav, quality, &error)) {
        std::fprintf(stderr, "soundgen: %s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    std::printf("%-14s %6.2f s\n", name.c_str(), static_cast<double>(b.size()) / RATE);
    return true;
}

// ---- effects -------------------------------------------------------------------------------

Buffer Click() {
    Buffer b(Samples(0.05));
    Noise n(1);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        // A 1750 Hz ping with an 8 ms decay over a noise tick with a 2 ms decay; the tick gives
        // the sharp front.
        b[i] = std::sin(TWO_PI * 1750 * t) * Env(t, 0.001, 0.008) + 0.3 * n.Next() * Env(t, 0.0005, 0.002);
    }
    Normalize(b, 0.7);
    Fade(b, 0.0005, 0.01);
    return b;
}

Buffer Break() {
    Buffer b(Samples(0.7));
    Noise n(2);
    BandPass crack(2400, 2.5);
    LowPass body(300);
    // A few splinters after the first crack.
    double hits[] = {0, 0.035, 0.07, 0.12, 0.19};
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double e = 0;
        // Later splinters are weaker and longer: the one at 0.19 s has weight 0.43 and decay 0.058
        // s. Start times must stay below 1/3 s, or the weight turns negative.
        for (double h : hits) e += Env(t - h, 0.0008, 0.02 + h * 0.2) * (1 - h * 3);
        // The falling term is multiplied by t once more, so the heard pitch drops twice as fast as
        // it looks: 95 - 80t, or 79 Hz at 0.2 s.
        double thump = std::sin(TWO_PI * (95 - 40 * t) * t) * Env(t, 0.002, 0.08);
        b[i] = crack(n.Next()) * e * 2.5 + body(n.Next()) * Env(t, 0.001, 0.15) * 2 + thump * 0.6;
    }
    Normalize(b, 0.9);
    Fade(b, 0.0005, 0.05);
    return b;
}

Buffer Explosion() {
    Buffer b(Samples(2.2));
    Noise n(3);
    LowPass rumble(180), mid(900);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        // Closes the filter from 2700 Hz towards 200 Hz, so the roar starts bright and turns dull
        // as it dies.
        mid.Set(2500 * std::exp(-t * 3) + 200);
        // Adds up phase sample by sample because the pitch glides from 98 Hz towards 28 Hz.
        // Multiplying a changing frequency by t would bend the pitch differently.
        phase += TWO_PI * (70 * std::exp(-t * 2.5) + 28) / RATE;
        double boom = std::sin(phase) * Env(t, 0.004, 0.45);
        double roar = rumble(n.Next()) * 6 * Env(t, 0.01, 0.7) + mid(n.Next()) * 1.5 * Env(t, 0.002, 0.25);
        // About one sample in 400 passes the test, some 55 sparks a second, and a second draw sets
        // its height. The envelope holds them back for the first 0.1 s.
        double crackle = (n.Next() > 0.995 ? n.Next() : 0) * Env(t - 0.1, 0.01, 0.5);
        b[i] = Soft(boom * 1.2 + roar + crackle * 0.8);
    }
    Normalize(b, 0.95);
    Fade(b, 0.001, 0.2);
    return b;
}

Buffer Burn() {
    Buffer b(Samples(2.5));
    Noise n(4);
    LowPass roar(400);
    BandPass hiss(3000, 0.7);
    double pop = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        // Two slow sines at unrelated rates make an uneven swell that stays between 0.2 and 1.0.
        double swell = 0.6 + 0.4 * std::sin(TWO_PI * 1.3 * t) * std::sin(TWO_PI * 0.7 * t);
        // Starts a pop about 16 times a second at a random level. The next line halves it roughly
        // every 46 samples, 2 ms, and the level then scales fresh noise.
        if (n.Next() > 0.9985) pop = n.Uniform(0.4, 1.0);
        pop *= 0.985;
        b[i] = roar(n.Next()) * 4 * swell + hiss(n.Next()) * 0.25 * swell + pop * n.Next();
        b[i] *= Env(t, 0.15, 1.6);
    }
    Normalize(b, 0.85);
    Fade(b, 0.01, 0.3);
    return b;
}

// A gas jet: a steady roar with a hissing edge, flaring as it lights.
Buffer FlameJet() {
    Buffer b(Samples(1.4));
    Noise n(21);
    LowPass roar(250);
    BandPass hiss(2200, 0.9);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        // Peaks at 1.8 after 20 ms and sinks back to 1, which is the burst of lighting up.
        double flare = 1 + 0.8 * Env(t, 0.02, 0.15);
        double flutter = 0.85 + 0.15 * std::sin(TWO_PI * 9 * t);
        b[i] = (roar(n.Next()) * 5 + hiss(n.Next()) * 0.4) * flare * flutter * Env(t, 0.03, 1.2);
    }
    Normalize(b, 0.85);
    Fade(b, 0.005, 0.25);
    return b;
}

// A campfire: soft low rumble under sharp, sparse crackles.
Buffer Crackle() {
    Buffer b(Samples(2.0));
    Noise n(22);
    LowPass rumble(180);
    HighPass snap(1800);
    double crack = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        // Roughly nine crackles a second. The 0.93 below halves each in about 10 samples, under
        // half a millisecond, so they snap where Burn's pops are softer.
        if (n.Next() > 0.9992) crack = n.Uniform(0.5, 1.0);
        crack *= 0.93;
        b[i] = rumble(n.Next()) * 2.5 + snap(n.Next()) * crack * 1.5;
        b[i] *= Env(t, 0.1, 1.5);
    }
    Normalize(b, 0.8);
    Fade(b, 0.01, 0.3);
    return b;
}

// A switch: a click, then the heavy clunk of a latch letting go.
Buffer SwitchClunk() {
    Buffer b(Samples(0.5));
    Noise n(23);
    BandPass click(3500, 3);
    LowPass thud(300);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double c = click(n.Next()) * Env(t, 0.0005, 0.008);
        // The 60 ms delay separates the clunk from the click, so the two are heard as separate
        // events.
        double k = (thud(n.Next()) * 4 + std::sin(TWO_PI * 95 * t) * 0.6) * Env(t - 0.06, 0.002, 0.09);
        b[i] = c + k;
    }
    Normalize(b, 0.85);
    return b;
}

Buffer Electric() {
    Buffer b(Samples(1.6));
    Noise n(5);
    // The filter's cap applies here, so the band is centred on 3675 Hz.
    BandPass fizz(4200, 1.5);
    double gate = 1;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        // Picks a new level about every 30 ms: roughly two times in three a loud one from 0.5 to
        // 1, otherwise 0.15. Index 0 also picks, so the initial 1 is never heard.
        if (i % Samples(0.03) == 0) gate = n.Next() > -0.3 ? n.Uniform(0.5, 1) : 0.15;
        double buzz = 0;
        for (int k = 1; k <= 9; k += 2) buzz += std::sin(TWO_PI * 100 * k * t + k) / k; // mains-like square
        double zap = fizz(n.Next()) * 1.6;
        // The gate sits inside the soft clip, so loud stretches are also more distorted, while the
        // envelope outside only changes the level.
        b[i] = Soft((buzz * 0.9 + zap) * gate * 1.3) * Env(t, 0.005, 0.9);
    }
    Normalize(b, 0.85);
    Fade(b, 0.002, 0.15);
    return b;
}

// A bell-like note: a few harmonics decaying at different rates.
double Bell(double f, double t) {
    // Lets callers pass the time since a note's start. Before the start the exponentials would
    // grow above 1 instead of decaying.
    if (t < 0) return 0;
    return (std::sin(TWO_PI * f * t) * std::exp(-t * 3) + 0.5 * std::sin(TWO_PI * f * 2 * t) * std::exp(-t * 6) +
            0.25 * std::sin(TWO_PI * f * 3.01 * t) * std::exp(-t * 9)) *
           std::min(1.0, t / 0.004);
}

Buffer LevelComplete() {
    Buffer b(Samples(1.9));
    // C5 E5 G5 then a C6 chord.
    struct Note {
        double at, hz;
    } notes[] = {{0, 523.25}, {0.12, 659.25}, {0.24, 783.99}, {0.38, 1046.5}, {0.38, 783.99}, {0.38, 659.25}};
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double v = 0;
        // Notes that have not begun add 0, and those still ringing overlap. The sum may pass 1,
        // which Normalize then brings down.
        for (auto& note : notes) v += Bell(note.hz, t - note.at);
        b[i] = v;
    }
    Normalize(b, 0.8);
    Fade(b, 0.0005, 0.3);
    return b;
}

Buffer Gunshot() {
    Buffer b(Samples(0.45));
    Noise n(6);
    LowPass body(1800);
    HighPass snap(2000);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        // One draw feeds both filters, so the bright snap and the duller body come from the same
        // burst. The snap decays in 12 ms, the body in 80 ms.
        double x = n.Next();
        // The thump starts at 200 Hz. As the falling term is also multiplied by t, the heard pitch
        // dips below 50 Hz, to about 30 Hz at 0.1 s, before settling at 50.
        double thump = std::sin(TWO_PI * (150 * std::exp(-t * 20) + 50) * t) * Env(t, 0.001, 0.05);
        b[i] = Soft(snap(x) * 3 * Env(t, 0.0003, 0.012) + body(x) * 2.5 * Env(t, 0.001, 0.08) + thump * 1.5);
    }
    Normalize(b, 0.95);
    Fade(b, 0.0002, 0.08);
    return b;
}

Buffer Cannon() {
    Buffer b(Samples(1.4));
    Noise n(7);
    LowPass blast(700);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        // Glides from 125 Hz towards 35 Hz, passing about 47 Hz at half a second; the running
        // phase keeps the wave continuous.
        phase += TWO_PI * (90 * std::exp(-t * 4) + 35) / RATE;
        double boom = std::sin(phase) * Env(t, 0.003, 0.35);
        b[i] = Soft(boom * 1.8 + blast(n.Next()) * 3 * Env(t, 0.002, 0.18));
    }
    Normalize(b, 0.95);
    Fade(b, 0.0005, 0.15);
    return b;
}

Buffer Hammer() {
    Buffer b(Samples(0.9));
    Noise n(8);
    HighPass tick(3000);
    // Inharmonic partials: struck metal.
    double partials[][3] = {{523, 1.0, 0.25}, {1370, 0.6, 0.12}, {2210, 0.4, 0.08}, {3150, 0.25, 0.05}};
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double v = tick(n.Next()) * Env(t, 0.0002, 0.006) * 1.5;
        // The columns are frequency, level and decay time. Higher partials are quieter and die
        // sooner, so the ring darkens to 523 Hz.
        for (auto& p : partials) v += p[1] * std::sin(TWO_PI * p[0] * t) * Env(t, 0.0008, p[2]);
        v += std::sin(TWO_PI * 110 * t) * Env(t, 0.001, 0.05);
        b[i] = v;
    }
    Normalize(b, 0.85);
    Fade(b, 0.0002, 0.1);
    return b;
}

Buffer Whoosh() {
    Buffer b(Samples(0.6));
    Noise n(9);
    BandPass air(500, 1.2);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double p = t / 0.6;
        // The centre climbs from 400 Hz to 3000 Hz at the midpoint and comes back, like something
        // passing by.
        air.Set(400 + 2600 * std::sin(PI * p));
        // The squared sine starts at 0 and ends next to 0, so this sound needs no Fade. The 0.6 in
        // p must match the buffer length for that to hold.
        b[i] = air(n.Next()) * std::pow(std::sin(PI * p), 2);
    }
    Normalize(b, 0.8);
    return b;
}

Buffer DoorOpen() {
    Buffer b(Samples(0.6));
    Noise n(10);
    BandPass squeak(900, 8);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double latch = n.Next() * Env(t, 0.0005, 0.01);
        // Rises from 700 Hz to 1200 Hz over the 0.6 s, with a 30 Hz quiver 23 times a second.
        // Summing phase keeps the quiver smooth.
        phase += TWO_PI * (700 + 500 * t / 0.6 + 30 * std::sin(TWO_PI * 23 * t)) / RATE;
        // Starts 50 ms in, once the latch noise has died away.
        double creak = (std::sin(phase) + 0.3 * squeak(n.Next())) * Env(t - 0.05, 0.05, 0.25);
        b[i] = latch * 0.8 + creak * 0.5;
    }
    Normalize(b, 0.75);
    Fade(b, 0.0005, 0.08);
    return b;
}

Buffer DoorClose() {
    Buffer b(Samples(0.45));
    Noise n(11);
    LowPass thud(250);
    HighPass click(2500);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double body = thud(n.Next()) * 8 * Env(t, 0.002, 0.06) + std::sin(TWO_PI * 85 * t) * Env(t, 0.002, 0.09);
        // The latch clicks twice, at 70 ms and, weaker, at 100 ms, after the thud.
        double latch = click(n.Next()) * (Env(t - 0.07, 0.0005, 0.008) + 0.6 * Env(t - 0.1, 0.0005, 0.006));
        b[i] = Soft(body + latch * 1.2);
    }
    Normalize(b, 0.85);
    Fade(b, 0.0005, 0.08);
    return b;
}

// Loops: every periodic part repeats a whole number of times, so the end meets the start.
Buffer SawLoop() {
    const double L = 2.0;
    Buffer b(Samples(L));
    Noise n(12);
    HighPass grind(2500);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double wobble = 1 + 0.03 * std::sin(TWO_PI * 4 * t / L * 2); // 8 wobbles per loop
        // Fixed in Hz, unlike the wobble and teeth, whose counts per loop do not depend on L. A
        // new L must keep f * L whole; here it is 220 cycles.
        double f = 110;
        double saw = 0;
        for (int k = 1; k <= 12; ++k) saw += std::sin(TWO_PI * f * k * t + 0.3 * std::sin(TWO_PI * 4 / L * t)) / k;
        double teeth = 0.5 + 0.5 * std::sin(TWO_PI * 22 / L * 2 * t); // 44 teeth passing per loop
        b[i] = Soft(saw * 0.5 * wobble + grind(n.Next()) * 0.35 * teeth);
    }
    // No Fade follows, since dipping to silence at both ends would be heard as a gap on every
    // repeat.
    Normalize(b, 0.8);
    return b;
}

Buffer MicrowaveHum() {
    const double L = 2.0;
    Buffer b(Samples(L));
    Noise n(13);
    LowPass fan(1200);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        // Multiples of 60 Hz fit a whole number of cycles into 2 s, 120 for the lowest, so the hum
        // joins up when it loops.
        double hum = std::sin(TWO_PI * 60 * t) + 0.6 * std::sin(TWO_PI * 120 * t) + 0.3 * std::sin(TWO_PI * 180 * t) +
                     0.15 * std::sin(TWO_PI * 240 * t);
        double turn = 0.9 + 0.1 * std::sin(TWO_PI * t / L); // the plate turning
        b[i] = hum * 0.5 * turn + fan(n.Next()) * 0.8;
    }
    Normalize(b, 0.6);
    return b;
}

// ---- physical props --------------------------------------------------------------------------

// Two-tone toy horn: a reedy square-ish pair a major third apart.
Buffer Honk() {
    Buffer b(Samples(0.45));
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double v = 0;
        for (double f : {392.0, 494.0})
            for (int h = 1; h <= 5; h += 2) v += std::sin(TWO_PI * f * h * t) / (h * h);
        double gate = t < 0.18 ? 1 : (t < 0.22 ? 0.2 : 1); // two short blasts
        // The envelope runs on through the gap, so the second blast is a little quieter than the
        // first.
        b[i] = Soft(v * 1.4) * gate * Env(t, 0.01, 0.5);
    }
    Normalize(b, 0.7);
    Fade(b, 0.002, 0.04);
    return b;
}

// Rubber bumper: a pitch that springs down with a wobble.
Buffer Boing() {
    Buffer b(Samples(0.5));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        // Starts at 600 Hz and falls to 180 Hz with a 60 ms time constant; the 25 Hz wobble
        // outlasts the drop and dies more slowly.
        double f = 180 + 420 * std::exp(-t / 0.06) + 25 * std::sin(TWO_PI * 14 * t) * std::exp(-t / 0.2);
        phase += TWO_PI * f / RATE;
        // The overtone uses twice the same phase, so it follows the glide exactly one octave up.
        b[i] = (std::sin(phase) + 0.3 * std::sin(2 * phase)) * Env(t, 0.002, 0.16);
    }
    Normalize(b, 0.75);
    Fade(b, 0.0005, 0.05);
    return b;
}

// The gravity zone taking hold: a low swell with a rising shimmer.
Buffer ZoneHum() {
    const double L = 1.2;
    Buffer b(Samples(L));
    Noise n(21);
    BandPass shimmer(900, 4);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double p = t / L;
        shimmer.Set(600 + 1800 * p);
        double swell = std::sin(PI * p);
        // 123 Hz is a fifth above 82 Hz. The slow sine inside its phase makes it drift against the
        // lower tone.
        double low = std::sin(TWO_PI * 82 * t) + 0.5 * std::sin(TWO_PI * 123 * t + std::sin(TWO_PI * 3 * t));
        b[i] = (low * 0.6 + shimmer(n.Next()) * 0.5) * swell;
    }
    Normalize(b, 0.6);
    Fade(b, 0.01, 0.1);
    return b;
}

// Wood and rope under strain: a few slow, scraping grains.
Buffer Creak() {
    Buffer b(Samples(0.7));
    Noise n(22);
    BandPass body(420, 6);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        // Stick-slip: short bursts at a rate that slows as the creak goes on.
        double rate = 55 - 30 * t;
        // The eighth power narrows each positive half-wave to a short pulse. Without the max, the
        // even power would turn negative halves into pulses too and double the rate. The heard
        // rate falls as 55 - 60t, to 13 a second at the end.
        double grain = std::pow(std::max(0.0, std::sin(TWO_PI * rate * t)), 8);
        body.Set(380 + 120 * std::sin(TWO_PI * 1.5 * t));
        // Noise is cut into grains before the filter, not after, so the resonance rings on between
        // them.
        b[i] = body(n.Next() * grain) * Env(t, 0.05, 0.35);
    }
    Normalize(b, 0.7);
    Fade(b, 0.005, 0.08);
    return b;
}

// ---- what a prop is made of: the sound of it hitting the dog ------------------------------------
// Short, and no louder than a hit needs to be next to the music.

// A heavy iron block landing: a dull blow and the ring of thick metal, a pair of partials a few
// hertz apart beating in each.
Buffer MetalClang() {
    Buffer b(Samples(0.9));
    Noise n(31);
    LowPass blow(1500);
    double partials[][3] = {{382, 1.0, 0.3},   {385, 0.6, 0.25},   {1011, 0.55, 0.18}, {1017, 0.35, 0.15},
                            {1733, 0.4, 0.11}, {2594, 0.25, 0.07}, {3650, 0.15, 0.05}};
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double v = blow(n.Next()) * 3 * Env(t, 0.0005, 0.012);
        v += std::sin(TWO_PI * (70 + 40 * std::exp(-t * 40)) * t) * Env(t, 0.001, 0.07) * 1.2;
        for (auto& p : partials)
            v += p[1] * 0.9 * std::sin(TWO_PI * p[0] * t) * Env(t, 0.0008, p[2]);
        b[i] = v;
    }
    Saturate(b, 2);
    Normalize(b, 0.65);
    Fade(b, 0.0003, 0.15);
    return b;
}

// Hard wood knocking: two hollow resonances struck by a click, over a short low body.
Buffer WoodKnock() {
    Buffer b(Samples(0.35));
    Noise n(32);
    BandPass hollow(640, 9), upper(1480, 7);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double strike = n.Next() * Env(t, 0.0003, 0.004);
        double body = std::sin(TWO_PI * 185 * t) * Env(t, 0.001, 0.05);
        b[i] = hollow(strike) * 4 + upper(strike) * 2 + body * 0.8 + strike * 0.1;
    }
    Saturate(b, 3);
    Normalize(b, 0.65);
    Fade(b, 0.0003, 0.08);
    return b;
}

// A boulder: a deep thud and the grit of stone crumbling after it.
Buffer StoneThud() {
    Buffer b(Samples(0.8));
    Noise n(33);
    LowPass thump(350), rubble(900);
    HighPass grit(2200);
    double grain = 0;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        phase += TWO_PI * (42 + 38 * std::exp(-t * 18)) / RATE;
        double boom = std::sin(phase) * Env(t, 0.002, 0.11);
        if (n.Next() > 0.996 - 0.004 * std::exp(-t * 8)) grain = n.Uniform(0.3, 1.0) * std::exp(-t * 5);
        grain *= 0.8;
        double crumble = grit(n.Next()) * grain + rubble(n.Next()) * Env(t - 0.01, 0.01, 0.12) * 1.5;
        b[i] = Soft(boom * 1.4 + thump(n.Next()) * 4 * Env(t, 0.001, 0.05) + crumble * 0.6);
    }
    Normalize(b, 0.7);
    Fade(b, 0.0005, 0.15);
    return b;
}

// A blade: one quick swish of air rising in pitch, ending in a thin steel ring.
Buffer BladeSlice() {
    Buffer b(Samples(0.4));
    Noise n(34);
    BandPass air(1500, 1.5);
    double partials[][3] = {{2870, 1.0, 0.09}, {4310, 0.6, 0.06}, {6120, 0.35, 0.04}};
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double p = std::min(1.0, t / 0.12);
        air.Set(1500 + 4000 * p);
        double swish = air(n.Next()) * std::sin(PI * p) * (t < 0.12 ? 1 : 0);
        double ring = 0;
        for (auto& q : partials)
            ring += q[1] * std::sin(TWO_PI * q[0] * t) * Env(t - 0.1, 0.001, q[2]);
        double chop = std::sin(TWO_PI * 130 * t) * Env(t - 0.1, 0.001, 0.025);
        b[i] = swish * 1.2 + ring * 0.3 + chop * 0.5;
    }
    Normalize(b, 0.55);
    Fade(b, 0.003, 0.06);
    return b;
}

// Spikes: a dull stab and the tick of steel points, a second row a moment after the first.
Buffer SpikeStab() {
    Buffer b(Samples(0.35));
    Noise n(35);
    LowPass thunk(500);
    double ticks[] = {0, 0.045};
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double v =
            thunk(n.Next()) * 3 * Env(t, 0.001, 0.03) + std::sin(TWO_PI * 150 * t) * Env(t, 0.001, 0.04);
        for (double at : ticks) {
            double e = Env(t - at, 0.0005, 0.05) * (at > 0 ? 0.6 : 1.0);
            v += (std::sin(TWO_PI * 3310 * t) + 0.6 * std::sin(TWO_PI * 5170 * t)) * e * 0.5;
        }
        b[i] = v;
    }
    Saturate(b, 2);
    Normalize(b, 0.6);
    Fade(b, 0.0003, 0.06);
    return b;
}

// A buzz saw biting: the teeth's buzz rising and falling once, short and softer than a loop of it.
Buffer SawCut() {
    Buffer b(Samples(0.6));
    Noise n(36);
    BandPass grind(2800, 1.2);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = TimeOf(static_cast<int>(i));
        double bite = std::pow(std::sin(PI * std::min(1.0, t / 0.6)), 0.6); // swells in, dies away
        phase += TWO_PI * (150 - 25 * std::sin(PI * t / 0.6)) / RATE;       // the saw slows as it cuts
        double buzz = 0;
        for (int k = 1; k <= 6; ++k)
            buzz += std::sin(k * phase) / k;
        double teeth = 0.6 + 0.4 * std::sin(TWO_PI * 38 * t);
        b[i] = (buzz * 0.6 + grind(n.Next()) * 0.5) * teeth * bite;
    }
    Saturate(b, 1.5);
    Normalize(b, 0.4);
    Fade(b, 0.005, 0.05);
    return b;
}

// ---- music ---------------------------------------------------------------------------------

// 120 beats a minute, 16 bars of four: 32 s that loop. Notes that ring past the end wrap round
// to the start, so the loop point is seamless.
struct Song {
    static constexpr double BPM = 120;
    static constexpr double BEAT = 60.0 / BPM;
    static constexpr int BARS = 16;
    Buffer out = Buffer(Samples(BARS * 4 * BEAT), 0.0);

    // Mixes one note in, calling voice once per sample, in order, with the time since the note
    // began. start must not be negative.
    void Add(double start, double seconds, const std::function<double(double)>& voice) {
        int s = Samples(start), n = Samples(seconds);
        // The remainder wraps the tail: the last bass note starts at 31 s and lasts 1.6 s, so its
        // final 0.6 s lands on the opening.
        for (int i = 0; i < n; ++i) out[static_cast<size_t>(s + i) % out.size()] += voice(TimeOf(i));
    }
};

// Twelve steps double the frequency and 69 is 440 Hz, so 60 gives about 261.6 Hz.
double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void Music(Buffer& out) {
    Song song;
    Noise n(14), snare(15);
    const double B = Song::BEAT;
    // I - V - vi - IV, then IV - V - iii - vi, in C.
    const int roots[] = {48, 43, 45, 41, 48, 43, 45, 41, 41, 43, 40, 45, 41, 43, 48, 48};
    // Semitones from root to third, 4 for major and 3 for minor. It shares its index with roots,
    // so change both together.
    const int thirds[] = {4, 4, 3, 4, 4, 4, 3, 4, 4, 4, 3, 3, 4, 4, 4, 4};
    for (int bar = 0; bar < Song::BARS; ++bar) {
        double t0 = bar * 4 * B;
        int root = roots[bar];
        // Bass: root on beats 1 and 3, fifth on the offbeat before 3.
        auto bass = [](double f) {
            // Copies f into the returned voice, since bass has returned by the time Add calls it.
            return [f](double t) {
                // The arcsine of a sine is a triangle wave within pi / 2 of zero; 2 / pi scales it
                // to -1..1.
                double tri = 2 / PI * std::asin(std::sin(TWO_PI * f * t));
                return (0.7 * std::sin(TWO_PI * f * t) + 0.3 * tri) * Env(t, 0.005, 0.35) * 0.55;
            };
        };
        song.Add(t0, 1.6, bass(Hz(root - 12)));
        // The fifth of the low bass note: root - 5 is (root - 12) + 7, so 48 gives 43 above 36.
        song.Add(t0 + 1.5 * B, 0.4, bass(Hz(root - 5)));
        song.Add(t0 + 2 * B, 1.6, bass(Hz(root - 12)));
        // Plucked chord on every beat, a soft triad.
        for (int beat = 0; beat < 4; ++beat) {
            for (int iv : {0, thirds[bar], 7}) {
                double f = Hz(root + 12 + iv);
                // The extra half beat puts each chord between beats; the first sounds at 0.25 s.
                song.Add(t0 + beat * B + 0.5 * B, 0.45, [f](double t) {
                    double v = std::sin(TWO_PI * f * t) + 0.35 * std::sin(TWO_PI * 2 * f * t) +
                               0.1 * std::sin(TWO_PI * 3 * f * t);
                    return v * Env(t, 0.003, 0.09) * 0.12;
                });
            }
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths.
        for (int beat = 0; beat < 4; ++beat) {
            double tb = t0 + beat * B;
            // beat counts from 0, so even values are beats 1 and 3.
            if (beat % 2 == 0)
                song.Add(tb, 0.3, [](double t) {
                    return std::sin(TWO_PI * (55 + 90 * std::exp(-t * 30)) * t) * Env(t, 0.001, 0.12) * 0.8;
                });
            else
                song.Add(tb, 0.25, [&snare](double t) {
                    return snare.Next() * Env(t, 0.001, 0.05) * 0.35 + std::sin(TWO_PI * 190 * t) * Env(t, 0.001, 0.03) * 0.2;
                });
            for (int half = 0; half < 2; ++half)
                song.Add(tb + half * 0.5 * B, 0.06, [&n](double t) {
                    return n.Next() * Env(t, 0.0005, 0.012) * 0.12;
                });
        }
    }
    // The tune: a bright square-ish lead over bars 5-8 and 13-16 (scale steps of C major).
    const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16};
    // One row per bar and eight eighth-notes per row. Entries index scale, and -1 is a rest: step
    // 4 is 7 semitones, so note 79.
    const int phrase[][8] = {{4, 4, 5, 4, 2, 2, 0, -1}, {1, 2, 4, 2, 1, -1, 4, 3},
                             {2, 2, 4, 5, 4, 2, 0, 1},  {3, 2, 1, 0, 1, -1, 0, -1}};
    for (int block : {4, 12}) {
        for (int p = 0; p < 4; ++p) {
            for (int k = 0; k < 8; ++k) {
                int step = phrase[p][k];
                if (step < 0) continue;
                double f = Hz(72 + scale[step]);
                // For block 4, first row, k = 2 this is 8 + 0.5 = 8.5 s.
                double at = (block + p) * 4 * B + k * 0.5 * B;
                song.Add(at, 0.5, [f](double t) {
                    // A touch of vibrato keeps the lead from sounding like a test tone.
                    double ft = f * t + 0.02 * std::sin(TWO_PI * 5 * t);
                    double sq = 0;
                    for (int h = 1; h <= 7; h += 2) sq += std::sin(TWO_PI * ft * h) / h;
                    return sq * Env(t, 0.01, 0.18) * 0.16;
                });
            }
        }
    }
    out = std::move(song.out);
    // The clip acts on the finished mix, so overlapping notes and drums are rounded together.
    // There is no Fade, which would break the loop.
    for (double& v : out) v = Soft(v * 1.2);
    Normalize(out, 0.8);
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "assets/Resources/Audio";
    std::filesystem::create_directories(dir);
    Buffer music;
    Music(music);
    struct Entry {
        const char* name;
        Buffer sound;
    } bank[] = {
        {"Click", Click()},
        {"Break", Break()},
        {"Explosion", Explosion()},
        {"Burn", Burn()},
        {"Electric", Electric()},
        {"LevelComplete", LevelComplete()},
        {"Gunshot", Gunshot()},
        {"Cannon", Cannon()},
        {"Hammer", Hammer()},
        {"Whoosh", Whoosh()},
        {"DoorOpen", DoorOpen()},
        {"DoorClose", DoorClose()},
        {"SawLoop", SawLoop()},
        {"MicrowaveHum", MicrowaveHum()},
        {"BackgroundMusic", std::move(music)},
        {"Honk", Honk()},
        {"Boing", Boing()},
        {"ZoneHum", ZoneHum()},
        {"Creak", Creak()},
        {"FlameJet", FlameJet()},
        {"Crackle", Crackle()},
        {"SwitchClunk", SwitchClunk()},
        {"MetalClang", MetalClang()},
        {"WoodKnock", WoodKnock()},
        {"StoneThud", StoneThud()},
        {"BladeSlice", BladeSlice()},
        {"SpikeStab", SpikeStab()},
        {"SawCut", SawCut()},
    };
    bool ok = true;
    for (auto& e : bank)
        ok = Write(dir, e.name, e.sound,
                   std::string(e.name) == "BackgroundMusic" ? MUSIC_QUALITY : EFFECT_QUALITY) &&
             ok;
    return ok ? 0 : 1;
}
