#pragma once
// What every outlook bar of one console shares: whether the last item frame
// drawn by any of them was the pressed one. The bars' owner keeps one and
// hands it to each bar; it must outlive them. UI thread only.

namespace tw::ui {

struct OutBarSharedState {
    bool lastPressed = false;
};

} // namespace tw::ui
