#pragma once
// The keyboard's way through a window as the user meets it: the controls Tab
// visits (the focus chain, as QWidget::focusNextPrevChild walks it: visible,
// enabled controls that take focus by Tab, focus proxies left out), the
// control that has the focus when the window opens, and the button Enter
// presses. A dialog test opens the window offscreen (OpenForKeyboard), in
// the state that enables its fields, and asserts that the audit finds
// nothing. Used beside MnemonicAudit.h by the tests of: the wizard base,
// the Security Keys and Installation Key dialogs, the alarm wizard and the
// filter sheet (every page), the integration class sheet (every page), the
// SMS Message, GSM address and GSM address book dialogs, the display's
// Agents, Parameters and Comms dialogs, the settings' Passwords, Password
// Options, Template Options and grid Appearance dialogs, and the shell's
// About, Enable, Monitor Unattended Sessions, Refresh, Starting Display,
// Unattended Operation and Windows dialogs.

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>

namespace tw::ui::test {

// Shows the window and makes it the active one, as a user's click does, so
// that it gives its first control the focus; false when it did not become
// active.
inline bool OpenForKeyboard(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// The controls Tab visits from the window's first one, in that order.
inline QList<QWidget*> TabStops(const QWidget& window)
{
    QList<QWidget*> stops;
    for (QWidget* control = window.nextInFocusChain(); control != &window; control = control->nextInFocusChain())
        if (control->window() == &window && (control->focusPolicy() & Qt::TabFocus) != 0
            && control->focusProxy() == nullptr && control->isVisibleTo(&window) && control->isEnabled())
            stops << control;
    return stops;
}

// What the user reads for a control: a button's text, a field's label (the
// label whose buddy it is), else its id or its class.
inline QString ControlName(const QWidget* control)
{
    if (control == nullptr)
        return QStringLiteral("nothing");
    if (const auto* button = qobject_cast<const QAbstractButton*>(control);
        button != nullptr && !button->text().isEmpty())
        return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    for (const QLabel* label : control->window()->findChildren<QLabel*>())
        if (label->buddy() == control && !label->text().isEmpty())
            return label->text();
    if (!control->objectName().isEmpty())
        return control->objectName();
    return QString::fromLatin1(control->metaObject()->className());
}

// The buttons that end a dialog: ids 1 and 2, and the accepting, rejecting
// and help buttons of a button box.
inline bool IsClosingButton(const QWidget* control)
{
    if (qobject_cast<const QPushButton*>(control) == nullptr)
        return false;
    if (control->objectName() == QStringLiteral("1") || control->objectName() == QStringLiteral("2"))
        return true;
    const auto* box = qobject_cast<const QDialogButtonBox*>(control->parentWidget());
    if (box == nullptr)
        return false;
    const auto role = box->buttonRole(const_cast<QAbstractButton*>(static_cast<const QAbstractButton*>(control)));
    return role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::RejectRole
        || role == QDialogButtonBox::HelpRole;
}

namespace focus_audit {

// The rectangles of a and b's ancestors just below their lowest common
// ancestor (a group box's controls then count as the group box), in that
// ancestor's coordinates.
inline std::pair<QRect, QRect> SiblingRects(const QWidget* a, const QWidget* b)
{
    const QWidget* common = a->parentWidget();
    while (common != nullptr && !common->isAncestorOf(b))
        common = common->parentWidget();
    const auto below = [common](const QWidget* control) {
        while (control->parentWidget() != common)
            control = control->parentWidget();
        return control->geometry();
    };
    return { below(a), below(b) };
}

// Whether b stands before a as a page is read: wholly above it, or in the
// same row (the two overlap from top to bottom) and wholly left of it.
inline bool ReadsBefore(const QWidget* b, const QWidget* a)
{
    const auto [ra, rb] = SiblingRects(a, b);
    if (rb.bottom() < ra.top())
        return true;
    const bool sameRow = rb.top() <= ra.bottom() && ra.top() <= rb.bottom();
    return sameRow && rb.right() < ra.left();
}

} // namespace focus_audit

// The faults of the window's tab order and first focus, "; " between them
// (empty when there is none):
//  - a step of Tab back against the reading order ("Tab: Apply -> Key 0:
//    goes back");
//  - a control Tab visits after the closing buttons;
//  - an editable text of several lines that keeps Tab as a character
//    ("Tab stays in &Comment:"; Tab is pressed there, and the focus then
//    goes back where it was);
//  - a first focus on nothing, on a hidden control, or on a button while
//    there is a field to fill.
// Faults in `kept` are the window's own design ("Tab: 1278 -> 1280 goes
// back" where one column of numbered fields runs down before the next) and
// are not reported.
inline std::string FocusFaults(QWidget& window, const QStringList& kept = {})
{
    QStringList faults;
    const QList<QWidget*> stops = TabStops(window);
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const QString step = ControlName(stops[i - 1]) + QStringLiteral(" -> ") + ControlName(stops[i]);
        if (!IsClosingButton(stops[i]) && focus_audit::ReadsBefore(stops[i], stops[i - 1]))
            faults << QStringLiteral("Tab: ") + step + QStringLiteral(" goes back");
    }
    // Buttons of the closing buttons' row may stand among them.
    const QWidget* closingRow = nullptr;
    for (const QWidget* stop : stops) {
        if (IsClosingButton(stop))
            closingRow = stop->parentWidget();
        else if (closingRow != nullptr
            && (qobject_cast<const QPushButton*>(stop) == nullptr || stop->parentWidget() != closingRow))
            faults << ControlName(stop) + QStringLiteral(" comes after the closing buttons");
    }
    QWidget* focus = window.focusWidget();
    const bool anyField = std::any_of(stops.cbegin(), stops.cend(),
        [](const QWidget* stop) { return qobject_cast<const QAbstractButton*>(stop) == nullptr; });
    if (focus == nullptr || !focus->isVisibleTo(&window) || !focus->isEnabled())
        faults << QStringLiteral("first focus on ") + ControlName(focus) + QStringLiteral(", not a field");
    else if (anyField && qobject_cast<const QPushButton*>(focus) != nullptr)
        faults << QStringLiteral("first focus on the button ") + ControlName(focus);
    // Tab pressed in each editable text of several lines must move on.
    for (QWidget* stop : stops) {
        const auto* plain = qobject_cast<const QPlainTextEdit*>(stop);
        const auto* rich = qobject_cast<const QTextEdit*>(stop);
        if ((plain == nullptr || plain->isReadOnly()) && (rich == nullptr || rich->isReadOnly()))
            continue;
        stop->setFocus(Qt::TabFocusReason);
        QTest::keyClick(stop, Qt::Key_Tab);
        if (window.focusWidget() == stop)
            faults << QStringLiteral("Tab stays in ") + ControlName(stop);
    }
    if (focus != nullptr)
        focus->setFocus(Qt::OtherFocusReason);
    faults.removeIf([&kept](const QString& fault) { return kept.contains(fault); });
    return faults.join(QStringLiteral("; ")).toStdString();
}

// The text of the button Enter presses while a field has the focus (the
// shown default push button, as QDialog takes it), "" when there is none.
inline QString DefaultButtonText(const QWidget& window)
{
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        if (button->window() == &window && button->isDefault() && button->isVisibleTo(&window))
            return button->text();
    return {};
}

} // namespace tw::ui::test
