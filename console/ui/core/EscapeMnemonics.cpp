#include "console/ui/core/EscapeMnemonics.h"

namespace tw::ui {

QString EscapeMnemonics(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace tw::ui
