#pragma once
// The value below which a share p (0 to 1) of the figures lie, the nearest
// one: what the probes print as p50 and p99. 0 for no figures.
#include <algorithm>
#include <cstddef>
#include <vector>

template <typename T>
double Percentile(std::vector<T> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at =
        std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return static_cast<double>(values[at]);
}
