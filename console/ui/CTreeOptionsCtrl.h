#pragma once
// CTreeOptionsCtrl: a tree whose items behave like the controls of an
// options page: group items that hold other items, check boxes and radio
// buttons. The kind and state of an item live in nothing but its image
// index, in the order of the control's own image strip (bitmap 804; the
// indices and the rules are those of console/ui/core/TreeOptions.h). A
// click on an item (its image, label, indent or the row right of it, not
// its expand button) or a space toggles an enabled check box and selects an
// enabled radio button; disabled items and groups do nothing. The control
// tells nobody of a change: its owner reads the states back. A view over a
// TreeItemModel it owns; every item carries item data 0. UI thread only.

#include "console/ui/core/TreeItemModel.h"

#include <QIcon>
#include <QList>
#include <QTreeView>

namespace tw::ui {

class CTreeOptionsCtrl : public QTreeView {
    Q_OBJECT

public:
    explicit CTreeOptionsCtrl(QWidget* parent = nullptr);

    TreeItemModel& Model() const { return *m_model; }
    // The images of the strip, in order; empty when the bitmap is missing.
    const QList<QIcon>& Images() const { return m_images; }

    // Each inserts under the parent (invalid: top level) after `after`
    // (invalid: last) and returns the new item.
    QModelIndex InsertGroup(
        const QString& text, int image, const QModelIndex& parent = {}, const QModelIndex& after = {});
    QModelIndex InsertCheckBox(
        const QString& text, const QModelIndex& parent = {}, const QModelIndex& after = {}, bool checked = false);
    QModelIndex InsertRadioButton(
        const QString& text, const QModelIndex& parent = {}, const QModelIndex& after = {}, bool selected = false);

    bool IsCheckBox(const QModelIndex& item) const;
    bool IsRadioButton(const QModelIndex& item) const;
    bool GetCheckBox(const QModelIndex& item) const;
    bool IsPartlyChecked(const QModelIndex& item) const;
    bool IsCheckBoxEnabled(const QModelIndex& item) const;
    bool IsRadioButtonSelected(const QModelIndex& item) const;
    bool IsRadioButtonEnabled(const QModelIndex& item) const;

    void SetCheckBox(const QModelIndex& item, bool checked);
    void SetPartlyChecked(const QModelIndex& item, bool enabled);
    bool SelectRadioButton(const QModelIndex& item);
    void ToggleCheckBox(const QModelIndex& item, bool wasChecked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TreeItemModel* m_model;
    QList<QIcon> m_images;
};

} // namespace tw::ui
