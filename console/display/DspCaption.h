#pragma once
// The caption of a display window: its base text, the trending mark, the
// title suffix, and the " *" it carries while a repaint waits (which the
// tab text leaves out).

#include <QString>

namespace tw::display {

struct DspCaptionParts {
    bool definitionLoaded = false;
    bool customDisplay = false;
    bool trended = false; // the definition's title is trended
    QString displayName; // the view's display name
    QString definitionTitle;
    QString windowTitle; // the caption base without a definition
    QString suffix;
};

// A loaded definition shows the display name (unless empty or "Custom", then
// the definition's title) and " (Trending Enabled)" when trended; without
// one a custom display shows the window title and ": (No Definition)",
// every other the window title. A suffix follows in parentheses.
QString ComposeDisplayCaption(const DspCaptionParts& parts);

// The caption with " *" at its end (once).
QString MarkRepaintPending(const QString& caption);
// The caption without its trailing " *".
QString ClearRepaintMark(const QString& caption);
// The tab text: the caption with every " *" removed.
QString DisplayTabText(const QString& caption);

} // namespace tw::display
