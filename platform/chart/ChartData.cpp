/*
 * Holds the points of a chart's data sets as parallel x and y arrays, with a first and last point
 * index for each set. Access by set number goes through find, which yields null for a number out
 * of range; readers then return a neutral value and writers do nothing. The two arrays are resized
 * and shifted together, so an index means the same point in both.
 */
#include "platform/chart/ChartData.h"

#include <algorithm>

namespace tw::chart {

ChartData::Set ChartData::freshSet(int points)
{
    const auto room = std::size_t(std::max(points, 0));
    return Set { std::vector<double>(room, 0.0), std::vector<double>(room, kHole), 0, 0 };
}

ChartData::ChartData(int sets, int points)
    : m_sets(std::size_t(std::max(sets, 0)), freshSet(points))
{
}

ChartData::Set* ChartData::find(int set)
{
    return set >= 0 && set < SetCount() ? &m_sets[std::size_t(set)] : nullptr;
}

const ChartData::Set* ChartData::find(int set) const
{
    return set >= 0 && set < SetCount() ? &m_sets[std::size_t(set)] : nullptr;
}

void ChartData::SetSetCount(int count)
{
    count = std::max(count, 0);
    // Read before any resizing: added sets get as many points as set 0 has, or none when there was
    // no set.
    const int room = m_sets.empty() ? 0 : PointCount(0);
    if (count < SetCount())
        m_sets.resize(std::size_t(count));
    // Grown one by one because resize would add sets without the hole values that freshSet fills
    // in.
    while (SetCount() < count)
        m_sets.push_back(freshSet(room));
}

int ChartData::PointCount(int set) const
{
    const Set* s = find(set);
    return s != nullptr ? int(s->y.size()) : 0;
}

void ChartData::SetPointCount(int set, int count)
{
    Set* s = find(set);
    if (s == nullptr)
        return;
    count = std::max(count, 0);
    s->x.resize(std::size_t(count), 0.0);
    s->y.resize(std::size_t(count), kHole);
    // Shrinking pulls the range in: with last at 9, a count of 5 makes it 4, and a count of 0
    // gives first 0 and last -1, an empty range. Growing leaves both as they are.
    s->first = std::clamp(s->first, 0, std::max(count - 1, 0));
    s->last = std::clamp(s->last, -1, count - 1);
}

int ChartData::MaxPointCount() const
{
    int most = 0;
    for (const Set& s : m_sets)
        most = std::max(most, int(s.y.size()));
    return most;
}

int ChartData::FirstPoint(int set) const
{
    const Set* s = find(set);
    return s != nullptr ? s->first : 0;
}

int ChartData::LastPoint(int set) const
{
    const Set* s = find(set);
    return s != nullptr ? s->last : -1;
}

void ChartData::SetFirstPoint(int set, int index)
{
    if (Set* s = find(set))
        s->first = std::clamp(index, 0, std::max(int(s->y.size()) - 1, 0));
}

void ChartData::SetLastPoint(int set, int index)
{
    if (Set* s = find(set))
        s->last = std::clamp(index, -1, int(s->y.size()) - 1);
}

double ChartData::X(int set, int point) const
{
    const Set* s = find(set);
    return s != nullptr && point >= 0 && point < int(s->x.size()) ? s->x[std::size_t(point)] : 0.0;
}

double ChartData::Y(int set, int point) const
{
    const Set* s = find(set);
    return s != nullptr && point >= 0 && point < int(s->y.size()) ? s->y[std::size_t(point)] : kHole;
}

const double* ChartData::XValues(int set) const
{
    const Set* s = find(set);
    return s != nullptr ? s->x.data() : nullptr;
}

// The pointer leads into the set's own array, so resizing the set can leave it dangling.
const double* ChartData::YValues(int set) const
{
    const Set* s = find(set);
    return s != nullptr ? s->y.data() : nullptr;
}

void ChartData::SetX(int set, int point, double x)
{
    Set* s = find(set);
    if (s != nullptr && point >= 0 && point < int(s->x.size()))
        s->x[std::size_t(point)] = x;
}

void ChartData::SetY(int set, int point, double y)
{
    Set* s = find(set);
    if (s != nullptr && point >= 0 && point < int(s->y.size()))
        s->y[std::size_t(point)] = y;
}

void ChartData::ShiftPts(int set, int to, int from, int count)
{
    Set* s = find(set);
    if (s == nullptr || count <= 0)
        return;
    const int room = int(s->y.size());
    // Cut the range so that both its source and its target stay in the room.
    if (from < 0) {
        // With to 2, from -1 and count 4, the missing point is dropped from both ends of the move:
        // count 3, to 3, from 0. In a room of 5 the count is then cut to 2.
        count += from;
        to -= from;
        from = 0;
    }
    if (to < 0) {
        count += to;
        from -= to;
        to = 0;
    }
    count = std::min({ count, room - from, room - to });
    if (count <= 0)
        return;
    const auto begin = std::ptrdiff_t(from);
    const auto end = std::ptrdiff_t(from + count);
    // The copy direction keeps overlapping points from being overwritten before they are read.
    // Source points outside the target keep their values.
    if (to < from) {
        std::copy(s->x.begin() + begin, s->x.begin() + end, s->x.begin() + to);
        std::copy(s->y.begin() + begin, s->y.begin() + end, s->y.begin() + to);
    } else {
        std::copy_backward(s->x.begin() + begin, s->x.begin() + end, s->x.begin() + to + count);
        std::copy_backward(s->y.begin() + begin, s->y.begin() + end, s->y.begin() + to + count);
    }
}

} // namespace tw::chart
