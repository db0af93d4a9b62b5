#pragma once
// Aligned two-column lines of labels and values, as the log and the version
// report show them: ‹Name .....: x›, ‹Comment ..: y›.

#include <QStringList>

namespace tw {

// One line per pair, as many as the shorter list: the label, a blank, dots up
// to the longest label, "..: " and the value.
QStringList FormatColumns(const QStringList& labels, const QStringList& values);

} // namespace tw
