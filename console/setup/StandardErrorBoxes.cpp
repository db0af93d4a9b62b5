#include "console/setup/StandardErrorBoxes.h"

#include <QTextStream>

namespace tw::setup {

void StandardErrorBoxes::print(const QString& caption, const QString& text)
{
    QString line = text.simplified();
    QTextStream(stderr) << caption << ": " << line << '\n';
}

} // namespace tw::setup
