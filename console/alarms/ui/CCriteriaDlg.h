#pragma once
// CCriteriaDlg: "Criteria" (template 221), one criterion edited as a copy:
// the display type and the column it tests, how the column title is matched,
// whether the value is a text, a number or a date and time (an amount of
// seconds, minutes, hours, days, weeks or 52-week years), the match mode of
// that type, the value, and whether the value is a list of items separated
// by ";".
//
// The display types are those of the display-type table, or only "Custom"
// in the simple interface; the column titles offered are the chosen type's
// (for "Custom" also those of the custom display lists given), though any
// title may be typed. A stored date and time opens in the largest unit that
// divides it (0 opens as 0 years); an amount of 0 is stored as one unit.
// A number value is typed up to 10 characters; a longer stored one shows
// whole.
// OK is enabled while the column title is not blank; it checks that the
// amount is a whole number from 0 to 99999 and stores a list value with its
// items trimmed. Fields the dialog does not show (the enabled flag) keep
// their values. UI thread only.

#include "console/alarms/Criterion.h"
#include "console/ui/CBaseDialog.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::customdisplay {
class CCusDspList;
}

namespace tw::alarms {

class CCriteriaDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 221;
    enum ControlId : int {
        IDC_TEXT = 1045,
        IDC_NUMBER = 1046,
        IDC_DATE = 1047,
        IDC_NUMBER_VALUE = 1055,
        IDC_AMOUNT = 1056,
        IDC_DISPLAY_TYPE = 1149,
        IDC_COLUMN_TITLE = 1150,
        IDC_TEXT_MATCH = 1151,
        IDC_TEXT_VALUE = 1152,
        IDC_NUMBER_MATCH = 1153,
        IDC_TITLE_MATCH = 1154,
        IDC_DATE_MATCH = 1155,
        IDC_DISPLAY_PICTURE = 1310,
        IDC_COLUMN_PICTURE = 1311,
        IDC_LIST = 1618,
        IDC_UNIT = 1832,
    };
    static constexpr int kNumberLength = 10;
    static constexpr int kMaxAmount = 99999;

    // `customDisplays` are the lists whose column titles "Custom" offers;
    // they and `boxes` (the refusals of OK) must outlive the dialog.
    CCriteriaDlg(QWidget* parent, const CCriterion& criterion, bool simpleUi,
        QList<customdisplay::CCusDspList*> customDisplays, MessageBoxPresenter& boxes);

    // The criterion as OK left it; the one given before.
    const CCriterion& GetCriterion() const { return m_criterion; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void OnDisplayTypeChange();
    // Posts "RegisteredMessage::Sensitivity" to the dialog itself.
    void PostSensitivity();
    qint64 OnSensitivity(qint64 wParam, qint64 lParam);
    void LoadCriterion();
    void UpdateValueControls();
    void UpdateOk();
    // The amount as a whole number in range; false (said) otherwise.
    bool ReadAmount(quint32& amount);

    CCriterion m_criterion;
    bool m_simpleUi;
    QList<customdisplay::CCusDspList*> m_customDisplays;
    MessageBoxPresenter& m_boxes;
    int m_valueType = 0; // the radio index: 0 text, 1 number, 2 date and time
    QComboBox* m_displayType;
    QComboBox* m_columnTitle;
    QComboBox* m_titleMatch;
    QButtonGroup* m_valueTypes;
    QComboBox* m_textMatch;
    QLineEdit* m_textValue;
    QComboBox* m_numberMatch;
    QLineEdit* m_numberValue;
    QComboBox* m_dateMatch;
    QLineEdit* m_amount;
    QComboBox* m_unit;
    QCheckBox* m_list;
};

} // namespace tw::alarms
