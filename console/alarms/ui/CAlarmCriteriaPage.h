#pragma once
// CAlarmCriteriaPage (template 485): the alarm wizard's "Criteria" page. It
// edits the definition's 50 tests and its raise mode, on a copy of the
// whole definition. The test bar on the left holds five folders of ten
// tests ("1 - 10" ... "41 - 50"), each item's picture telling whether its
// test has criteria; the page shows one test at a time: whether entries
// that Do or Do not match All or Any of its criteria raise the alarm, and
// its criteria list, whose check marks are the criteria's enabled flags.
//
// A test's match options are taken from the two lists when another test is
// shown or the page is saved; a pair of flags with neither bit leaves its
// list as it was, or, when the list has no choice yet, shows the pair's
// new-test choice ("Do", "All"). A test loaded with criteria keeps its
// flags word as loaded while its lists stay as they were shown and its
// criteria unchanged, so a pair with both bits or neither survives a look;
// any other test stores one bit of each pair as the lists read. New and
// Edit (also a double click) run the criteria dialog, Copy appends a copy
// of the chosen criterion, Delete asks and removes the chosen ones, Clone
// copies the test's criteria to the first empty test and shows it. The
// raise mode is one of the 21 rows of RaiseModeRows.h; choosing a "---" row
// takes the row above it. A raise mode of no row shows the first and is
// stored as loaded until another row is chosen. UI thread only.

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/CriteriaListModel.h"
#include "console/alarms/ui/AlarmEditorContext.h"
#include "console/ui/CBaseJockWizardPage.h"
#include "console/ui/CGfxOutBarCtrl.h"
#include "console/ui/OutBarSharedState.h"

#include <bitset>

class QComboBox;
class QLabel;
class QPushButton;

namespace tw::ui {
class CColorListCtrl;
class CMyXTOutBarCtrl;
} // namespace tw::ui

namespace tw::alarms {

class CAlarmCriteriaPage final : public ui::CBaseJockWizardPage {
    Q_OBJECT

public:
    static constexpr int IDD = 485;
    enum ControlId : int {
        IDC_TEST_BAR = 137,
        IDC_MATCH = 1001,
        IDC_ANY_ALL = 1002,
        IDC_BAR_PLACE = 1044,
        IDC_LIST = 1072,
        IDC_NEW = 1126,
        IDC_EDIT = 1127,
        IDC_DELETE = 1128,
        IDC_TEST_LABEL = 1134,
        IDC_RAISE_MODE = 1163,
        IDC_DESCRIPTION = 1201,
        IDC_COPY = 1615,
        IDC_CLONE = 1665,
    };
    static constexpr int kTestsPerGroup = 10;
    enum TestImage : int { kEmptyTest = 0, kTestWithCriteria = 2 };

    // `context` must outlive the page.
    CAlarmCriteriaPage(QWidget* parent, const AlarmEditorContext& context);
    ~CAlarmCriteriaPage() override;

    bool Validate() override { return true; }

    void LoadDefinition(const CAlarmDefinition& alarm);
    // The shown test's options taken, the raise mode and all 50 tests into
    // the definition.
    void SaveDefinition(CAlarmDefinition& alarm);

    // Takes the shown test's options, then shows test n (0 to 49).
    void ShowTest(int test);
    int CurrentTest() const { return m_currentTest; }
    const CAlarmDefinition& Working() const { return m_working; }

    ui::CColorListCtrl* List() const { return m_list; }
    ui::CMyXTOutBarCtrl* TestBar() const { return m_bar; }
    QComboBox* RaiseModes() const { return m_raiseMode; }

    void OnNew();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnClone();
    // The user confirmed the raise-mode row at `row`.
    void OnRaiseModeChosen(int row);

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildTestBar();
    void FillCriteriaList();
    void UpdateTestIcons();
    void UpdateDescription();
    void UpdateButtons();
    // The criteria of the selected rows, in criteria order.
    QList<int> SelectedCriteria() const;
    bool EditCriterion(CCriterion& criterion);
    void SelectFlags(std::uint32_t flags);

    const AlarmEditorContext& m_context;
    CAlarmDefinition m_working;
    int m_currentTest = -1;
    // Per test: its flags word stands as loaded until its criteria change.
    std::bitset<CAlarmDefinition::kTestCount> m_flagsAsLoaded;
    // The options the lists showed for the current test.
    std::uint32_t m_shownFlags = 0;
    // The raise mode as loaded and the row then shown (the first for a mode
    // of no row): while that row stays, the mode is stored as loaded.
    std::uint32_t m_loadedRaiseMode = 0;
    int m_shownRaiseRow = 0;
    CriteriaListModel m_rows;
    ui::OutBarSharedState m_barState;
    ui::OutBarImageList m_largeImages;
    ui::OutBarImageList m_smallImages;
    ui::CMyXTOutBarCtrl* m_bar;
    QWidget* m_barPlace;
    QLabel* m_testLabel;
    QComboBox* m_match;
    QComboBox* m_anyAll;
    QComboBox* m_raiseMode;
    QLabel* m_description;
    ui::CColorListCtrl* m_list;
    QPushButton* m_new;
    QPushButton* m_clone;
    QPushButton* m_copy;
    QPushButton* m_edit;
    QPushButton* m_delete;
};

} // namespace tw::alarms
