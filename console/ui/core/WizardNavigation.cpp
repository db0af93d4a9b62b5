/*
 * Decides by plain calculation whether a wizard page may be entered, unpacks a page request and
 * picks the opening page.
 */
#include "console/ui/core/WizardNavigation.h"

namespace tw::ui {

bool MayEnterPage(const WizardNavigationState& state, int page)
{
    if (state.okShownAndEnabled)
        return true;
    // The AND keeps the shift below 32, so page 33 shares bit 1 with page 1.
    if (state.allowedPages != 0)
        return (state.allowedPages & (1u << (static_cast<unsigned>(page) & 31u))) != 0;
    if (state.canGoPrev && page == state.active - 1)
        return true;
    return state.canGoNext && page == state.active + 1;
}

ButtonPressRequest DecodeButtonPress(qint64 wParam)
{
    const auto bits = static_cast<quint32>(wParam);
    return { static_cast<int>(bits & 0x07FFFFFFu), (bits & 0x80000000u) != 0 };
}

int OpeningPage(int page, int pageCount)
{
    // A negative stored value is no page either.
    return page >= 0 && page < pageCount ? page : 0;
}

} // namespace tw::ui
