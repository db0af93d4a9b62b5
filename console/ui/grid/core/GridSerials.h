#pragma once
// The serial numbers of one console's grids: the first grid takes 2, each
// further one the next number. The grids' owner keeps one and hands it to
// each grid; it must outlive them. UI thread only.

namespace tw::grid {

struct GridSerials {
    int last = 1;
    int Next() { return ++last; }
};

} // namespace tw::grid
