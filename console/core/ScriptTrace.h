#pragma once
// The two forms of a script trace: numbered lines for the log window and a
// block for the diagnostic file.

#include <QStringList>
#include <QTime>

namespace tw {

// Scripts of this many lines or more are cut for the log window.
inline constexpr qsizetype kTraceLineLimit = 10000;

// Each line prefixed with its number from 1, zero-padded to the digits of the
// line count (at least 2), and ": ". From kTraceLineLimit lines on, only the
// first kTraceLineLimit - 1 lines remain, numbered as if there were
// kTraceLineLimit lines, followed by "[...]".
QStringList NumberTraceLines(const QStringList& lines);

// "[14:03:09] (->) <title>" for a sent script or "[14:03:09] (<-) <title>"
// for a reply, every line after a tab, and one empty line.
QStringList TraceFileBlock(bool sent, const QTime& time, const QString& title, const QStringList& lines);

} // namespace tw
