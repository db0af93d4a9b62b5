#pragma once
// "Add Rows" (template 242): how many rows to add to a grid, and whether at
// its top or its bottom. The count is typed (digits only, at most three) or
// stepped with the up-down arrows within the range given; a typed count is
// returned as typed, even outside that range. Modal; no saved geometry;
// opens centred over its owner.

#include "console/ui/CBaseDialog.h"

class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace tw::ui {

class CAddRowsDlg : public CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 242, IDC_ROWS = 1040, IDC_TOP = 1045, IDC_BOTTOM = 1046, IDC_ROWS_SPIN = 1063 };
    static constexpr int kMaxDigits = 3;

    // lower and upper bound the arrows (as 16-bit numbers); initial is the
    // count shown first.
    CAddRowsDlg(QWidget* parent, int lower, int upper, int initial);

    // After "Add": the count (the leading digits of the text; 0 when none)
    // and where (0 top, 1 bottom).
    int GetCount() const { return m_nRows; }
    int GetWhere() const { return m_nWhere; }
    bool IsAtTop() const { return m_nWhere == 0; }

    void accept() override;

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnRowsEdited(const QString& text);

    QLineEdit* m_edit;
    QScrollBar* m_spin;
    QRadioButton* m_top;
    QRadioButton* m_bottom;
    int m_nWhere = 0;
    int m_nLower;
    int m_nUpper;
    int m_nInitial;
    int m_nRows = 0;
};

} // namespace tw::ui
