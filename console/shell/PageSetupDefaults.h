#pragma once
// The first page setup's margins, from the measurement system of the
// user's locale: in thousandths of an inch for the U.S. system, in
// hundredths of a millimetre otherwise.

#include <QLocale>

namespace tw {

struct PageSetupMargins {
    enum Units : int { kThousandthsOfInch = 4, kHundredthsOfMillimetre = 8 };
    int units = kHundredthsOfMillimetre;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PageSetupMargins&) const = default;
};

PageSetupMargins PageSetupDefaults(const QLocale& locale);

} // namespace tw
