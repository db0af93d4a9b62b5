#pragma once
// CRowFieldDlg: "Row #" (template 371), the complete definition of one
// input field of a grid's list, with "&Prev" and "&Next" to move from field
// to field. It works on a copy of the grid's list: only OK hands the edited
// copy back (GetFields); Cancel discards every change, on every row.
//
// Saving a row writes what the dialog shows and keeps the rest of the
// field (its enabled flag and value among them); a stored type, column,
// span or row count the lists do not hold is kept unless the user picks
// another; a stored title, comment, default, tag or maximum length longer
// than its field takes is shown whole. A list value holding a backslash, the separator of the stored
// values, is refused in an error box and the dialog stays on its row. UI
// thread only.

#include "console/scripts/InputField.h"
#include "console/ui/CBaseDialog.h"

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tw::ui {
class CColorEdit;
class CColorStatic;
class CColorSwatchButton;
class CMyXTButton;
}

namespace tw::grid {

class CDerivedGridWnd;

class CRowFieldDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    enum : int {
        IDD = 371,
        IDC_TITLE = 1133,
        IDC_COMMENT = 1238,
        IDC_CODE = 1054,
        IDC_PAGE = 1427,
        IDC_TAG = 1055,
        IDC_TYPE = 1242,
        IDC_MASK = 1246,
        IDC_DEFAULT = 1248,
        IDC_MAX_LENGTH = 1247,
        IDC_LIST_VALUES = 1237,
        IDC_EDIT_SCRIPT = 1472,
        IDC_MUST_FILL = 1243,
        IDC_NUMERIC = 1244,
        IDC_REMOVE_SPACES = 1245,
        IDC_OPTIONAL = 1468,
        IDC_READ_ONLY = 1469,
        IDC_WIZARD_NEXT = 1598,
        IDC_WIZARD_PREV = 1599,
        IDC_MIXED_CASE = 1239,
        IDC_UPPERCASE = 1240,
        IDC_LOWERCASE = 1241,
        IDC_COLS = 1473,
        IDC_ROWS = 1474,
        IDC_COLUMN = 1471,
        IDC_COLOUR1 = 1742,
        IDC_COLOUR4 = 1745,
        IDC_CUSTOM = 1496,
        IDC_DEFAULT_COLOUR = 1136,
        IDC_FIELD_COLOUR = 1497,
        IDC_CHECKBOX = 1467,
        IDC_DEPENDS_FIELD = 1587,
        IDC_DEPENDS_VALUE = 1249,
        IDC_MATCH_CASE = 1533,
        IDC_MATCH_WHOLE = 1534,
        IDC_DISABLE_TARGET = 1588,
        IDC_DEPENDS_LABEL = 1586,
        IDC_PREV = 1058,
        IDC_NEXT = 1059,
    };
    static constexpr int kButtonImagePrev = 318;
    static constexpr int kButtonImageNext = 319;

    // The dialog's parent is the grid; it copies the grid's list. `row`
    // counts from 1 and must have an entry in the list.
    CRowFieldDlg(CDerivedGridWnd& grid, unsigned row);
    ~CRowFieldDlg() override;

    const std::vector<scripts::CInputField>& GetFields() const { return m_fields; }
    unsigned GetFieldCount() const { return unsigned(m_fields.size()); }
    unsigned CurrentRow() const { return m_row; }

    void LoadRow(unsigned row);
    void SaveRow(unsigned row);
    void UpdateTypeControls();

    // Which controls each type enables: bit (type) of the control's mask.
    static bool TypeEnables(int control, unsigned type);
    // The filters of "Co&de:" and "Ta&g:" (the text after all their passes),
    // and the number of passes that warned. Both upper-case each character
    // alone (UpperByCharacter): a character without a one-letter capital,
    // such as "ß", ends the text instead of growing into "SS".
    static QString FilterCode(const QString& text);
    static QString FilterTag(const QString& text, int* warnings = nullptr);

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void Build();
    void OnNext();
    void OnPrev();
    // False, said in a box, when a list value holds a backslash.
    bool ListValuesFit();
    void OnCodeChanged();
    void OnTagChanged();
    void OnEditScript();
    void OnCustomColour();
    void SetColour(std::uint32_t colour);
    static void SelectText(QComboBox* combo, const QString& text, Qt::CaseSensitivity cs);

    CDerivedGridWnd& m_grid;
    std::vector<scripts::CInputField> m_fields;
    unsigned m_row;
    std::uint32_t m_colour = 0;
    QStringList m_script;
    // Stored values the lists do not hold, kept unless the user picks another.
    std::optional<std::uint32_t> m_keptType;
    std::optional<std::uint32_t> m_keptColumn;
    std::optional<std::uint32_t> m_keptCols;
    std::optional<std::uint32_t> m_keptRows;

    QLineEdit* m_title;
    QLineEdit* m_comment;
    QLineEdit* m_code;
    QComboBox* m_page;
    QLineEdit* m_tag;
    QComboBox* m_type;
    QLineEdit* m_mask;
    QLineEdit* m_default;
    QLineEdit* m_maxLength;
    ui::CColorEdit* m_listValues;
    QPushButton* m_editScript;
    QCheckBox* m_mustFill;
    QCheckBox* m_numeric;
    QCheckBox* m_removeSpaces;
    QCheckBox* m_optional;
    QCheckBox* m_readOnly;
    QCheckBox* m_wizardNext;
    QCheckBox* m_wizardPrev;
    QRadioButton* m_mixedCase;
    QRadioButton* m_upperCase;
    QRadioButton* m_lowerCase;
    QComboBox* m_cols;
    QComboBox* m_rows;
    QComboBox* m_column;
    ui::CColorSwatchButton* m_swatches[4];
    QPushButton* m_custom;
    QPushButton* m_defaultColour;
    ui::CColorStatic* m_fieldColour;
    QComboBox* m_checkbox;
    QComboBox* m_dependsField;
    QLineEdit* m_dependsValue;
    QCheckBox* m_matchCase;
    QCheckBox* m_matchWhole;
    QCheckBox* m_disableTarget;
    ui::CMyXTButton* m_prev;
    ui::CMyXTButton* m_next;
};

} // namespace tw::grid
