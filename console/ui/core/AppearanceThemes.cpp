#include "console/ui/core/AppearanceThemes.h"

#include <iterator>

namespace tw::ui {

ThemeValues ThemeValuesFor(int themeIndex)
{
    // clang-format off
    static constexpr ThemeValues kThemes[] = {
        { 0, 2, 0, 0 },   // "Office 2000"
        { 1, 0, 1, 1 },   // "Office XP"
        { 2, 0, 2, 2 },   // "Office 2003"
        { 3, 0, 3, 3 },   // "Native XP"
        { 4, 0, 4, 6 },   // "Windows XP"
        { 5, 0, 5, 10 },  // "Office 2007"
    };
    // clang-format on
    if (themeIndex < 0 || themeIndex >= int(std::size(kThemes)))
        return kThemes[2];
    return kThemes[themeIndex];
}

} // namespace tw::ui
