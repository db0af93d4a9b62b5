#pragma once
// CSmallIconComboBox: a drop-down list of icons from the numbered
// resources (console/ui/NumberedResources.h) instead of texts. Entries are
// drawn at 24 x 18 pixels in rows 18 high, the selected one on the
// highlight colour; the field is 20 high. The owner adds icons and reads or
// sets the selection by resource id. Nothing is selected until the owner
// selects. UI thread only.

#include <QComboBox>

namespace tw::ui {

class CSmallIconComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CSmallIconComboBox(QWidget* parent = nullptr);

    // Appends the icon and answers its index; -1, unchanged, when there is
    // no icon resource of that id.
    int AddIcon(int iconId);
    // The id of the selected entry; 0 (no resource id) when none is selected.
    int GetSelectedIcon() const;
    // Selects the first entry of that id and answers its index; -1, the
    // selection unchanged, when no entry has it.
    int SelectIcon(int iconId);
};

} // namespace tw::ui
