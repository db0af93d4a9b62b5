#pragma once
// ChartData: the points of a chart, as sets of points of an x and a y
// double. Each set has room for a number of points fixed when the object is
// made (changed only on request) and marks the points in use by its first
// and last index; a y of kHole or more is no value. Every fresh point is a
// hole at x 0, so room never filled draws, exports and averages as nothing.
// A fresh set uses point 0 only (first 0, last 0).
//
// Indexes outside a set's room and sets that do not exist are ignored by
// the setters and read as a hole at x 0; a copy is independent. Not
// thread-safe; one owner at a time.

#include <cstddef>
#include <vector>

namespace tw::chart {

class ChartData {
public:
    static constexpr double kHole = 1e308;

    // `sets` sets with room for `points` points each (negative counts give 0).
    ChartData(int sets, int points);

    static bool IsHole(double y) { return y >= kHole; }

    int SetCount() const { return int(m_sets.size()); }
    // Keeps the first `count` sets, or adds fresh sets of the first set's
    // room (0 without sets) at the end.
    void SetSetCount(int count);
    // A set's room; 0 for a set that does not exist.
    int PointCount(int set) const;
    // Changes a set's room: points beyond it are dropped, new points are
    // holes; first and last stay inside the room.
    void SetPointCount(int set, int count);
    // The largest room of all sets.
    int MaxPointCount() const;

    int FirstPoint(int set) const;
    int LastPoint(int set) const;
    // Kept inside the room: -1 to room - 1 (last -1 with first 0 is empty).
    void SetFirstPoint(int set, int index);
    void SetLastPoint(int set, int index);

    double X(int set, int point) const;
    double Y(int set, int point) const;
    void SetX(int set, int point, double x);
    void SetY(int set, int point, double y);

    // A set's x and y values, PointCount of each, for readers that go
    // through many points; null for a set that does not exist. Valid until
    // the set's room or the set count changes.
    const double* XValues(int set) const;
    const double* YValues(int set) const;

    // Moves `count` points of the set from index `from` to index `to`, as
    // memmove does; the part of the range outside the room is not moved.
    void ShiftPts(int set, int to, int from, int count);

private:
    struct Set {
        std::vector<double> x;
        std::vector<double> y;
        int first = 0;
        int last = 0;
    };
    Set* find(int set);
    const Set* find(int set) const;
    static Set freshSet(int points);

    std::vector<Set> m_sets;
};

} // namespace tw::chart
