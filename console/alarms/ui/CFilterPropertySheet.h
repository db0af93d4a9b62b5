#pragma once
// CFilterPropertySheet: the three-page wizard in which a display filter is
// created ("Save Filter") or changed ("Modify Filter"): General (title,
// folder, access, comment), Criteria (the sentence and the criteria) and
// Displays (where it may be set). Next and Prev wrap around the pages; OK
// is shown, and enabled while the title is not blank.
//
// OK compares a title that is new, or differs from the one the filter
// opened with, exactly with the existing titles: a title in use is refused
// ("This title is already in use - enter a unqiue title.") unless
// overwriting is allowed, when Yes to "overwrite the existing filter
// definition?" lets it through and IsOverwrite tells the caller to replace
// that filter. Then the result is built from defaults, the pages saving
// into it in the order General, Displays, Criteria. The sheet changes no
// list and saves nothing. UI thread only.

#include "console/alarms/FilterDefinition.h"
#include "console/alarms/ui/CDisplaysPage.h"
#include "console/alarms/ui/CFilterCriteriaPage.h"
#include "console/alarms/ui/CFilterGeneralPage.h"
#include "console/alarms/ui/FilterEditorContext.h"
#include "console/alarms/ui/WizardEditor.h"
#include "console/ui/CBaseWizardDialog.h"

namespace tw::alarms {

class CFilterPropertySheet final : public ui::CBaseWizardDialog {
    Q_OBJECT

public:
    static constexpr quint32 kGeometryKey = 0x8000000A;
    enum Page : int { kGeneralPage = 0, kCriteriaPage = 1, kDisplaysPage = 2 };

    // `titles` and `folders` are those of the existing filters; `context`
    // must outlive the sheet.
    CFilterPropertySheet(QWidget* parent, const CFilterDefinition& filter, bool isNew, const QStringList& titles,
        const QStringList& folders, bool allowOverwrite, const FilterEditorContext& context);

    // The filter OK built.
    const CFilterDefinition& GetDefinition() const { return m_result; }
    // The user agreed to overwrite the existing filter of the title.
    bool IsOverwrite() const { return m_overwrite; }

    CFilterGeneralPage& GeneralPage() { return m_general; }
    CFilterCriteriaPage& CriteriaPage() { return m_criteria; }
    CDisplaysPage& DisplaysPage() { return m_displays; }

    void accept() override;

protected:
    void OnInitDialog() override;
    bool ValidatePage(int) override { return true; }
    void OnActivatePage(int) override { }
    int GetNextPage() override { return GetNextPageAround(); }
    int GetPrevPage() override { return GetPrevPageAround(); }
    bool CanOK() override;
    bool CanCancel() override { return true; }
    bool CanGoNext() override { return true; }
    bool CanGoPrev() override { return true; }

private:
    // False when the title may not be used (said, or the overwrite refused).
    bool CheckTitle(const QString& title);

    const FilterEditorContext& m_context;
    CFilterDefinition m_original;
    CFilterDefinition m_result;
    bool m_new;
    bool m_allowOverwrite;
    bool m_overwrite = false;
    QStringList m_titles;
    CFilterGeneralPage m_general;
    CFilterCriteriaPage m_criteria;
    CDisplaysPage m_displays;
};

// The filter list's editor (registered for the filters' kind).
using FilterSheetEditor = WizardEditor<CFilterPropertySheet, CFilterDefinition, FilterEditorContext>;

} // namespace tw::alarms
