#pragma once
// The command-bars kit's paint manager: the theme of every menu bar and
// toolbar of the program (0 "Office 2000", 1 "Office XP", 2 "Office 2003",
// 3 "Native XP", 4 "Windows XP", 5 "Office 2007"; any other draws as 2) and
// the style sheet that gives a bar that theme's colours. It is also the
// colour table the kit's controls draw with: the theme's face, shadow,
// window and highlight colours; the classic colours for the rest and for
// theme 0. One for the program; UI thread only.

#include "console/ui/KitColors.h"

#include <QObject>
#include <QString>

namespace tw::ui {

class KitPaintManager final : public QObject, public KitColors {
    Q_OBJECT

public:
    using QObject::QObject;

    int GetTheme() const { return m_theme; }
    void SetTheme(int theme);

    // The style sheet of menu bars, toolbars and their menus in the theme.
    QString StyleSheet() const;

    QColor GetColor(int index) const override;

signals:
    void themeChanged(int theme);

private:
    int m_theme = 0;
};

} // namespace tw::ui
