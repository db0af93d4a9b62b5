#pragma once
// The command-bars kit's theme manager of its stand-alone controls (buttons,
// captions, the outlook bar): one theme number that those controls read
// when themeChanged tells them to. Setting the current theme again changes
// nothing. One for the program; UI thread only.

#include <QObject>

namespace tw::ui {

class KitThemeManager final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    int GetTheme() const { return m_theme; }
    void SetTheme(int theme);

signals:
    void themeChanged(int theme);

private:
    int m_theme = 0;
};

} // namespace tw::ui
