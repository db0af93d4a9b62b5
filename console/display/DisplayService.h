#pragma once
// What the console's display windows share: the display-id counter. Each
// view takes the next id, which keys the alarms it raised and goes to its
// format; the first display takes 1. The console keeps one service
// (ConsoleServices) that outlives its displays. UI thread only.

#include <cstdint>

namespace tw::display {

class DisplayService final {
public:
    std::uint32_t NextDisplayId() { return ++m_nLastDisplayId; }

private:
    std::uint32_t m_nLastDisplayId = 0;
};

} // namespace tw::display
