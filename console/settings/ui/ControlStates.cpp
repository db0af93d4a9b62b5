/*
 * Copies the state of Qt controls to and from a settings store, one value per control. Each load
 * and save first asks BuildControlKey for the key and does nothing when that fails. Helpers in the
 * unnamed namespace translate between control and stored value. Check states and texts fall back
 * to the control's present state, while tab and list selections fall back to index 0.
 */
#include "console/settings/ui/ControlStates.h"

#include "console/settings/CSettingsStore.h"
#include "console/ui/CBaseDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>

namespace tw::settings {
namespace {

// Partly checked is tested first because isChecked() is also true in that state. Buttons other
// than QCheckBox give only 0 or 1.
int checkStateOf(const QAbstractButton* button)
{
    if (const auto* box = qobject_cast<const QCheckBox*>(button))
        return box->checkState() == Qt::PartiallyChecked ? 2 : (box->isChecked() ? 1 : 0);
    return button->isChecked() ? 1 : 0;
}

void setCheckState(QAbstractButton* button, int state)
{
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        box->setCheckState(state == 0 ? Qt::Unchecked : (state == 1 ? Qt::Checked : Qt::PartiallyChecked));
        return;
    }
    button->setChecked(state != 0);
}

// A template because QTabWidget and QTabBar share these method names but no base class that
// declares them. With 3 tabs a stored 7 selects index 2.
template <typename Tabs> void loadTabs(const CSettingsStore& store, quint32 dialogId, Tabs* tabs)
{
    QString key;
    if (!BuildControlKey(key, dialogId, tabs))
        return;
    const int index = store.GetInt(key, 0);
    if (tabs->count() > 0)
        tabs->setCurrentIndex(std::clamp(index, 0, tabs->count() - 1));
}

template <typename Tabs> void saveTabs(CSettingsStore& store, quint32 dialogId, const Tabs* tabs)
{
    QString key;
    if (BuildControlKey(key, dialogId, tabs))
        store.SetInt(key, tabs->currentIndex());
}

// The first matching cast wins. setTextOf tries the same types in the same order, so a type added
// here must be added there too, or saving and loading would use different properties.
QString textOf(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* text = qobject_cast<const QTextEdit*>(control))
        return text->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    return control->windowTitle();
}

// A combo box that is not editable switches only to an entry with this text and otherwise stays as
// it is.
void setTextOf(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setCurrentText(text);
    else if (auto* textEdit = qobject_cast<QTextEdit*>(control))
        textEdit->setPlainText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else
        control->setWindowTitle(text);
}

} // namespace

// key is written only on success, so callers must check the result before using it.
bool BuildControlKey(QString& key, quint32 dialogId, const QWidget* control)
{
    if (!control)
        return false;
    const int controlId = ui::CBaseDialog::ControlId(control);
    if (controlId == 0)
        return false;
    key = CSettingsStore::FormatControlKey(dialogId, static_cast<quint32>(controlId));
    return true;
}

void LoadCheckState(const CSettingsStore& store, quint32 dialogId, QAbstractButton* button)
{
    QString key;
    // The mask leaves 0 to 3: a stored 5 becomes 1, checked. A 3 acts like 2, partly checked on a
    // QCheckBox and checked on other buttons.
    if (BuildControlKey(key, dialogId, button))
        setCheckState(button, store.GetInt(key, checkStateOf(button)) & 3);
}

void SaveCheckState(CSettingsStore& store, quint32 dialogId, const QAbstractButton* button)
{
    QString key;
    if (BuildControlKey(key, dialogId, button))
        store.SetInt(key, checkStateOf(button));
}

void LoadTabSelection(const CSettingsStore& store, quint32 dialogId, QTabWidget* tabs)
{
    loadTabs(store, dialogId, tabs);
}

void SaveTabSelection(CSettingsStore& store, quint32 dialogId, const QTabWidget* tabs)
{
    saveTabs(store, dialogId, tabs);
}

void LoadTabSelection(const CSettingsStore& store, quint32 dialogId, QTabBar* tabs)
{
    loadTabs(store, dialogId, tabs);
}

void SaveTabSelection(CSettingsStore& store, quint32 dialogId, const QTabBar* tabs)
{
    saveTabs(store, dialogId, tabs);
}

void LoadListSelection(const CSettingsStore& store, quint32 dialogId, QAbstractItemView* view)
{
    QString key;
    if (!BuildControlKey(key, dialogId, view) || !view->model())
        return;
    const int stored = store.GetInt(key, 0);
    const int rows = view->model()->rowCount(view->rootIndex());
    // Only -1 means leave alone; other negatives clamp to row 0. An empty model must leave here
    // because the clamp needs an upper bound of at least 0. With 10 rows a stored 25 selects row
    // 9.
    if (stored == -1 || rows == 0)
        return;
    const QModelIndex index = view->model()->index(std::clamp(stored, 0, rows - 1), 0, view->rootIndex());
    view->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows | QItemSelectionModel::Current);
    view->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void SaveListSelection(CSettingsStore& store, quint32 dialogId, const QAbstractItemView* view)
{
    QString key;
    if (!BuildControlKey(key, dialogId, view) || !view->selectionModel())
        return;
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // selectedIndexes() lists cells in no promised order, so the lowest row is searched for: rows
    // 7, 2 and 4 store 2.
    const auto first = std::min_element(
        selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    store.SetInt(key, first->row());
}

void LoadControlText(const CSettingsStore& store, quint32 dialogId, QWidget* control)
{
    QString key;
    // The default is read before the control is written, so with nothing stored a text edit is
    // given its own plain text again.
    if (BuildControlKey(key, dialogId, control))
        setTextOf(control, store.GetString(key, textOf(control)));
}

void SaveControlText(CSettingsStore& store, quint32 dialogId, const QWidget* control)
{
    QString key;
    if (BuildControlKey(key, dialogId, control))
        store.SetString(key, textOf(control));
}

} // namespace tw::settings
