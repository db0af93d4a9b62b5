/*
 * Runs the wizard pages between two copies of an alarm definition, the one it was opened with and
 * the one OK produces. OnInitDialog loads the pages, which then hold the user's input until
 * Rebuild collects it into a definition reset to its defaults. Rebuild serves both the Report
 * page, which describes a throwaway preview, and accept, which fills the edited copy once the
 * title and the pages have passed. The opened copy stays unchanged and supplies what the pages in
 * use do not cover.
 */
#include "console/alarms/ui/CAlarmCreate.h"

#include "console/base/SettingsStore.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/ui/WizardRequests.h"

namespace tw::alarms {

CAlarmCreate::CAlarmCreate(QWidget* parent, const CAlarmDefinition& alarm, bool isNew, const QStringList& titles,
    const QStringList& folders, bool allowOverwrite, const AlarmEditorContext& context)
    : CBaseWizardDialog(parent, context.Boxes(), context.editors.geometry, nullptr)
    , m_context(context)
    , m_opened(alarm)
    , m_edited(alarm)
    , m_new(isNew)
    , m_allowOverwrite(allowOverwrite)
    , m_titles(titles)
    , m_general(this, context)
    , m_criteria(this, context)
    , m_actions(this, context)
    , m_email(this, context)
    , m_displays(this, context.editors.customDisplays, context.editors.mappings)
    , m_clientScript(this, context)
    , m_agentScripts(this, context)
    , m_report(this)
{
    // Both script pages are one class with one template id; the mode set here and the kind passed
    // on load and save tell them apart.
    m_clientScript.SetClientMode();
    m_agentScripts.SetAgentMode();
    AddPage(&m_general, CAlarmGeneralPage::IDD, QStringLiteral("General"), QStringLiteral("Title and description."));
    AddPage(
        &m_criteria, CAlarmCriteriaPage::IDD, QStringLiteral("Criteria"), QStringLiteral("Define the alarm criteria."));
    AddPage(&m_actions, CAlarmActionsPage::IDD, QStringLiteral("Actions"),
        QStringLiteral("What happens when a problem is detected."));
    if (!SimpleUi())
        AddPage(&m_email, CAlarmEmailPage::IDD, QStringLiteral("E-Mail"),
            QStringLiteral("E-Mail address, times and message text. Separate addresses with a ;."));
    AddPage(&m_displays, CDisplaysPage::IDD, QStringLiteral("Displays"),
        QStringLiteral("Displays to which this alarm can be applied, empty list = All."));
    if (!SimpleUi()) {
        AddPage(&m_clientScript, CAlarmScriptPage::IDD, QStringLiteral("Client\nScript"),
            QStringLiteral("Optional client script (see Actions)."));
        AddPage(&m_agentScripts, CAlarmScriptPage::IDD, QStringLiteral("Agent\nScripts"),
            QStringLiteral("Optional agent scripts (see Actions)."));
    }
    // Added last in both interfaces, because ReportPage() takes the last index for this page.
    AddPage(&m_report, CAlarmReportPage::IDD, QStringLiteral("Report"),
        QStringLiteral("A HTML report which describes this alarm definition."));
    // The simple interface's wizard shows the e-mail and script pages nowhere.
    if (SimpleUi()) {
        // They are children of the dialog in either interface, and Qt shows children along with
        // their parent unless they are hidden explicitly.
        for (QWidget* unused : std::initializer_list<QWidget*> { &m_email, &m_clientScript, &m_agentScripts })
            unused->hide();
    }
    m_general.SetFolders(folders);
    SetCaption(isNew ? QStringLiteral("New Alarm") : QStringLiteral("Modify Alarm"));
    SetGeometryKey(kGeometryKey);
    ShowOK(true);
    EnableOK(false);
}

void CAlarmCreate::OnInitDialog()
{
    CBaseWizardDialog::OnInitDialog();
    m_actions.LoadDefinition(m_edited);
    m_displays.LoadAlarm(m_edited);
    m_criteria.LoadDefinition(m_edited);
    m_general.LoadDefinition(m_edited);
    // In the simple interface these pages stay unloaded, so Rebuild must not save from them and
    // accept must not validate them.
    if (!SimpleUi()) {
        m_email.LoadDefinition(m_edited);
        m_clientScript.LoadDefinition(m_edited, CAlarmScriptPage::kClient);
        m_agentScripts.LoadDefinition(m_edited, CAlarmScriptPage::kAgent);
    }
    ui::PostSensitivityUpdate(&m_general);
    SettingsStore* settings = m_context.editors.settings;
    const int stored = settings != nullptr ? settings->GetInt(QString::fromLatin1(kPageKey), 0) : 0;
    // The casts fold both range checks into one: a stored -1 turns into a huge unsigned value and
    // opens page 0, and so does a stored 6 in the simple interface, which has five pages.
    SetActivePage(unsigned(stored) < unsigned(GetPageCount()) ? stored : 0);
    ui::PostSensitivityUpdate(&m_general);
}

void CAlarmCreate::OnActivatePage(int index)
{
    if (index != ReportPage())
        return;
    CAlarmDefinition preview;
    // Built into a local, so a look at the report followed by Cancel leaves m_edited as it was
    // given.
    Rebuild(preview);
    preview.SetClock(m_context.clock);
    QStringList lines;
    preview.BuildHtmlDescription(lines);
    m_report.ShowLines(lines);
}

bool CAlarmCreate::CanOK()
{
    QString title = m_general.GetTitleText();
    // Stripping the end of a copy is enough to detect a blank title: three spaces end up empty,
    // while " a" stays as it is.
    while (!title.isEmpty() && title.back().isSpace())
        title.chop(1);
    return !title.isEmpty();
}

bool CAlarmCreate::CheckTitle(const QString& title)
{
    // The alarm's own title is among the existing ones, so keeping it has to pass before the
    // search below would find it in use.
    if (!m_new && title == m_opened.GetTitle())
        return true;
    for (const QString& existing : std::as_const(m_titles)) {
        if (existing != title)
            continue;
        if (!m_allowOverwrite) {
            SetActivePage(0);
            m_context.Boxes().showError(
                QStringLiteral("Error"), QStringLiteral("This title is already in use - enter a unqiue title."));
            return false;
        }
        if (m_context.Boxes().ask(QStringLiteral("Title in Use"),
                QStringLiteral("This title is already in use - overwrite the existing alarm definition?"), {})
            != BoxAnswer::Yes)
            return false;
        m_overwrite = true;
    }
    return true;
}

// Resets first because accept passes m_edited, which still holds the loaded values. A field that
// neither a page nor the code below writes ends at its default, so a new field needs a writer in
// one of these places to survive OK.
void CAlarmCreate::Rebuild(CAlarmDefinition& alarm)
{
    alarm.Reset();
    m_actions.SaveDefinition(alarm);
    m_displays.SaveAlarm(alarm);
    m_criteria.SaveDefinition(alarm);
    m_general.SaveDefinition(alarm);
    for (const AgentPlatform hidden : { kMVS, kTandem })
        alarm.SetAgentScript(hidden, m_opened.GetAgentScript(hidden));
    if (SimpleUi()) {
        alarm.SetMailSubject(m_opened.GetMailSubject());
        alarm.SetMailText(m_opened.GetMailText());
        alarm.SetMailAllMatching(m_opened.GetMailAllMatching());
        alarm.GetMailRules() = m_opened.GetMailRules();
        alarm.SetClientScript(m_opened.GetClientScript());
        for (const AgentPlatform shown : { kAS400, kWindows, kUNIX, kVMS })
            alarm.SetAgentScript(shown, m_opened.GetAgentScript(shown));
    } else {
        m_email.SaveDefinition(alarm);
        m_clientScript.SaveDefinition(alarm, CAlarmScriptPage::kClient);
        m_agentScripts.SaveDefinition(alarm, CAlarmScriptPage::kAgent);
    }
    for (int platform = 0; platform < kPlatformCount; ++platform)
        alarm.SetScriptSeal(AgentPlatform(platform), m_opened.GetScriptSeal(AgentPlatform(platform)));
}

void CAlarmCreate::accept()
{
    if (!CanOK())
        return;
    // A Yes from an earlier attempt must not linger: a page may have refused after it, and the
    // title may have been changed since to a free one.
    m_overwrite = false;
    if (!CheckTitle(m_general.GetTitleText()))
        return;
    QList<ui::WizardPage*> checked { &m_general, &m_actions };
    if (!SimpleUi())
        checked.append(&m_email);
    for (ui::WizardPage* page : checked) {
        if (!page->Validate()) {
            SetActivePageByWnd(dynamic_cast<QWidget*>(page));
            return;
        }
    }
    // The first write to m_edited comes after the title and page checks, so a refusal leaves it
    // untouched.
    Rebuild(m_edited);
    // Page indices differ between the interfaces (4 is Displays here but Report in the simple
    // one), so just the full wizard writes the key.
    if (!SimpleUi() && m_context.editors.settings != nullptr)
        m_context.editors.settings->SetInt(QString::fromLatin1(kPageKey), GetActivePage());
    CBaseWizardDialog::accept();
}

} // namespace tw::alarms
