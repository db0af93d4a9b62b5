#pragma once
// Automatic scrolling while an item is dragged over a tree: within 10
// pixels of the top or bottom edge of the client area, or beyond it, the
// tree scrolls one line every `step` ticks of its 75 ms scroll timer. The
// step is 6 at the band and one less for every further 20 pixels, at least
// 1: every 450 ms at the edge, every tick 100 pixels or more past it.
// Pure and thread-safe.

namespace tw::ui {

struct DragScroll {
    static constexpr int kTickMs = 75;
    static constexpr int kBand = 10;

    enum Direction { None, Up, Down };
    Direction direction = None;
    int step = 0;

    // For the cursor's y against the client area's top and bottom, all in
    // one coordinate system.
    static DragScroll For(int y, int top, int bottom);
    // Whether the tree scrolls on this tick (counted from 1).
    bool ScrollsOnTick(unsigned ticks) const { return direction != None && ticks % unsigned(step) == 0; }
};

} // namespace tw::ui
