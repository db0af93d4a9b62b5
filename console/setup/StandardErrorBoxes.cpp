/*
 * Prints a box at once as one line: the temporary stream flushes when it is destroyed.
 */
#include "console/setup/StandardErrorBoxes.h"

#include <QTextStream>

namespace tw::setup {

void StandardErrorBoxes::print(const QString& caption, const QString& text)
{
    QTextStream(stderr) << caption << ": " << text.simplified() << '\n';
}

} // namespace tw::setup
