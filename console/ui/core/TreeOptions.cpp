/*
 * Reads and changes options whose whole state is the item's image index, so each change is a
 * SetImage on the model and nothing is kept here. Activate reads the index once, tests its kind
 * and enabled state, and passes on to ToggleCheckBox or SelectRadioButton. Both carry the change
 * to neighbours: a check box to its direct children and its parent, a radio button to its
 * siblings.
 */
#include "console/ui/core/TreeOptions.h"

#include "console/ui/core/TreeItemModel.h"

#include <initializer_list>

namespace tw::ui::tree_options {

namespace {

bool OneOf(int image, std::initializer_list<int> images)
{
    for (int member : images) {
        if (member == image)
            return true;
    }
    return false;
}

} // namespace

bool IsCheckBoxImage(int image)
{
    return OneOf(image, { 0, 1, 4, 5, 8, 9 });
}

bool IsCheckedImage(int image)
{
    return OneOf(image, { 1, 5, 8, 9 });
}

bool IsPartlyCheckedImage(int image)
{
    return OneOf(image, { 8, 9 });
}

bool IsCheckBoxEnabledImage(int image)
{
    return OneOf(image, { 0, 1, 8 });
}

bool IsRadioButtonImage(int image)
{
    return OneOf(image, { 2, 3, 6, 7 });
}

bool IsRadioSelectedImage(int image)
{
    return OneOf(image, { 3, 7 });
}

bool IsRadioEnabledImage(int image)
{
    return OneOf(image, { 2, 3 });
}

void SetCheckBox(TreeItemModel& model, const QModelIndex& item, bool checked)
{
    // A box at 8 set to checked stays at 8, so getting from partly to plainly checked takes a step
    // through 0.
    if (!checked)
        model.SetImage(item, CheckUnchecked);
    else
        model.SetImage(item, IsPartlyCheckedImage(model.Image(item)) ? CheckPartly : CheckChecked);
}

void SetPartlyChecked(TreeItemModel& model, const QModelIndex& item, bool enabled)
{
    model.SetImage(item, enabled ? CheckPartly : CheckPartlyDisabled);
}

void SelectRadioButton(TreeItemModel& model, const QModelIndex& item)
{
    const QModelIndex parent = item.parent();
    // For a top-level item the parent is the invalid index, whose children are the top-level
    // items, so these form one group.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex sibling = model.index(row, 0, parent);
        if (sibling == item)
            model.SetImage(sibling, RadioOn);
        else
            model.SetImage(sibling, OneOf(model.Image(sibling), { RadioOff, RadioOn }) ? RadioOff : RadioOffDisabled);
    }
}

void ToggleCheckBox(TreeItemModel& model, const QModelIndex& item, bool wasChecked)
{
    SetCheckBox(model, item, !wasChecked);
    for (int row = 0; row < model.rowCount(item); ++row) {
        const QModelIndex child = model.index(row, 0, item);
        // Other children are skipped, since SetCheckBox would overwrite the image that makes them
        // a group or a radio button.
        if (IsCheckBoxImage(model.Image(child)))
            SetCheckBox(model, child, !wasChecked);
    }
    const QModelIndex parent = item.parent();
    if (!parent.isValid() || !IsCheckBoxImage(model.Image(parent)))
        return;
    // The item already has its new image, so the scan counts it. Children at 1 and 0 give a parent
    // at 0 the image 8.
    bool anyChecked = false;
    bool allChecked = true;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const int image = model.Image(model.index(row, 0, parent));
        if (!IsCheckBoxImage(image))
            continue;
        anyChecked = anyChecked || IsCheckedImage(image);
        allChecked = allChecked && IsCheckedImage(image);
    }
    if (!anyChecked) {
        SetCheckBox(model, parent, false);
    } else if (allChecked) {
        // Through unchecked, so that a partly checked parent becomes plainly checked.
        SetCheckBox(model, parent, false);
        SetCheckBox(model, parent, true);
    } else {
        SetPartlyChecked(model, parent, IsCheckBoxEnabledImage(model.Image(parent)));
    }
}

bool Activate(TreeItemModel& model, const QModelIndex& item)
{
    const int image = model.Image(item);
    if (IsCheckBoxImage(image) && IsCheckBoxEnabledImage(image)) {
        // An 8 counts as checked, so activating a partly checked box clears it to 0.
        ToggleCheckBox(model, item, IsCheckedImage(image));
        return true;
    }
    if (IsRadioButtonImage(image) && IsRadioEnabledImage(image)) {
        if (!IsRadioSelectedImage(image))
            SelectRadioButton(model, item);
        return true;
    }
    return false;
}

} // namespace tw::ui::tree_options
