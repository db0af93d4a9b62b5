#pragma once
// The options of an options tree: group items, check boxes and radio
// buttons whose kind and state live in nothing but the item's image index
// (TreeItemModel::Image), in the order of the tree's image strip:
//
//   0 check box unchecked      4 check box unchecked, disabled
//   1 check box checked        5 check box checked, disabled
//   2 radio not selected       6 radio not selected, disabled
//   3 radio selected           7 radio selected, disabled
//   8 check box partly checked 9 check box partly checked, disabled
//   10 to 18 group icons (any other index is a group too)
//
// A partly checked box counts as checked. A radio group is every child of
// one parent. Pure functions on the model; UI thread only, as the model is.

#include <QModelIndex>

namespace tw::ui {

class TreeItemModel;

namespace tree_options {

enum Image {
    CheckUnchecked = 0,
    CheckChecked = 1,
    RadioOff = 2,
    RadioOn = 3,
    CheckUncheckedDisabled = 4,
    CheckCheckedDisabled = 5,
    RadioOffDisabled = 6,
    RadioOnDisabled = 7,
    CheckPartly = 8,
    CheckPartlyDisabled = 9,
    ImageCount = 19,
};

// Tests on an image index.
bool IsCheckBoxImage(int image);
bool IsCheckedImage(int image);
bool IsPartlyCheckedImage(int image);
bool IsCheckBoxEnabledImage(int image);
bool IsRadioButtonImage(int image);
bool IsRadioSelectedImage(int image);
bool IsRadioEnabledImage(int image);

// Unchecked gives 0; checked gives 8 when the item shows 8 or 9, else 1.
void SetCheckBox(TreeItemModel& model, const QModelIndex& item, bool checked);
// 8 when enabled, else 9.
void SetPartlyChecked(TreeItemModel& model, const QModelIndex& item, bool enabled);
// The item gets 3; every other child of its parent 2 when it shows 2 or 3,
// else 6.
void SelectRadioButton(TreeItemModel& model, const QModelIndex& item);
// Sets the item and its direct check-box children to !wasChecked, then a
// check-box parent to 0 (no child checked), 1 (all checked) or partly
// checked (8, or 9 when the parent is disabled).
void ToggleCheckBox(TreeItemModel& model, const QModelIndex& item, bool wasChecked);
// A click or a space on the item: toggles an enabled check box, selects an
// enabled radio button that is not selected. True when the item is an
// enabled check box or radio button (the space is then consumed).
bool Activate(TreeItemModel& model, const QModelIndex& item);

} // namespace tree_options
} // namespace tw::ui
