#pragma once
// What the console's display windows share: the display-id counter and the
// instance counter. Each view takes the next display id, which keys the
// alarms it raised and goes to its format; the first display takes 1. Each
// new set of a view's agent connections takes the next 16-bit instance
// number (it wraps after 65,535), so the records of connections a view has
// replaced are known as stale, and no two displays use the same number until
// it wraps. The console keeps one service (ConsoleServices) that outlives its
// displays. UI thread only.

#include <cstdint>

namespace tw::display {

class DisplayService final {
public:
    std::uint32_t NextDisplayId() { return ++m_nLastDisplayId; }
    std::uint16_t NextInstance() { return ++m_nLastInstance; }

private:
    std::uint32_t m_nLastDisplayId = 0;
    std::uint16_t m_nLastInstance = 0;
};

} // namespace tw::display
