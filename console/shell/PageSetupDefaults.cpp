/*
 * Picks one of two fixed margin sets by measurement system; the imperial UK system gets the
 * millimetre one.
 */
#include "console/shell/PageSetupDefaults.h"

namespace tw {

PageSetupMargins PageSetupDefaults(const QLocale& locale)
{
    if (locale.measurementSystem() == QLocale::ImperialUSSystem)
        return { PageSetupMargins::kThousandthsOfInch, 1250, 250, 750, 250 };
    return { PageSetupMargins::kHundredthsOfMillimetre, 3200, 650, 2000, 650 };
}

} // namespace tw
