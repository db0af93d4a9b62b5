#pragma once
// The command-bars kit's colour manager: the system (Luna) colour scheme the
// kit's colours are computed from ("Blue" 1, "Olive" 2, "Metallic" 3,
// "Default" 6, ...). One for the program, owned by whoever builds the main
// frame; UI thread only.

#include <QObject>

namespace tw::ui {

class KitColorManager final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    int GetSystemTheme() const { return m_scheme; }
    // Sets the scheme; the kit's colours are computed again (colorsChanged)
    // even when it is the same.
    void SetSystemTheme(int scheme);

signals:
    void colorsChanged(int scheme);

private:
    int m_scheme = 6;
};

} // namespace tw::ui
