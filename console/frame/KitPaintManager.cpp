#include "console/frame/KitPaintManager.h"

#include "console/ui/SysColor.h"

#include <iterator>

namespace tw::ui {
namespace {

// The colours of each theme, the project's own approximation of the looks:
// bar background, bar border, menu background, hot item.
struct ThemeColours {
    const char* bar;
    const char* border;
    const char* menu;
    const char* hot;
};

// clang-format off
constexpr ThemeColours kThemeColours[] = {
    { "#c0c0c0", "#808080", "#c0c0c0", "#000080" }, // 0 "Office 2000": the classic greys
    { "#d8d2bd", "#a7a6aa", "#fcfcf9", "#b6bdd2" }, // 1 "Office XP": warm grey bars, white menus
    { "#c4daf9", "#6a8ccb", "#f6f6f6", "#ffeec2" }, // 2 "Office 2003": blue gradient bars, orange hot items
    { "#ece9d8", "#aca899", "#ffffff", "#316ac5" }, // 3 "Native XP": the desktop's face colours
    { "#e3e3e3", "#a0a0a0", "#ffffff", "#c1d2ee" }, // 4 "Windows XP": flat silver
    { "#bfdbff", "#8db2e3", "#fafafa", "#ffe7a2" }, // 5 "Office 2007": light blue ribbon
};
// clang-format on

const ThemeColours& coloursOf(int theme)
{
    return kThemeColours[theme >= 0 && theme < int(std::size(kThemeColours)) ? theme : 2];
}

} // namespace

void KitPaintManager::SetTheme(int theme)
{
    m_theme = theme;
    emit themeChanged(theme);
}

QString KitPaintManager::StyleSheet() const
{
    const ThemeColours& colours = coloursOf(m_theme);
    return QStringLiteral("QToolBar { background: %1; border: 1px solid %2; }"
                          " QMenuBar { background: %1; }"
                          " QMenuBar::item:selected, QMenu::item:selected { background: %4; }"
                          " QMenu { background: %3; border: 1px solid %2; }")
        .arg(QLatin1String(colours.bar), QLatin1String(colours.border), QLatin1String(colours.menu),
            QLatin1String(colours.hot));
}

QColor KitPaintManager::GetColor(int index) const
{
    using namespace tw::syscolors;
    if (m_theme == 0)
        return SysColor(index);
    const ThemeColours& colours = coloursOf(m_theme);
    switch (index) {
    case BtnFace:
    case Menu:
        return QColor(QLatin1String(colours.bar));
    case BtnShadow:
        return QColor(QLatin1String(colours.border));
    case Window:
        return QColor(QLatin1String(colours.menu));
    case Highlight:
        return QColor(QLatin1String(colours.hot));
    default:
        return SysColor(index);
    }
}

} // namespace tw::ui
