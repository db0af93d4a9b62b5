/*
 * Draws button parts, text and group box colours with the application's Qt style, behind an
 * interface of numbered parts and states. A caller first gets a handle from OpenThemeData and
 * passes it to the drawing and colour calls. Each of these looks up the style again and returns
 * false if the handle or the style is missing, so the caller can fall back to its own drawing.
 */
#include "console/ui/CXThemeHelper.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace tw::ui {

struct CXThemeHelper::ThemeClass {
    const char16_t* name;
};

namespace {

// Handles are the address of this constant, which is why they stay valid and need no closing.
const CXThemeHelper::ThemeClass kButton { u"Button" };

QStyle* applicationStyle()
{
    // The cast also fails for a null instance and for an application object without widgets, and
    // then QApplication::style() is not called.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr ? QApplication::style() : nullptr;
}

// Check boxes and radio buttons number their states in groups of four
// (normal, hot, pressed, disabled): unchecked, checked, mixed.
void applyStateGroup(QStyleOption& option, int state)
{
    // State 7 gives group 1 and position 2, a checked and pressed box; state 12 gives group 2 and
    // position 3, mixed and disabled. A state above 12 is drawn as unchecked.
    const int group = (state - 1) / 4;
    const int within = (state - 1) % 4;
    option.state |= group == 1 ? QStyle::State_On : group == 2 ? QStyle::State_NoChange : QStyle::State_Off;
    if (within == 1)
        option.state |= QStyle::State_MouseOver;
    if (within == 2)
        option.state |= QStyle::State_Sunken;
    // Clears a bit that the caller must have set beforehand; the other positions leave the part
    // enabled.
    if (within == 3)
        option.state &= ~QStyle::State_Enabled;
}

} // namespace

CXThemeHelper::HTHEME CXThemeHelper::OpenThemeData(const QWidget*, QStringView classList) const
{
    if (applicationStyle() == nullptr)
        return nullptr;
    // Blanks and letter case are ignored and unknown names skipped, so "Edit; button" yields the
    // button handle.
    for (const QStringView name : classList.split(u';')) {
        if (name.trimmed().compare(QStringView(kButton.name), Qt::CaseInsensitive) == 0)
            return &kButton;
    }
    return nullptr;
}

bool CXThemeHelper::DrawThemeBackground(
    HTHEME theme, QPainter& painter, int partId, int stateId, const QRect& rect, const QRect* clip) const
{
    QStyle* style = applicationStyle();
    if (theme == nullptr || style == nullptr)
        return false;
    QStyleOptionButton option;
    option.rect = rect;
    option.state = QStyle::State_Enabled;
    // The clip below changes the painter, so its state is saved here and restored on the single
    // way out, also for an unknown part.
    painter.save();
    // Intersecting keeps a clip the painter already has; the given one can only narrow it.
    if (clip != nullptr)
        painter.setClipRect(*clip, Qt::IntersectClip);
    bool drawn = true;
    switch (partId) {
    case BP_PUSHBUTTON:
        option.state |= stateId == PBS_PRESSED ? QStyle::State_Sunken : QStyle::State_Raised;
        if (stateId == PBS_HOT)
            option.state |= QStyle::State_MouseOver;
        if (stateId == PBS_DISABLED)
            option.state &= ~QStyle::State_Enabled;
        if (stateId == PBS_DEFAULTED)
            option.features |= QStyleOptionButton::DefaultButton;
        // The bevel is the button without its label; text is drawn separately through
        // DrawThemeText.
        style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter);
        break;
    case BP_RADIOBUTTON:
        applyStateGroup(option, stateId);
        style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter);
        break;
    case BP_CHECKBOX:
        applyStateGroup(option, stateId);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
        break;
    case BP_GROUPBOX:
        style->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter);
        break;
    default:
        drawn = false;
    }
    painter.restore();
    return drawn;
}

bool CXThemeHelper::DrawThemeText(HTHEME theme, QPainter& painter, int, int stateId, const QString& text,
    unsigned textFlags, unsigned, const QRect& rect) const
{
    QStyle* style = applicationStyle();
    if (theme == nullptr || style == nullptr)
        return false;
    // The flags are tested in a fixed order: centre wins over right and, below, over bottom; left
    // and top apply when neither flag is set.
    int alignment = (textFlags & DT_CENTER) != 0 ? Qt::AlignHCenter
        : (textFlags & DT_RIGHT) != 0            ? Qt::AlignRight
                                                 : Qt::AlignLeft;
    alignment |= (textFlags & DT_VCENTER) != 0 ? Qt::AlignVCenter
        : (textFlags & DT_BOTTOM) != 0         ? Qt::AlignBottom
                                               : Qt::AlignTop;
    // The single-line flag overrides word breaks. Flags 0x25 centre the text both ways without
    // wrapping, while 0x11 centres it across and wraps it.
    if ((textFlags & DT_WORDBREAK) != 0 && (textFlags & DT_SINGLELINE) == 0)
        alignment |= Qt::TextWordWrap;
    // No colour role is passed, so enabled text takes the painter's current pen.
    style->drawItemText(&painter, rect, alignment, QApplication::palette(), stateId != PBS_DISABLED, text);
    return true;
}

bool CXThemeHelper::IsAppThemed() const
{
    return applicationStyle() != nullptr;
}

bool CXThemeHelper::IsThemeActive() const
{
    return applicationStyle() != nullptr;
}

bool CXThemeHelper::GetThemeColor(HTHEME theme, int partId, int, int propertyId, QColor& colour) const
{
    QStyle* style = applicationStyle();
    // Only group boxes have colours here; colour is written solely in the two cases below, so it
    // keeps its value whenever the result is false.
    if (theme == nullptr || style == nullptr || partId != BP_GROUPBOX)
        return false;
    const QPalette palette = QApplication::palette();
    switch (propertyId) {
    case TMT_TEXTCOLOR:
        colour = palette.color(QPalette::WindowText);
        return true;
    case TMT_BORDERCOLORHINT:
        colour = palette.color(QPalette::Mid);
        return true;
    default:
        return false;
    }
}

} // namespace tw::ui
