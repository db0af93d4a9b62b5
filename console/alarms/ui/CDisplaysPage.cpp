/*
 * Lets the user limit a definition to certain displays by moving titles from one list to another.
 * OnInitDialog fills the Available rows and, through AppendAvailable, the parallel lists
 * m_allModules and m_allTitles, from which RebuildAvailable later refills those rows under the
 * title filter. A radio click leads to OnChoice, and a change of the filter text starts the same
 * timer that OnChoice uses. The Selected rows are the page's record of the choice: saving reads
 * them and not the radio buttons. Handlers that change rows finish with UpdateControls, which
 * derives the button states from row counts and selections.
 */
#include "console/alarms/ui/CDisplaysPage.h"

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/FilterDefinition.h"
#include "console/customdisplay/CusDspList.h"
#include "console/mappings/Mappings.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>

#include <algorithm>

namespace tw::alarms {
namespace displays_page {

// Sorts with QString's own comparison, by character code, so capitals come before small letters:
// "Zeta" stands before "alpha".
QStringList sortedTitles(const definitions::CDefinitionList& list)
{
    QStringList titles;
    list.GetTitles(titles);
    std::sort(titles.begin(), titles.end());
    return titles;
}

QStringList sortedUnique(QStringList titles)
{
    // std::unique drops only equal neighbours, so the sort must come first: B, A, B becomes A, B,
    // B and then A, B.
    std::sort(titles.begin(), titles.end());
    titles.erase(std::unique(titles.begin(), titles.end()), titles.end());
    return titles;
}

} // namespace displays_page

CDisplaysPage::CDisplaysPage(QWidget* parent, customdisplay::CCusDspList& displays, definitions::CMappings& mappings)
    : CBaseJockWizardPage(IDD, parent)
    , m_displays(displays)
    , m_mappings(mappings)
    , m_availableRows(new QStandardItemModel(0, 2, this))
    , m_selectedRows(new QStandardItemModel(0, 1, this))
{
    SetTemplateSize(300, 170);
    m_all = PlaceControl(
        new QRadioButton(QStringLiteral("Can be applied to All displays"), this), IDC_ALL, { 7, 7, 286, 10 });
    m_some = PlaceControl(new QRadioButton(QStringLiteral("Can be applied only to Selected displays"), this), IDC_SOME,
        { 7, 19, 286, 10 });
    m_filterLabel = PlaceControl(
        new QLabel(QStringLiteral("Show display titles which contain:"), this), IDC_FILTER_LABEL, { 7, 36, 140, 8 });
    m_filter = PlaceControl(new QLineEdit(this), IDC_FILTER, { 150, 34, 143, 14 });
    m_filterLabel->setBuddy(m_filter);
    PlaceControl(new QLabel(QStringLiteral("Available / Defined"), this), IDC_AVAILABLE_LABEL, { 7, 53, 128, 8 });
    m_selectedLabel
        = PlaceControl(new QLabel(QStringLiteral("Selected"), this), IDC_SELECTED_LABEL, { 163, 53, 130, 8 });
    // Kept because UpdateControls replaces the label's text while the list is empty and needs this
    // wording to put it back.
    m_selectedText = m_selectedLabel->text();
    m_available = PlaceControl(new ui::CColorListCtrl(this), IDC_AVAILABLE, { 7, 63, 128, 100 });
    m_selected = PlaceControl(new ui::CColorListCtrl(this), IDC_SELECTED, { 163, 63, 130, 100 });
    const auto button = [this](int id, int image, int y) {
        auto* made = PlaceControl(new ui::CMyXTButton(this), id, { 139, y, 20, 14 });
        made->SetupButton(image);
        return made;
    };
    m_add = button(IDC_ADD, ui::IDB_ADD, 73);
    m_addAll = button(IDC_ADD_ALL, ui::IDB_ADD_ALL, 91);
    m_remove = button(IDC_REMOVE, ui::IDB_REMOVE, 109);
    m_removeAll = button(IDC_REMOVE_ALL, ui::IDB_REMOVE_ALL, 127);
    static constexpr ResizeEntry kResize[] = {
        { IDC_AVAILABLE_LABEL, 1, 0, 0, 0 },
        { IDC_SELECTED_LABEL, 1, 0, 1, 0 },
        { IDC_AVAILABLE, 1, 2, 0, 0 },
        { IDC_SELECTED, 1, 2, 1, 0 },
        { IDC_ADD, 0, 0, 1, 1 },
        { IDC_ADD_ALL, 0, 0, 1, 1 },
        { IDC_REMOVE, 0, 0, 1, 1 },
        { IDC_REMOVE_ALL, 0, 0, 1, 1 },
    };
    SetResizeTable(kResize, int(std::size(kResize)));

    m_availableRows->setHorizontalHeaderLabels({ QStringLiteral("Module"), QStringLiteral("Display") });
    m_selectedRows->setHorizontalHeaderLabels({ QStringLiteral("Display") });
    for (ui::CColorListCtrl* list : { m_available, m_selected }) {
        list->SetSourceModel(list == m_available ? m_availableRows : m_selectedRows);
        list->SetFullRowSelect(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Connected after the model is set, because a Qt view gets a new selection model when its
        // model is replaced, and a connection to the former one would no longer fire.
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CDisplaysPage::UpdateControls);
    }
    m_filterTimer.setObjectName(QString::number(kFilterTimer));
    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(kFilterDelayMs);
    connect(&m_filterTimer, &QTimer::timeout, this, &CDisplaysPage::RebuildAvailable);
    // Starting a running timer begins the wait anew, so a burst of typing causes one rebuild:
    // changes at 0, 100 and 200 ms lead to a rebuild at about 450 ms.
    connect(m_filter, &QLineEdit::textChanged, this, [this] { m_filterTimer.start(); });
    // The clicked signal follows the user's clicks but not setChecked, so code that sets a radio
    // button must call OnChoice itself, as Load does.
    connect(m_all, &QRadioButton::clicked, this, &CDisplaysPage::OnChoice);
    connect(m_some, &QRadioButton::clicked, this, &CDisplaysPage::OnChoice);
    connect(m_add, &QPushButton::clicked, this, &CDisplaysPage::OnAdd);
    connect(m_addAll, &QPushButton::clicked, this, &CDisplaysPage::OnAddAll);
    connect(m_remove, &QPushButton::clicked, this, &CDisplaysPage::OnRemove);
    connect(m_removeAll, &QPushButton::clicked, this, &CDisplaysPage::OnRemoveAll);
    connect(m_available, &QAbstractItemView::doubleClicked, this, &CDisplaysPage::OnAdd);
    connect(m_selected, &QAbstractItemView::doubleClicked, this, &CDisplaysPage::OnRemove);
    m_all->setChecked(true);
}

void CDisplaysPage::OnInitDialog()
{
    CBaseJockWizardPage::OnInitDialog();
    QStringList builtIn { QStringLiteral("Ping"), QStringLiteral("Machines"), QStringLiteral("Events"),
        QStringLiteral("Agent Connections") };
    std::sort(builtIn.begin(), builtIn.end());
    for (const QString& title : builtIn)
        AppendAvailable(QString(), title);
    for (const QString& title : displays_page::sortedTitles(m_displays))
        AppendAvailable(QLatin1StringView(kOwnModule), title);
    for (int i = 0; i < m_mappings.GetCount(); ++i) {
        definitions::CMapping& mapping = m_mappings.GetAt(i);
        const QString module = mapping.IsLibraryMapping() ? mapping.GetLibraryName() : mapping.GetUserName();
        for (const QString& title : displays_page::sortedTitles(mapping.GetCustomDisplays()))
            AppendAvailable(module, title);
    }
    m_available->AutoSizeColumns();
    m_selected->AutoSizeColumns();
    UpdateControls();
}

// Keeps the two texts under the same index in m_allModules and m_allTitles as well as adding the
// row. RebuildAvailable pairs them by that index, so both lists must grow together.
void CDisplaysPage::AppendAvailable(const QString& module, const QString& title)
{
    m_availableRows->appendRow({ new QStandardItem(module), new QStandardItem(title) });
    m_allModules.append(module);
    m_allTitles.append(title);
}

void CDisplaysPage::LoadAlarm(const CAlarmDefinition& alarm)
{
    Load(alarm.GetDisplays());
}

void CDisplaysPage::LoadFilter(const CFilterDefinition& filter)
{
    Load(filter.GetDisplays());
}

void CDisplaysPage::SaveAlarm(CAlarmDefinition& alarm) const
{
    alarm.SetDisplays(SelectedTitles());
}

void CDisplaysPage::SaveFilter(CFilterDefinition& filter) const
{
    filter.SetDisplays(SelectedTitles());
}

// The radio button has to be set before OnChoice, which reads it. For an empty list OnChoice
// clears the Selected rows; otherwise it keeps them and starts the timer, so that the filter text
// takes effect after the delay.
void CDisplaysPage::Load(const QStringList& displays)
{
    QStringList sorted = displays;
    std::sort(sorted.begin(), sorted.end());
    SetSelected(sorted);
    (displays.isEmpty() ? m_all : m_some)->setChecked(true);
    OnChoice();
}

QStringList CDisplaysPage::SelectedTitles() const
{
    return m_selected->GetItemsToArray(0);
}

// Replaces the Selected rows in the order given, without sorting or dropping repeats. The buttons
// and the label are not updated here, so the caller must see that UpdateControls follows.
void CDisplaysPage::SetSelected(const QStringList& titles)
{
    m_selectedRows->removeRows(0, m_selectedRows->rowCount());
    for (const QString& title : titles)
        m_selectedRows->appendRow(new QStandardItem(title));
    m_selected->AutoSizeColumns();
}

bool CDisplaysPage::IsSomeDisplays() const
{
    return m_some->isChecked();
}

void CDisplaysPage::OnChoice()
{
    if (IsSomeDisplays()) {
        m_filterTimer.start();
    } else {
        // The selection is discarded at once, and going back to the other choice does not restore
        // it.
        SetSelected({});
    }
    UpdateControls();
}

void CDisplaysPage::RebuildAvailable()
{
    // Cancels a pending run when this is called directly, so the same rebuild does not happen
    // again a moment later.
    m_filterTimer.stop();
    QString filter = m_filter->text().trimmed();
    // Only a lone star is special. In "Pi*" the star is an ordinary character that a title must
    // contain.
    if (filter == u'*')
        filter.clear();
    filter = filter.toLower();
    m_available->setUpdatesEnabled(false);
    m_availableRows->removeRows(0, m_availableRows->rowCount());
    for (qsizetype i = 0; i < m_allTitles.size(); ++i) {
        // The filter is ignored while all displays are chosen, which happens when the user
        // switches the choice with the timer still running. The text " PIN " has become "pin" here
        // and keeps "Ping" but not "Events". The module name is not searched.
        if (!IsSomeDisplays() || filter.isEmpty() || m_allTitles[i].toLower().contains(filter))
            m_availableRows->appendRow({ new QStandardItem(m_allModules[i]), new QStandardItem(m_allTitles[i]) });
    }
    m_available->setUpdatesEnabled(true);
    m_available->AutoSizeColumns();
    UpdateControls();
}

void CDisplaysPage::OnAdd()
{
    const QStringList chosen = m_available->GetSelectedTexts(1);
    if (!IsSomeDisplays() || chosen.isEmpty())
        return;
    // Titles are compared without their module, so a title chosen from two modules is kept once.
    // The whole list is sorted again, including rows that OnAddAll had put at the end.
    SetSelected(displays_page::sortedUnique(SelectedTitles() + chosen));
    UpdateControls();
}

void CDisplaysPage::OnAddAll()
{
    if (!IsSomeDisplays())
        return;
    // The displays already chosen stay, those the filter hides too; the shown
    // rows not yet chosen follow in their order.
    const QStringList chosen = SelectedTitles();
    // Unlike OnAdd, this does not sort: with Ping selected and Events and Ping shown, the result
    // is Ping, Events.
    QStringList titles = chosen;
    for (const QString& shown : m_available->GetItemsToArray(1))
        if (!chosen.contains(shown))
            titles.append(shown);
    SetSelected(titles);
    UpdateControls();
}

void CDisplaysPage::OnRemove()
{
    if (!IsSomeDisplays())
        return;
    // Removing the last row leaves an empty list, which is saved as no restriction even though the
    // second radio button stays checked.
    m_selected->DeleteSelectedItems();
    m_selected->AutoSizeColumns();
    UpdateControls();
}

void CDisplaysPage::OnRemoveAll()
{
    SetSelected({});
    UpdateControls();
}

void CDisplaysPage::UpdateControls()
{
    const bool some = IsSomeDisplays();
    for (QWidget* control : { static_cast<QWidget*>(m_filterLabel), static_cast<QWidget*>(m_filter),
             static_cast<QWidget*>(m_available), static_cast<QWidget*>(m_selected) })
        control->setEnabled(some);
    m_add->setEnabled(some && ui::ListHasSelection(*m_available));
    // Counts the rows now shown, so a filter that matches no title disables the button.
    m_addAll->setEnabled(some && m_availableRows->rowCount() > 0);
    m_remove->setEnabled(some && ui::ListHasSelection(*m_selected));
    m_removeAll->setEnabled(some && m_selectedRows->rowCount() > 0);
    // The wording follows the row count and not the radio buttons, since an empty list means all
    // displays whichever of them is checked.
    m_selectedLabel->setText(m_selectedRows->rowCount() > 0 ? m_selectedText : QStringLiteral("All Displays Enabled"));
}

} // namespace tw::alarms
