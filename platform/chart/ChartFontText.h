#pragma once
// Fonts given as text: a face, a comma, a point size and optionally
// ",Bold" ("Arial,14,Bold"). The face is kept as written, so a face the
// system lacks falls back as Qt's font matching decides. A size that does
// not read as a positive number gives 8 points. Pure and thread-safe.

#include <QFont>
#include <QString>

namespace tw::chart {

QFont FontFromText(const QString& text);

} // namespace tw::chart
