#pragma once
// The pseudo-random numbers of the chart previews' sample data: integers
// from 0 to 32767 from a generator of its own, seeded by its owner (the
// console seeds it from the clock when a preferences sheet opens; tests
// with a fixed number). Not thread-safe; one owner.

#include <QDateTime>

#include <random>

namespace tw::charts {

class SampleRandom {
public:
    static constexpr int kMax = 32767;

    explicit SampleRandom(quint32 seed);
    // Seeded with the time's seconds since the epoch.
    static SampleRandom FromTime(const QDateTime& now);

    int operator()();

private:
    std::minstd_rand m_engine;
};

} // namespace tw::charts
