#pragma once
// The steps a display takes on its pre-processing output that need no
// window: the chart block, the variables for the agent scripts and the
// suffix choice. The caller runs them in this order on a working copy of
// the output, with the window's keyword steps between (DspScriptSteps).
// Pure.

#include <QString>
#include <QStringList>

#include <optional>

namespace tw::display {

// The chart block: lines between a line beginning "@{{CHART_START" and one
// beginning "@{{CHART_END" (the markers not collected; a block left open
// runs to the end), collected over every block. When at least one line was
// collected, the lines go to the chart and the output is cut at the line
// that opened the last block; otherwise nothing, and the output stays.
std::optional<QStringList> TakeChartBlock(QStringList& lines);

// "@{{SET_VAR <name> <value>": every line holding the keyword is taken out;
// the text after it, trimmed, split at its first blank into name and value
// (trimmed), gives a pair unless it has no blank. Whether a name may be a
// variable is the agent scripts' check (CPrepareScriptFiles).
struct DspScriptVariables {
    QStringList names;
    QStringList values;
};
DspScriptVariables TakeScriptVariables(QStringList& lines);

} // namespace tw::display
