/*
 * Measures and cuts text by code points, while positions stay UTF-16 indexes. Both cutting
 * functions rest on CutEnd, which steps over one indivisible unit at a time and stops before the
 * one that would pass the limit.
 */
#include "console/scripts/ScriptCuts.h"

namespace tw::scripts {

qsizetype CodePointCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return count;
}

qsizetype CutEnd(const QString& text, qsizetype from, qsizetype maxCodePoints, QChar quote)
{
    qsizetype at = from;
    qsizetype count = 0;
    while (at < text.size()) {
        qsizetype units = 1;
        qsizetype points = 1;
        // A doubled quote counts as two code points but moves as one unit. With a limit of 2, a""b
        // is cut into a, "" and b, since the pair would bring the first piece to 3.
        if (text[at] == quote && at + 1 < text.size() && text[at + 1] == quote)
            units = points = 2;
        else if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            units = 2;
        if (count + points > maxCodePoints)
            break;
        at += units;
        count += points;
    }
    return at;
}

QStringList CutPieces(const QString& text, qsizetype maxCodePoints, QChar quote)
{
    QStringList pieces;
    qsizetype from = 0;
    do {
        qsizetype end = CutEnd(text, from, maxCodePoints, quote);
        if (end == from && from < text.size())
            end = from + 1; // a piece size below 2 cannot hold a doubled quote
        pieces.append(text.mid(from, end - from));
        from = end;
    } while (from < text.size());
    return pieces;
}

QString CutText(const QString& text, qsizetype maxCodePoints)
{
    // With a null quote character, the cut may fall between two ordinary doubled quotes.
    return text.left(CutEnd(text, 0, maxCodePoints, QChar()));
}

} // namespace tw::scripts
