#include "console/alarms/sms/ModemLogLines.h"

namespace tw::alarms {

QStringList TidyModemLog(const QStringList& lines)
{
    QStringList tidy;
    for (const QString& line : lines) {
        for (QString piece : line.split(QLatin1Char('\n'))) {
            for (QChar& character : piece) {
                if (!character.isPrint())
                    character = QLatin1Char(' ');
            }
            piece = piece.simplified();
            if (!piece.isEmpty())
                tidy.append(piece);
        }
    }
    return tidy;
}

} // namespace tw::alarms
