/*
 * Reduces a seeded engine's output modulo 32768, so an equal seed repeats the same sequence of
 * numbers.
 */
#include "console/charts/SampleRandom.h"

namespace tw::charts {

SampleRandom::SampleRandom(quint32 seed)
    : m_engine(seed)
{
}

SampleRandom SampleRandom::FromTime(const QDateTime& now)
{
    return SampleRandom(quint32(now.toSecsSinceEpoch()));
}

int SampleRandom::operator()()
{
    return int(m_engine() % (kMax + 1));
}

} // namespace tw::charts
