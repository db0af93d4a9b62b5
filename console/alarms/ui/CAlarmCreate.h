#pragma once
// CAlarmCreate: the wizard in which an alarm definition is created ("New
// Alarm") or changed ("Modify Alarm"). Its pages, in this order: General,
// Criteria, Actions, E-Mail, Displays, Client Script, Agent Scripts and
// Report; the simple interface leaves out E-Mail and the two script pages.
// Next and Prev wrap around; OK is shown, and enabled while the title is
// not blank. The wizard opens on the page it was last finished on
// ("CAlarmCreate::nPage" in the settings store; the first page for a value
// that is no page), and the Report page describes, each time it shows,
// what OK would store.
//
// OK checks a title that is new, or that differs from the one the
// definition opened with, against the existing titles (exactly, so two
// titles may differ in case): one in use is refused ("This title is
// already in use - enter a unqiue title.") unless overwriting is allowed,
// when Yes to the question lets it through and IsOverwrite tells the
// caller to replace that definition. Then the General, Actions and E-Mail
// pages validate, the first that refuses is shown, and nothing changes.
// Otherwise the result is built from the defaults of a constructed
// definition, each page writing its fields; what no page shows comes from
// the definition opened (the MVS and Tandem scripts, and in the simple
// interface the e-mail settings and every script), as do all six seals.
// Outside the simple interface the page shown is remembered. Cancel stores
// nothing. The wizard changes no list and saves nothing. UI thread only.

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/ui/AlarmEditorContext.h"
#include "console/alarms/ui/CAlarmActionsPage.h"
#include "console/alarms/ui/CAlarmCriteriaPage.h"
#include "console/alarms/ui/CAlarmEmailPage.h"
#include "console/alarms/ui/CAlarmGeneralPage.h"
#include "console/alarms/ui/CAlarmReportPage.h"
#include "console/alarms/ui/CAlarmScriptPage.h"
#include "console/alarms/ui/CDisplaysPage.h"
#include "console/alarms/ui/WizardEditor.h"
#include "console/ui/CBaseWizardDialog.h"

namespace tw::alarms {

class CAlarmCreate final : public ui::CBaseWizardDialog {
    Q_OBJECT

public:
    static constexpr quint32 kGeometryKey = 0x80000009;
    static constexpr const char* kPageKey = "CAlarmCreate::nPage";

    // `titles` and `folders` are those of the existing alarms; `context`
    // must outlive the wizard.
    CAlarmCreate(QWidget* parent, const CAlarmDefinition& alarm, bool isNew, const QStringList& titles,
        const QStringList& folders, bool allowOverwrite, const AlarmEditorContext& context);

    // The definition OK built; before OK, the one given.
    const CAlarmDefinition& GetDefinition() const { return m_edited; }
    // The user agreed to replace the existing definition of the title.
    bool IsOverwrite() const { return m_overwrite; }

    // The index of the Report page (7, or 4 in the simple interface).
    int ReportPage() const { return GetPageCount() - 1; }

    CAlarmGeneralPage& GeneralPage() { return m_general; }
    CAlarmCriteriaPage& CriteriaPage() { return m_criteria; }
    CAlarmActionsPage& ActionsPage() { return m_actions; }
    CAlarmEmailPage& EmailPage() { return m_email; }
    CDisplaysPage& DisplaysPage() { return m_displays; }
    CAlarmScriptPage& ClientScriptPage() { return m_clientScript; }
    CAlarmScriptPage& AgentScriptsPage() { return m_agentScripts; }
    CAlarmReportPage& ReportPageWindow() { return m_report; }

    void accept() override;

protected:
    void OnInitDialog() override;
    bool ValidatePage(int) override { return true; }
    void OnActivatePage(int index) override;
    int GetNextPage() override { return GetNextPageAround(); }
    int GetPrevPage() override { return GetPrevPageAround(); }
    bool CanOK() override;
    bool CanCancel() override { return true; }
    bool CanGoNext() override { return true; }
    bool CanGoPrev() override { return true; }

private:
    // False when the title may not be used (said, or the overwrite refused).
    bool CheckTitle(const QString& title);
    // A constructed definition, every page written into it, then what no
    // page shows taken from the definition opened.
    void Rebuild(CAlarmDefinition& alarm);
    bool SimpleUi() const { return m_context.SimpleUi(); }

    const AlarmEditorContext& m_context;
    CAlarmDefinition m_opened;
    CAlarmDefinition m_edited;
    bool m_new;
    bool m_allowOverwrite;
    bool m_overwrite = false;
    QStringList m_titles;
    CAlarmGeneralPage m_general;
    CAlarmCriteriaPage m_criteria;
    CAlarmActionsPage m_actions;
    CAlarmEmailPage m_email;
    CDisplaysPage m_displays;
    CAlarmScriptPage m_clientScript;
    CAlarmScriptPage m_agentScripts;
    CAlarmReportPage m_report;
};

// The alarm list's editor (registered for the alarms' kind).
using AlarmWizardEditor = WizardEditor<CAlarmCreate, CAlarmDefinition, AlarmEditorContext>;

} // namespace tw::alarms
