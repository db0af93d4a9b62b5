#include "console/alarms/sms/ModemLogLines.h"

namespace tw::alarms {

namespace modem_log_lines {

// `piece` with each character that is not printable as a blank. A character
// beyond U+FFFF is a surrogate pair, neither half of which is printable
// alone, so each is tested as the one character it is.
QString printable(const QString& piece)
{
    QString shown;
    shown.reserve(piece.size());
    for (const char32_t character : piece.toUcs4()) {
        if (QChar::isPrint(character))
            shown += QString::fromUcs4(&character, 1);
        else
            shown += QLatin1Char(' ');
    }
    return shown;
}

} // namespace modem_log_lines

QStringList TidyModemLog(const QStringList& lines)
{
    QStringList tidy;
    for (const QString& line : lines) {
        for (const QString& piece : line.split(QLatin1Char('\n'))) {
            const QString simplified = modem_log_lines::printable(piece).simplified();
            if (!simplified.isEmpty())
                tidy.append(simplified);
        }
    }
    return tidy;
}

} // namespace tw::alarms
