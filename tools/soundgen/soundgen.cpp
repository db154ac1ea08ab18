// Synthesises the game's sounds into small mono 16-bit 22050 Hz WAV files and writes their index,
// sounds.json (name -> file, length in seconds, loop flag), into the folder given on the command
// line. Every random choice comes from fixed seeds, so a run gives the same sounds each time.
//
//   soundgen OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.8;  // every sound is scaled to this peak, a little below full scale

using Samples = std::vector<double>;

// A small deterministic generator (xorshift64*), so the output does not depend on the library's
// distributions.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : s_(seed * 2685821657736338717ull + 1) {}
    /// Uniform in -1..1.
    double next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        const std::uint64_t v = s_ * 2685821657736338717ull;
        return static_cast<double>(v >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }

  private:
    std::uint64_t s_;
};

int samplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}
double timeOf(int i) {
    return static_cast<double>(i) / kRate;
}

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
  public:
    double step(double x, double cutoff) {
        const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
        y_ += a * (x - y_);
        return y_;
    }

  private:
    double y_ = 0.0;
};

// State-variable band-pass; `centre` in Hz, `q` the resonance (higher is narrower).
class BandPass {
  public:
    double step(double x, double centre, double q) {
        const double f = 2.0 * std::sin(kPi * std::min(centre, kRate / 6.0) / kRate);
        low_ += f * band_;
        const double high = x - low_ - band_ / q;
        band_ += f * high;
        return band_;
    }

  private:
    double low_ = 0.0;
    double band_ = 0.0;
};

// An exponential decay that has fallen to 1/e after `tau` seconds.
double decay(double t, double tau) {
    return t < 0.0 ? 0.0 : std::exp(-t / tau);
}

// Rises over `attack`, holds, falls over `release` before `length` (all in seconds).
double envelope(double t, double attack, double release, double length) {
    if (t < 0.0 || t > length) return 0.0;
    double e = 1.0;
    if (t < attack) e = t / attack;
    if (t > length - release) e = std::min(e, (length - t) / release);
    return e;
}

void normalise(Samples& s) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    if (peak > 0.0)
        for (double& v : s) v *= kPeak / peak;
}

// Short fades at both ends so a one-shot sound starts and stops without a click.
void fadeEnds(Samples& s) {
    const int n = std::min<int>(samplesFor(0.004), static_cast<int>(s.size()) / 2);
    for (int i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / n;
        s[static_cast<std::size_t>(i)] *= g;
        s[s.size() - 1 - static_cast<std::size_t>(i)] *= g;
    }
}

// Makes a loop seamless: `s` holds the loop and `fade` samples more, which are blended into its start.
void closeLoop(Samples& s, int fade) {
    const std::size_t length = s.size() - static_cast<std::size_t>(fade);
    for (int i = 0; i < fade; ++i) {
        const double g = static_cast<double>(i) / fade;
        s[static_cast<std::size_t>(i)] =
            s[static_cast<std::size_t>(i)] * g + s[length + static_cast<std::size_t>(i)] * (1.0 - g);
    }
    s.resize(length);
}

// A footfall on pavement: a soft low thump and a short scuff of filtered noise.
void addStep(Samples& s, double at, double weight, Noise& noise) {
    LowPass scuff;
    const int start = samplesFor(at);
    const int n = samplesFor(0.14);
    for (int i = 0; i < n && start + i < static_cast<int>(s.size()); ++i) {
        const double t = timeOf(i);
        const double thump = std::sin(2.0 * kPi * (70.0 + 40.0 * decay(t, 0.02)) * t) * decay(t, 0.035);
        const double grit = scuff.step(noise.next(), 1400.0) * decay(t, 0.018) * 2.2;
        s[static_cast<std::size_t>(start + i)] += weight * (0.9 * thump + grit);
    }
}

Samples running() {
    // Four paws a second; the loop is one second, every step dies away inside it, and the first
    // one starts just after the loop point so the wrap itself is silent.
    Samples s(static_cast<std::size_t>(samplesFor(1.0)), 0.0);
    Noise noise(11);
    const double steps[] = {0.02, 0.25, 0.52, 0.73};
    for (int k = 0; k < 4; ++k) addStep(s, steps[k], k % 2 ? 0.8 : 1.0, noise);
    normalise(s);
    return s;
}

Samples sprinting() {
    // Quicker, harder steps over a whoosh of air that swells twice a loop. A seventh step falls
    // just after the loop point, like the first, so the blend that closes the loop mixes a step
    // with a step.
    const double length = 0.96;
    const int fade = samplesFor(0.08);
    Samples s(static_cast<std::size_t>(samplesFor(length) + fade), 0.0);
    Noise noise(23);
    for (int k = 0; k <= 6; ++k) addStep(s, 0.02 + k * 0.16, k % 2 ? 0.85 : 1.0, noise);
    BandPass air;
    Noise wind(29);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double swell = 0.55 + 0.45 * std::sin(2.0 * kPi * t * 2.0 / length);
        s[i] += 0.6 * air.step(wind.next(), 700.0 + 400.0 * swell, 1.2) * swell;
    }
    closeLoop(s, fade);
    normalise(s);
    return s;
}

// A big cat's roar: a rough, pulsing growl whose pitch rises and falls, through a throat-like filter.
Samples roar(double length, double lowHz, double highHz, std::uint64_t seed) {
    Samples s(static_cast<std::size_t>(samplesFor(length)), 0.0);
    Noise noise(seed);
    LowPass throat;
    LowPass chest;
    LowPass breath;
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double x = t / length;
        const double pitch =
            lowHz + (highHz - lowHz) * std::sin(kPi * std::pow(x, 0.7)) + 6.0 * std::sin(2.0 * kPi * 5.5 * t);
        phase += pitch / kRate;
        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        const double flutter =
            0.75 + 0.25 * std::sin(2.0 * kPi * 23.0 * t + 2.0 * std::sin(2.0 * kPi * 3.0 * t));
        const double rasp = breath.step(noise.next(), 2500.0) * (0.5 + 0.5 * saw);
        const double voice = throat.step(saw * flutter + 0.9 * rasp, 900.0 + 700.0 * std::sin(kPi * x));
        s[i] = chest.step(voice, 1800.0) * envelope(t, 0.12, 0.45 * length, length);
    }
    fadeEnds(s);
    normalise(s);
    return s;
}

Samples shot() {
    Samples s(static_cast<std::size_t>(samplesFor(0.35)), 0.0);
    Noise noise(41);
    LowPass body;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double crack = noise.next() * decay(t, 0.012);
        const double blast = body.step(noise.next(), 900.0) * decay(t, 0.07) * 2.5;
        const double thump = std::sin(2.0 * kPi * (55.0 + 90.0 * decay(t, 0.03)) * t) * decay(t, 0.08);
        s[i] = 0.8 * crack + blast + 0.8 * thump;
    }
    fadeEnds(s);
    normalise(s);
    return s;
}

Samples laser() {
    Samples s(static_cast<std::size_t>(samplesFor(0.45)), 0.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double f = 300.0 + 1500.0 * decay(t, 0.09) + 40.0 * std::sin(2.0 * kPi * 35.0 * t);
        phase += f / kRate;
        const double tone = std::sin(2.0 * kPi * phase) + 0.35 * std::sin(4.0 * kPi * phase);
        s[i] = tone * envelope(t, 0.003, 0.2, 0.45);
    }
    fadeEnds(s);
    normalise(s);
    return s;
}

Samples explosion() {
    const double length = 1.6;
    Samples s(static_cast<std::size_t>(samplesFor(length)), 0.0);
    Noise noise(53);
    Noise crackle(59);
    LowPass rumble;
    LowPass deep;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double cutoff = 300.0 + 2500.0 * decay(t, 0.08);
        const double roarOfIt = rumble.step(noise.next(), cutoff) * 3.0 * decay(t, 0.45);
        const double boom = deep.step(noise.next(), 90.0) * 8.0 * decay(t, 0.6);
        const double sub = std::sin(2.0 * kPi * (38.0 + 30.0 * decay(t, 0.1)) * t) * decay(t, 0.35);
        const double pop =
            crackle.next() > 0.995 - 0.01 * decay(t, 0.4) ? crackle.next() * decay(t, 0.5) : 0.0;
        s[i] = roarOfIt + boom + 0.9 * sub + 0.6 * pop;
    }
    fadeEnds(s);
    normalise(s);
    return s;
}

Samples throwing() {
    const double length = 0.4;
    Samples s(static_cast<std::size_t>(samplesFor(length)), 0.0);
    Noise noise(61);
    BandPass swish;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double x = t / length;
        const double gain = std::pow(std::sin(kPi * x), 2.0);
        s[i] = swish.step(noise.next(), 350.0 + 1300.0 * x, 3.0) * gain;
    }
    fadeEnds(s);
    normalise(s);
    return s;
}

// A missile leaving its launcher: a hissing burst that rises and fades as it flies off.
Samples missile() {
    const double length = 0.9;
    Samples s(static_cast<std::size_t>(samplesFor(length)), 0.0);
    Noise noise(71);
    BandPass hiss;
    LowPass roarOfIt;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double x = t / length;
        const double gain = envelope(t, 0.02, 0.25, length) * (1.0 - 0.6 * x);
        const double jet = hiss.step(noise.next(), 900.0 + 2400.0 * x, 2.0);
        const double rumble = roarOfIt.step(noise.next(), 250.0) * 3.0 * decay(t, 0.3);
        s[i] = (jet + rumble) * gain;
    }
    fadeEnds(s);
    normalise(s);
    return s;
}

Samples hit() {
    Samples s(static_cast<std::size_t>(samplesFor(0.25)), 0.0);
    Noise noise(67);
    LowPass smack;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double thud = std::sin(2.0 * kPi * (90.0 + 110.0 * decay(t, 0.025)) * t) * decay(t, 0.06);
        const double slap = smack.step(noise.next(), 2200.0) * decay(t, 0.01) * 2.0;
        s[i] = thud + slap;
    }
    fadeEnds(s);
    normalise(s);
    return s;
}

Samples click() {
    Samples s(static_cast<std::size_t>(samplesFor(0.06)), 0.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        s[i] = (std::sin(2.0 * kPi * 2100.0 * t) + 0.5 * std::sin(2.0 * kPi * 3300.0 * t)) * decay(t, 0.008);
    }
    fadeEnds(s);
    normalise(s);
    return s;
}

Samples transform() {
    // A rising sweep of two detuned square-ish voices, with a shimmer that grows towards the top.
    const double length = 1.2;
    Samples s(static_cast<std::size_t>(samplesFor(length)), 0.0);
    Noise noise(71);
    LowPass soften;
    double a = 0.0;
    double b = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double x = t / length;
        const double f = 180.0 * std::pow(1600.0 / 180.0, x);
        a += f / kRate;
        b += f * 1.012 / kRate;
        const double va = std::tanh(3.0 * std::sin(2.0 * kPi * a));
        const double vb = std::tanh(3.0 * std::sin(2.0 * kPi * b));
        const double shimmer = noise.next() * x * x * (0.5 + 0.5 * std::sin(2.0 * kPi * 30.0 * t));
        s[i] = soften.step(0.5 * (va + vb) + 0.35 * shimmer, 3000.0) * envelope(t, 0.05, 0.25, length);
    }
    fadeEnds(s);
    normalise(s);
    return s;
}

Samples engine() {
    // An idling four-cylinder: firing pulses at 50 Hz (50 whole cycles a loop) with a gentle lope.
    const double length = 1.0;
    const int fade = samplesFor(0.1);
    Samples s(static_cast<std::size_t>(samplesFor(length) + fade), 0.0);
    Noise noise(79);
    LowPass exhaust;
    LowPass muffler;
    LowPass grit;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double p = 50.0 * t;
        const double pulse = std::pow(0.5 + 0.5 * std::cos(2.0 * kPi * p), 6.0);
        const double lope = 1.0 + 0.15 * std::sin(2.0 * kPi * 4.0 * t);
        const double tone = std::sin(2.0 * kPi * 100.0 * t) * 0.3 + std::sin(2.0 * kPi * 25.0 * t) * 0.25;
        const double rough = grit.step(noise.next(), 600.0) * pulse * 2.0;
        s[i] = muffler.step(exhaust.step(pulse * lope + tone + rough, 700.0), 900.0);
    }
    closeLoop(s, fade);
    // Remove the offset the pulses leave, so the loop sits on silence's level.
    double mean = 0.0;
    for (double v : s) mean += v;
    mean /= static_cast<double>(s.size());
    for (double& v : s) v -= mean;
    normalise(s);
    return s;
}

Samples wind() {
    // Air rushing past in flight: two bands of noise that swell and ebb over the two-second loop.
    const double length = 2.0;
    const int fade = samplesFor(0.25);
    Samples s(static_cast<std::size_t>(samplesFor(length) + fade), 0.0);
    Noise noise(83);
    BandPass lowBand;
    BandPass highBand;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double gust =
            0.6 + 0.4 * std::sin(2.0 * kPi * t / length) * std::sin(2.0 * kPi * 2.0 * t / length + 0.7);
        const double n = noise.next();
        s[i] =
            gust * (lowBand.step(n, 320.0 + 120.0 * gust, 0.9) + 0.35 * highBand.step(n, 1400.0 * gust, 2.0));
    }
    closeLoop(s, fade);
    normalise(s);
    return s;
}

struct Sound {
    std::string name;
    bool loop;
    std::function<Samples()> make;
};

void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool writeWav(const std::filesystem::path& file, const Samples& s) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::uint32_t bytes = static_cast<std::uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (double v : s) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::vector<Sound> sounds = {
        {"run", true, running},
        {"sprint", true, sprinting},
        {"roar", false, [] { return roar(2.0, 95.0, 150.0, 101); }},
        {"roar2", false, [] { return roar(1.4, 125.0, 190.0, 103); }},
        {"shot", false, shot},
        {"laser", false, laser},
        {"explosion", false, explosion},
        {"throw", false, throwing},
        {"hit", false, hit},
        {"click", false, click},
        {"transform", false, transform},
        {"engine", true, engine},
        {"wind", true, wind},
        {"missile", false, missile},
    };
    std::ostringstream index;
    index << "{\n";
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        const Sound& sound = sounds[k];
        const Samples s = sound.make();
        const std::string file = sound.name + ".wav";
        if (!writeWav(dir / file, s)) {
            std::fprintf(stderr, "cannot write %s\n", (dir / file).string().c_str());
            return 1;
        }
        index << "    \"" << sound.name << "\": {\"file\": \"" << file << "\", \"length\": " << std::fixed
              << std::setprecision(3) << static_cast<double>(s.size()) / kRate
              << ", \"loop\": " << (sound.loop ? "true" : "false") << "}"
              << (k + 1 < sounds.size() ? "," : "") << "\n";
    }
    index << "}\n";
    std::ofstream out(dir / "sounds.json", std::ios::trunc);
    out << index.str();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (dir / "sounds.json").string().c_str());
        return 1;
    }
    std::printf("wrote %zu sounds to %s\n", sounds.size(), dir.string().c_str());
    return 0;
}
