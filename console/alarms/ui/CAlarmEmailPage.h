#pragma once
// CAlarmEmailPage (template 905): the alarm wizard's "E-Mail" page, absent
// in the simple interface. Under its toolbar (874) the grid of recipient
// rules, one row per rule line of the definition: Enable, the seven
// weekdays, From and To as "HH:MM", Summary, No Repeat and the addresses;
// then the entry selection, a date and time to test the rules at, and the
// mail's subject and text.
//
// Every row is stored as a rule line, enabled or not, empty rows too; a time
// cell loses its ":" and any unfilled "_" and is filled up with "0" to four
// digits ("9" is stored as "9000"). A line read in the older form (no
// summary and no-repeat flags) is stored in the current one. Validation
// checks the enabled rows and selects the first one that fails. Add, Delete
// (always one row left, empty), Up, Down and a fit of the columns are one
// undo step each; Undo and Redo are the grid's own. The rule test selects
// the rows of the rules that apply at the chosen moment and says who would
// be mailed. UI thread only.

#include "console/alarms/ui/AlarmEditorContext.h"
#include "console/ui/CBaseJockWizardPage.h"

class QButtonGroup;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

namespace tw::grid {
class CColumnDefnGridWnd;
}

namespace tw::alarms {

class CAlarmDefinition;

class CAlarmEmailPage final : public ui::CBaseJockWizardPage {
    Q_OBJECT

public:
    static constexpr int IDD = 905;
    enum ControlId : int {
        IDC_TEST_DATE = 1041,
        IDC_SUBJECT = 1043,
        IDC_TEXT = 1044,
        IDC_ALL_MATCHING = 1045,
        IDC_FIRST_ONLY = 1046,
        IDC_SELECT_MATCHING = 1130,
        IDC_GRID = 1166,
        IDC_TEST_TIME = 1784,
    };
    // The grid's columns.
    enum Column : int {
        kEnable = 1,
        kSunday = 2, // to kSaturday = 8
        kSaturday = 8,
        kFrom = 9,
        kTo = 10,
        kSummary = 11,
        kNoRepeat = 12,
        kAddress = 13,
        kColumnCount = 13,
    };
    static constexpr const char* kTimeMask = "##:##";

    // The test date and time start at the clock's now. `context` must
    // outlive the page.
    CAlarmEmailPage(QWidget* parent, const AlarmEditorContext& context);
    ~CAlarmEmailPage() override;

    // The enabled rows' times and addresses; the first failure is said
    // ("Row %d: %s"), its row selected, and false.
    bool Validate() override;

    void LoadDefinition(const CAlarmDefinition& alarm);
    void SaveDefinition(CAlarmDefinition& alarm);

    grid::CColumnDefnGridWnd& Grid() const { return *m_grid; }
    QDateEdit* TestDate() const { return m_testDate; }
    QTimeEdit* TestTime() const { return m_testTime; }

    void OnAdd();
    void OnDelete();
    void OnMove(int by);
    void OnResize();
    void OnExport();
    void OnSelectMatchingRules();
    // Exchanges every cell of the two rows.
    void SwapRows(int first, int second);

protected:
    void OnInitDialog() override;

private:
    void SetUpGrid();
    void ConnectCommands();
    // The grid rows whole selected, in order.
    QList<int> SelectedRows() const;
    void SelectOnly(const QList<int>& rows);
    void AppendRow(const QStringList& cells);

    const AlarmEditorContext& m_context;
    grid::CColumnDefnGridWnd* m_grid;
    QLineEdit* m_subject;
    QPlainTextEdit* m_text;
    QButtonGroup* m_selection;
    QDateEdit* m_testDate;
    QTimeEdit* m_testTime;
    bool m_initialised = false;
};

} // namespace tw::alarms
