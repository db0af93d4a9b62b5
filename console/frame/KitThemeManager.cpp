/*
 * Ignores the current theme, so a caller that wants a refresh must set another one first.
 */
#include "console/frame/KitThemeManager.h"

namespace tw::ui {

void KitThemeManager::SetTheme(int theme)
{
    if (theme == m_theme)
        return;
    m_theme = theme;
    emit themeChanged(theme);
}

} // namespace tw::ui
