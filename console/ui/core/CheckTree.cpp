/*
 * Spreads check states down a tree model and derives folder states back up from the leaves.
 * ClickBox ties both directions together: it overwrites the clicked subtree first, then recounts
 * the leaves under each ancestor. The state lives solely in the model, so the order of those two
 * steps matters.
 */
#include "console/ui/core/CheckTree.h"

#include "console/ui/core/TreeItemModel.h"

namespace tw::ui::check_tree {

void SetStateRecursive(TreeItemModel& model, const QModelIndex& item, int state)
{
    // The root has no state image, so an invalid index skips this step and still reaches the
    // top-level items.
    if (item.isValid())
        model.SetStateImage(item, state);
    for (int row = 0; row < model.rowCount(item); ++row)
        SetStateRecursive(model, model.index(row, 0, item), state);
}

// Adds to the counters without resetting them, so the caller must zero them first. Leaves without
// a box count in neither.
void CountLeafStates(const TreeItemModel& model, const QModelIndex& item, int& checked, int& unchecked)
{
    for (int row = 0; row < model.rowCount(item); ++row) {
        const QModelIndex child = model.index(row, 0, item);
        if (model.HasChildren(child))
            CountLeafStates(model, child, checked, unchecked);
        else if (model.StateImage(child) == Checked)
            ++checked;
        else if (model.StateImage(child) == Unchecked)
            ++unchecked;
    }
}

void GetCheckedLeafTexts(const TreeItemModel& model, QStringList& texts, const QModelIndex& parent)
{
    // Recursive calls pass a valid child, so texts gathered so far survive the descent.
    if (!parent.isValid())
        texts.clear();
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        if (model.HasChildren(child))
            GetCheckedLeafTexts(model, texts, child);
        else if (model.StateImage(child) == Checked)
            texts.append(model.Text(child));
    }
}

QModelIndex FindChildByText(const TreeItemModel& model, const QModelIndex& parent, const QString& text)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        if (model.Text(child) == text)
            return child;
    }
    return {};
}

void ClickBox(TreeItemModel& model, const QModelIndex& item)
{
    const int state = model.StateImage(item);
    SetStateRecursive(model, item,
        state == Unchecked                                 ? Checked
            : (state == Checked || state == PartlyChecked) ? Unchecked
                                                           : NoBox);
    for (QModelIndex ancestor = item.parent(); ancestor.isValid(); ancestor = ancestor.parent()) {
        int checked = 0;
        int unchecked = 0;
        CountLeafStates(model, ancestor, checked, unchecked);
        // Two checked leaves and one unchecked give PartlyChecked; no checked leaf gives
        // Unchecked, even if none has a box.
        model.SetStateImage(ancestor, checked == 0 ? Unchecked : unchecked == 0 ? Checked : PartlyChecked);
    }
}

qint64 CountsParam(int checked, int unchecked)
{
    // Widening comes before the shift, and the mask keeps the low 16 bits: 3 checked and 2
    // unchecked give 196610.
    return (qint64(checked) << 16) | (unchecked & 0xFFFF);
}

} // namespace tw::ui::check_tree
