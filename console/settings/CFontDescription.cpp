/*
 * Converts between a font's text form and its four members. Parse fills the members from the text,
 * and Format rebuilds the text from them. The members are public, so after a direct change Text()
 * stays stale until Format runs.
 */
#include "console/settings/CFontDescription.h"

#include <QStringList>

namespace tw::settings {
namespace {

// The decimal number a piece begins with, as the C library reads one:
// leading blanks, an optional sign, digits up to the first other character.
int leadingDecimal(const QString& piece)
{
    qsizetype i = 0;
    while (i < piece.size() && piece[i].isSpace())
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == u'-' || piece[i] == u'+'))
        negative = piece[i++] == u'-';
    // 64 bits leave room for one digit past the int limit, where the loop stops; 99999999999
    // therefore ends as 2147483647.
    qint64 value = 0;
    for (; i < piece.size() && piece[i] >= u'0' && piece[i] <= u'9' && value <= 0x7FFFFFFF; ++i)
        value = value * 10 + (piece[i].unicode() - u'0');
    value = std::min<qint64>(value, 0x7FFFFFFF);
    return static_cast<int>(negative ? -value : value);
}

} // namespace

CFontDescription::CFontDescription(const QString& faceName, int size, int bold, int italic)
    : m_faceName(faceName)
    , m_size(size)
    , m_bold(bold)
    , m_italic(italic)
{
    Format();
}

void CFontDescription::Parse(const QString& text)
{
    m_text = text;
    QStringList pieces = text.split(QLatin1Char(','));
    // Padding makes the four fixed indexes valid: "Arial,12" gives size 12, bold 0 and italic 0.
    while (pieces.size() < 4)
        pieces.append(QString());
    m_faceName = pieces[0];
    m_size = leadingDecimal(pieces[1]);
    m_bold = leadingDecimal(pieces[2]);
    m_italic = leadingDecimal(pieces[3]);
}

const QString& CFontDescription::Format()
{
    // One arg call fills all four places in a single pass, so a "%2" inside the face name is not
    // replaced.
    m_text = QStringLiteral("%1,%2,%3,%4")
                 .arg(m_faceName, QString::number(m_size), QString::number(m_bold), QString::number(m_italic));
    return m_text;
}

} // namespace tw::settings
