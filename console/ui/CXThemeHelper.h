#pragma once
// Themed drawing of standard control parts for windows that draw such parts
// themselves (the grid's push-button cell): the application's Qt style is
// the theme.
//
// Every operation is safe to call when no theme is available (no widget
// application): the drawing operations then answer false, OpenThemeData a
// null handle, and the caller draws the classic way. Handles need no
// closing. UI thread only.
//
// Supported class: "Button", with parts BP_PUSHBUTTON, BP_RADIOBUTTON,
// BP_CHECKBOX and BP_GROUPBOX and the state numbers of those parts.

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringView>

class QPainter;
class QWidget;

namespace tw::ui {

class CXThemeHelper {
public:
    struct ThemeClass;
    using HTHEME = const ThemeClass*;

    enum ButtonPart { BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3, BP_GROUPBOX = 4 };
    enum PushButtonState { PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5 };
    // Text flags.
    enum TextFlag : unsigned {
        DT_LEFT = 0x0,
        DT_CENTER = 0x1,
        DT_RIGHT = 0x2,
        DT_VCENTER = 0x4,
        DT_BOTTOM = 0x8,
        DT_WORDBREAK = 0x10,
        DT_SINGLELINE = 0x20,
    };

    // The theme handle of the first known class of a ";"-separated list;
    // null when there is no theme or no class is known. The window may be null.
    HTHEME OpenThemeData(const QWidget* window, QStringView classList) const;

    // Draws the part's background in the rectangle (clipped to clip when
    // given). False for a null handle, an unknown part or no theme.
    bool DrawThemeBackground(
        HTHEME theme, QPainter& painter, int partId, int stateId, const QRect& rect, const QRect* clip = nullptr) const;

    // Draws the whole text in the rectangle with DT_ flags; the second flags
    // are accepted and unused. False for a null handle or no theme.
    bool DrawThemeText(HTHEME theme, QPainter& painter, int partId, int stateId, const QString& text,
        unsigned textFlags, unsigned textFlags2, const QRect& rect) const;

    bool IsAppThemed() const;
    bool IsThemeActive() const;

    // Colour properties.
    enum ColorProperty { TMT_BORDERCOLORHINT = 3822, TMT_TEXTCOLOR = 3803 };
    // Reads a colour of the part into colour; false (colour unchanged) for
    // a null handle, no theme, or a part or property without one. Group
    // boxes have a text colour and a border colour hint.
    bool GetThemeColor(HTHEME theme, int partId, int stateId, int propertyId, QColor& colour) const;
};

} // namespace tw::ui
