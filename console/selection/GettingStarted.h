#pragma once
// The Getting Started page of the main selection pane: its nodes in the
// order they are inserted (groups first at the root, then each group's
// children, then "Hide this window"), and what each node's code does.
// Pure.

#include "console/selection/SelectionActivation.h"

#include <span>

namespace tw::selection {

struct GettingStartedRow {
    enum Condition { Always, DefineAgents, PingDisplay, MachinesDisplay };
    static constexpr int kRoot = -1;

    const char* text;
    // The group row (an index into the rows) or kRoot.
    int parent;
    std::uint16_t code;
    int image;
    Condition condition;
};

std::span<const GettingStartedRow> GettingStartedRows();
// What a code of kind 16 does: the page's codes, 10 (the Displays tree's
// "Getting Started") and 15 (the Alarms tree's "Current Alarms"); the
// groups and the "More Displays..." entries do nothing.
Activation GettingStartedActivation(std::uint16_t code);

} // namespace tw::selection
