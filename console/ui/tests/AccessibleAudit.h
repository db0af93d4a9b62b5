#pragma once
// What a screen reader says of a window's controls: every visible button,
// field, combo box, spin box, slider, list, tree and table needs a name from
// its text, its buddy label (a list, tree or table takes none from one) or
// an accessible name, or at least a tool tip; a list, tree or
// table that shows its header needs a text, a tool tip or an accessible text
// (what a screen reader reads for a heading) on every visible column. Qt's own
// parts of a window (a tool bar's extension button) are left out. A window
// test walks each page of its window and asserts that the audit finds
// nothing.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

#include <string>

namespace tw::ui::test {

// A control as the fault names it: its class and its object name (a dialog
// control's id).
inline QString AccessibleControlName(const QWidget& control)
{
    QString name = QString::fromLatin1(control.metaObject()->className());
    if (!control.objectName().isEmpty())
        name += QLatin1Char('#') + control.objectName();
    return name;
}

namespace accessible_audit {

// Parts of a composite control (a combo box's or spin box's field, the
// scroll bars and editors of an item view, a tab bar's arrows) are named
// by the control they belong to.
inline bool IsPartOfAnother(const QWidget& control, const QWidget& window)
{
    if (qobject_cast<const QScrollBar*>(&control) != nullptr || control.objectName().startsWith(QLatin1String("qt_")))
        return true;
    for (const QWidget* up = control.parentWidget(); up != nullptr && up != &window; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) != nullptr || qobject_cast<const QAbstractSpinBox*>(up) != nullptr
            || qobject_cast<const QAbstractItemView*>(up) != nullptr || qobject_cast<const QTabBar*>(up) != nullptr)
            return true;
    }
    return false;
}

inline bool NeedsName(const QWidget& control)
{
    return qobject_cast<const QAbstractButton*>(&control) != nullptr
        || qobject_cast<const QLineEdit*>(&control) != nullptr || qobject_cast<const QComboBox*>(&control) != nullptr
        || qobject_cast<const QAbstractSpinBox*>(&control) != nullptr
        || qobject_cast<const QAbstractSlider*>(&control) != nullptr
        || (qobject_cast<const QTextEdit*>(&control) != nullptr && !static_cast<const QTextEdit&>(control).isReadOnly())
        || qobject_cast<const QPlainTextEdit*>(&control) != nullptr
        || qobject_cast<const QAbstractItemView*>(&control) != nullptr;
}

inline QString SpokenName(QWidget& control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&control);
    return face == nullptr ? QString() : face->text(QAccessible::Name).trimmed();
}

inline const QHeaderView* ShownHeader(const QAbstractItemView& view)
{
    const QHeaderView* header = nullptr;
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        header = tree->header();
    else if (const auto* table = qobject_cast<const QTableView*>(&view))
        header = table->horizontalHeader();
    return header != nullptr && !header->isHidden() ? header : nullptr;
}

} // namespace accessible_audit

// The faults of the window's visible controls, "; " between them (empty
// when there is none): "QToolButton#1203 has no name" for a control a screen
// reader could only call by its kind, "QTreeWidget#1001 column 2 has no
// header text" for a shown column without a title.
inline std::string AccessibleFaults(const QWidget& window)
{
    using namespace accessible_audit;
    QStringList faults;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window) || IsPartOfAnother(*control, window))
            continue;
        if (NeedsName(*control) && SpokenName(*control).isEmpty() && control->toolTip().trimmed().isEmpty())
            faults << AccessibleControlName(*control) + QStringLiteral(" has no name");
        const auto* view = qobject_cast<const QAbstractItemView*>(control);
        const QHeaderView* header = view != nullptr ? ShownHeader(*view) : nullptr;
        if (header == nullptr || view->model() == nullptr)
            continue;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const QVariant title = view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole);
            const QVariant tip = view->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole);
            const QVariant spoken = view->model()->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole);
            if (title.toString().trimmed().isEmpty() && tip.toString().trimmed().isEmpty()
                && spoken.toString().trimmed().isEmpty())
                faults << AccessibleControlName(*control) + QStringLiteral(" column %1 has no header text").arg(column);
        }
    }
    return faults.join(QStringLiteral("; ")).toStdString();
}

} // namespace tw::ui::test
