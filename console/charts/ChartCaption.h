#pragma once
// The caption of a chart window opened on a chart file: a zoom snapshot
// "<display title> (Zoom)"; averaged data "<display title> <hours> hour(s)"
// from an hour on, else "<display title> (Average <minutes> minutes)";
// otherwise the title given, or the file's name (the path after its last
// "/", "\" or ":"). Pure.

#include <QString>

namespace tw::charts {

QString ChartCaption(
    const QString& displayTitle, const QString& path, const QString& title, bool zoom, quint32 averageSeconds);

} // namespace tw::charts
