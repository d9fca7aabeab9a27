/*
 * Generates and shapes float samples for offline sounds. The envelopes and oscillators depend only
 * on their arguments, while the noise and the filters carry state from one sample to the next, so
 * a signal needs its own filter object, stepped once per sample in order.
 */
#include "resources/sounds/synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

int SampleCount(double seconds) {
    return static_cast<int>(std::lround(seconds * Rate));
}

uint32_t Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Noise::White() {
    return static_cast<float>(Next() / 2147483648.0 - 1.0);
}

float AttackDecay(double t, double attack, double decay) {
    if (t < 0) return 0;
    // With a zero attack this branch is not reached, so nothing is divided by zero.
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

float FadeOut(double t, double length, double fade) {
    double left = length - t;
    if (left <= 0) return 0;
    return left >= fade ? 1.0f : static_cast<float>(left / fade);
}

float BandPass::Step(float in, double centreHz, double q) {
    double w = 2 * Pi * std::min(centreHz, Rate * 0.45) / Rate;
    double alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    double b0 = alpha / a0, b2 = -alpha / a0;
    double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double y = b0 * in + b2 * x2_ - a1 * y1_ - a2 * y2_;
    // The history shifts only after y is computed, older values first, so none is overwritten
    // before it is used.
    x2_ = x1_;
    x1_ = in;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

float OnePole::LowPass(float in, double cutoffHz) {
    double k = 1 - std::exp(-2 * Pi * cutoffHz / Rate);
    low_ += k * (in - low_);
    return static_cast<float>(low_);
}

float OnePole::HighPass(float in, double cutoffHz) {
    // This advances the same low_ as LowPass, so calling both for one sample would step the filter
    // twice.
    return in - LowPass(in, cutoffHz);
}

float BandSaw(double phase, double freqHz, double maxHz) {
    double sum = 0;
    // freqHz must be above zero for the loop to end. At 1000 Hz with a limit of 6000, harmonics 1
    // to 5 are summed.
    for (int n = 1; n * freqHz < maxHz; ++n) sum += std::sin(2 * Pi * n * phase) / n;
    return static_cast<float>(sum * 2 / Pi);
}

float BandSquare(double phase, double freqHz, double maxHz) {
    double sum = 0;
    for (int n = 1; n * freqHz < maxHz; n += 2) sum += std::sin(2 * Pi * n * phase) / n;
    return static_cast<float>(sum * 4 / Pi);
}

void MixInto(Samples& dst, const Samples& src, int offset, float gain) {
    for (size_t i = 0; i < src.size(); ++i) {
        // A negative offset wraps to a huge index and is dropped until the sum reaches zero: with
        // -3, src[3] lands on dst[0].
        size_t j = offset + i;
        if (j < dst.size()) dst[j] += src[i] * gain;
    }
}

void Normalise(Samples& s, float peak) {
    float high = 0;
    for (float v : s) high = std::max(high, std::fabs(v));
    if (high <= 0) return;
    for (float& v : s) v *= peak / high;
}

void FlattenLevel(Samples& s, int from, double windowSeconds, float floor) {
    const int n = static_cast<int>(s.size()), half = SampleCount(windowSeconds / 2);
    // prefix[i] holds the sum of squares of the first i samples, so a window's energy is one
    // subtraction, however long the window is.
    std::vector<double> prefix(n + 1, 0);
    for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + double{s[i]} * s[i];
    std::vector<float> level(n, 0);
    float loudest = 0;
    for (int i = from; i < n; ++i) {
        int a = std::max(from, i - half), b = std::min(n, i + half + 1);
        level[i] = static_cast<float>(std::sqrt((prefix[b] - prefix[a]) / (b - a)));
        loudest = std::max(loudest, level[i]);
    }
    if (loudest <= 0) return;
    for (int i = from; i < n; ++i) s[i] /= std::max(level[i], floor * loudest);
}

}  // namespace synth
