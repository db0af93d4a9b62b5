#pragma once
// The filter sheet's "Criteria" page (template 413): the sentence of three
// drop lists that combine the criteria (Show or Hide entries which Do or Do
// not match Any or All of the criteria below) and the criteria list, one
// row per criterion with its check mark (enabled) and its texts. The page
// works on its own copy of the filter.
//
// New, Edit (also a double click), Copy and Delete change the criteria;
// each first takes the check marks into the criteria. They are enabled only
// when the session may define filters, Edit and Copy for exactly one
// selected row, Delete for at least one; the sentence and the check marks
// stay free. A pair of flags with neither bit set shows the pair's default
// (Show, Do, All), one with both bits its second entry; a sentence left as
// it was shown stores the flags as they were loaded. UI thread only.

#include "console/alarms/FilterDefinition.h"
#include "console/alarms/ui/FilterEditorContext.h"
#include "console/ui/CBaseJockWizardPage.h"

class QComboBox;
class QPushButton;

namespace tw::ui {
class CColorListCtrl;
}

namespace tw::alarms {

class CFilterCriteriaPage final : public ui::CBaseJockWizardPage {
    Q_OBJECT

public:
    static constexpr int IDD = 413;
    enum ControlId : int {
        IDC_SHOW = 1001,
        IDC_DO = 1002,
        IDC_ANY = 1003,
        IDC_LIST = 1072,
        IDC_NEW = 1126,
        IDC_EDIT = 1127,
        IDC_DELETE = 1128,
        IDC_COPY = 1615,
    };

    // `context` must outlive the page.
    CFilterCriteriaPage(QWidget* parent, const FilterEditorContext& context);

    bool Validate() override { return true; }

    void Load(const CFilterDefinition& filter);
    // The check marks, the flags (as loaded while the sentence is as it was
    // shown, else the sentence with the other bits as loaded) and the
    // criteria appended to `filter`.
    void Save(CFilterDefinition& filter);

    ui::CColorListCtrl* List() const { return m_list; }
    // The working copy, check marks not yet taken.
    const CFilterDefinition& Working() const { return m_working; }

    void OnNew();
    void OnEdit();
    void OnCopy();
    void OnDelete();

private:
    // The bits of the entries the three lists show.
    quint32 ChosenFlags() const;
    // The check marks into the criteria's enabled flags.
    void TakeCheckMarks();
    void Refill();
    // The criteria of the selected rows, in criteria order.
    QList<int> SelectedCriteria() const;
    // Runs the criteria dialog; true on OK, with the result in `criterion`.
    bool EditCriterion(CCriterion& criterion);
    void UpdateButtons();

    const FilterEditorContext& m_context;
    CFilterDefinition m_working;
    // The flags the page was loaded with and the bits its lists then showed.
    quint32 m_loadedFlags = CFilterDefinition::kDefaultFlags;
    quint32 m_shownFlags = CFilterDefinition::kDefaultFlags;
    QComboBox* m_show;
    QComboBox* m_do;
    QComboBox* m_any;
    ui::CColorListCtrl* m_list;
    QPushButton* m_new;
    QPushButton* m_edit;
    QPushButton* m_copy;
    QPushButton* m_delete;
};

} // namespace tw::alarms
