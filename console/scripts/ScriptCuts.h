#pragma once
// Cutting quoted values into the pieces a script line can hold. Lengths
// count code points: a surrogate pair is never split, and neither is a
// doubled quote character (a DCL `""` or a CL `''`), so that every piece
// stays a valid quoted text on its own. Pure functions.

#include <QString>
#include <QStringList>

namespace tw::scripts {

// The number of code points of the text.
qsizetype CodePointCount(const QString& text);
// The end (a UTF-16 index) of the longest piece from `from` that holds at
// most `maxCodePoints` code points and ends neither inside a surrogate pair
// nor inside a doubled `quote`.
qsizetype CutEnd(const QString& text, qsizetype from, qsizetype maxCodePoints, QChar quote);
// The whole text in consecutive pieces of at most `maxCodePoints` each; an
// empty text gives one empty piece.
QStringList CutPieces(const QString& text, qsizetype maxCodePoints, QChar quote);
// At most `maxCodePoints` code points from the start of the text.
QString CutText(const QString& text, qsizetype maxCodePoints);

} // namespace tw::scripts
