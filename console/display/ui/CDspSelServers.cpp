/*
 * Lets the user pick agents and groups by moving them from a list of available entries to a list
 * of selected ones, with buttons, double clicks, the clipboard or drops. Init builds the widgets
 * and reads the settings; OnInitDialog then loads the candidates and fills both lists. The right
 * model holds the selection while the dialog is open, and the left list is derived from the
 * candidates, that selection and the filter. A change therefore goes to the right model first and
 * RefillAvailable follows it. The result and the settings are written when the dialog is accepted.
 */
#include "console/display/ui/CDspSelServers.h"

#include "console/agents/AgentDefinitions.h"
#include "console/core/TitleKey.h"
#include "console/display/SelEntriesModel.h"
#include "console/settings/CSettingsStore.h"
#include "console/tools/DroppedLines.h"
#include "console/tools/ui/DropLinesTarget.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::display {

namespace cdsp_sel_servers {

// The filter waits this long after the last edit before the list is refilled; kTypeAheadMs is the
// pause after which typed letters start a new search.
constexpr int kFilterDelayMs = 250;
constexpr int kTypeAheadMs = 500;

// Prepares a single-shot timer without starting it; the id is kept as the object name.
void setTimer(QTimer& timer, int id, int ms)
{
    timer.setObjectName(QString::number(id));
    timer.setSingleShot(true);
    timer.setInterval(ms);
}

} // namespace cdsp_sel_servers

using namespace cdsp_sel_servers;

CDspSelServers::CDspSelServers(QWidget* parent, const connections::CAgentDefinitions& agents,
    settings::CSettingsStore& settings, std::int32_t kind, const QString& title, const QStringList& names,
    bool keepGroups)
    : CBaseJockDialog(IDD, parent, &settings)
    , m_agents(agents)
    , m_settings(settings)
{
    // The title is reduced to a number that, with the kind, picks the settings keys. The
    // constructor without a title passes 0 instead.
    Init(kind, ui::TitleKey(title), names);
    m_bKeepGroups = keepGroups;
}

CDspSelServers::CDspSelServers(QWidget* parent, const connections::CAgentDefinitions& agents,
    settings::CSettingsStore& settings, std::int32_t kind, const QStringList& names)
    : CBaseJockDialog(IDD, parent, &settings)
    , m_agents(agents)
    , m_settings(settings)
{
    Init(kind, 0, names);
}

CDspSelServers::~CDspSelServers()
{
    // The models show this dialog's images: the lists let go of them first.
    m_left->SetSourceModel(nullptr);
    // Members such as m_images are destroyed before the base class deletes the child lists and
    // models, so waiting for that deletion would be too late.
    m_right->SetSourceModel(nullptr);
}

void CDspSelServers::Init(std::int32_t kind, std::uint32_t checksum, const QStringList& names)
{
    m_keys = SelServersKeysOf(kind, checksum);
    m_bOfferPingable = kind == 5;
    m_nKind = kind;
    m_bSaveDefault = m_settings.GetBool(m_keys.defaultServers, true);
    // A stored column outside 0 and 1 is pulled into range: 7 becomes 1 and -2 becomes 0.
    m_nLhsSortColumn = std::clamp(m_settings.GetInt(QString::fromLatin1(kLhsSortColumnKey), 0), 0, 1);
    m_nRhsSortColumn = std::clamp(m_settings.GetInt(QString::fromLatin1(kRhsSortColumnKey), 0), 0, 1);
    m_arrSelected = names;
    setWindowTitle(QStringLiteral("Agents"));

    // Each icon is added twice, so the bitmap at position i answers to image indexes 2i and 2i +
    // 1; position 1, for instance, fills indexes 2 and 3. Image numbers in the entries must follow
    // this layout.
    for (const int bitmap : kSelServersBitmaps) {
        const QIcon icon(ui::LoadMaskedBitmapResource(bitmap));
        m_images << icon << icon;
    }
    const auto tip = [this](const SelEntry& entry) { return tipOf(entry); };
    const QString leftHeading = QStringLiteral("Agent / Group");
    const QString rightHeading = QStringLiteral("Selected");
    m_leftModel = new SelEntriesModel(leftHeading, m_images, tip, this);
    m_rightModel = new SelEntriesModel(rightHeading, m_images, tip, this);

    m_filterLabel = new QLabel(QStringLiteral("&Select:"), this);
    SetControlId(m_filterLabel, IDC_FILTER_LABEL);
    m_filter = new QLineEdit(this);
    SetControlId(m_filter, IDC_FILTER);
    m_filterLabel->setBuddy(m_filter);
    m_left = new ui::CColorListCtrl(this);
    SetControlId(m_left, IDC_AVAILABLE);
    m_right = new ui::CColorListCtrl(this);
    SetControlId(m_right, IDC_SELECTED);
    // Each list is named as its name column's heading reads.
    m_left->setAccessibleName(leftHeading);
    m_right->setAccessibleName(rightHeading);
    const auto button = [this](const QString& text, int id) {
        auto* made = new ui::CMyXTButton(text, this);
        SetControlId(made, id);
        return made;
    };
    m_add = button(QString(), IDC_ADD);
    m_addAll = button(QString(), IDC_ADD_ALL);
    m_remove = button(QString(), IDC_REMOVE);
    m_removeAll = button(QString(), IDC_REMOVE_ALL);
    m_showFilter = button(QString(), IDC_SHOW_FILTER);
    m_showFilter->setCheckable(true);
    m_saveDefault = new QCheckBox(QStringLiteral("&Save as the default for this display"), this);
    SetControlId(m_saveDefault, IDC_SAVE_DEFAULT);
    m_define = button(QStringLiteral("&Define"), IDC_DEFINE);
    m_ok = button(QStringLiteral("OK"), IDOK);
    m_ok->setDefault(true);
    m_cancel = button(QStringLiteral("Cancel"), IDCANCEL);
    auto* separator = new QFrame(this);
    SetControlId(separator, IDC_SEPARATOR);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    // The lists share the width and take the height; the arrow buttons keep
    // to the middle, the bottom row to the bottom.
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_filterLabel, 0, 0, 1, 3);
    grid->addWidget(m_filter, 1, 0, 1, 3);
    grid->addWidget(m_left, 2, 0);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    for (ui::CMyXTButton* arrow : { m_add, m_addAll, m_remove, m_removeAll, m_showFilter })
        arrows->addWidget(arrow);
    arrows->addStretch(1);
    grid->addLayout(arrows, 2, 1);
    grid->addWidget(m_right, 2, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    grid->addWidget(separator, 3, 0, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_saveDefault);
    bottom->addWidget(m_define);
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    grid->addLayout(bottom, 4, 0, 1, 3);
    resize(560, 400);
    // The arrow buttons stand between the lists: Tab reaches them after the
    // list of agents and before the selection.
    setTabOrder(m_showFilter, m_right);

    for (ui::CColorListCtrl* list : { m_left, m_right }) {
        list->SetSourceModel(list == m_left ? static_cast<QAbstractItemModel*>(m_leftModel) : m_rightModel);
        list->SetFullRowSelect(true);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setRootIsDecorated(false);
        // The dialog keeps each list's order itself: a heading sorts it.
        disconnect(list->header(), &QHeaderView::sectionClicked, list, nullptr);
        connect(
            list->header(), &QHeaderView::sectionClicked, this, [this, list](int column) { SortList(*list, column); });
        // Key presses in either list pass through eventFilter first, which turns printable
        // characters into a type-ahead search.
        list->installEventFilter(this);
        // This has to come after SetSourceModel: giving a view a model installs a new selection
        // model, and a connection made earlier could stay with the old one.
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CDspSelServers::UpdateButtons);
    }
    // Entries can be dragged out as a copy, which leaves the selection as it is. Drops are not
    // taken by the list itself but by the drop target registered for the whole dialog below.
    m_right->setDragEnabled(true);
    m_right->setDragDropMode(QAbstractItemView::DragOnly);
    m_right->setDefaultDropAction(Qt::CopyAction);
    m_right->setContextMenuPolicy(Qt::CustomContextMenu);

    m_selectionMenu = new QMenu(QStringLiteral("Selection"), this);
    QAction* copy = m_selectionMenu->addAction(QStringLiteral("&Copy"), this, &CDspSelServers::Copy);
    copy->setObjectName(QString::number(ID_EDIT_COPY));
    QAction* paste = m_selectionMenu->addAction(QStringLiteral("&Paste"), this, &CDspSelServers::Paste);
    paste->setObjectName(QString::number(ID_EDIT_PASTE));
    // Both actions are judged afresh each time the menu opens, since the selection and the
    // clipboard can change between two openings.
    connect(m_selectionMenu, &QMenu::aboutToShow, this, [this, copy, paste] {
        copy->setEnabled(!m_rightModel->Entries().isEmpty());
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        paste->setEnabled(data != nullptr && data->hasText());
    });
    connect(m_right, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_selectionMenu->popup(m_right->viewport()->mapToGlobal(at)); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this, this, &CDspSelServers::Copy);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_V), this, this, &CDspSelServers::Paste);

    connect(m_add, &QPushButton::clicked, this, &CDspSelServers::AddSelected);
    connect(m_addAll, &QPushButton::clicked, this, &CDspSelServers::AddAll);
    connect(m_remove, &QPushButton::clicked, this, &CDspSelServers::RemoveSelected);
    connect(m_removeAll, &QPushButton::clicked, this, &CDspSelServers::RemoveAll);
    connect(m_showFilter, &QPushButton::clicked, this, &CDspSelServers::ToggleFilter);
    connect(m_ok, &QPushButton::clicked, this, &CDspSelServers::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CDspSelServers::reject);
    connect(m_left, &QAbstractItemView::doubleClicked, this, &CDspSelServers::AddSelected);
    connect(m_right, &QAbstractItemView::doubleClicked, this, &CDspSelServers::RemoveSelected);

    setTimer(m_filterTimer, kFilterTimer, kFilterDelayMs);
    setTimer(m_leftTypeAheadTimer, kLeftTypeAheadTimer, kTypeAheadMs);
    setTimer(m_rightTypeAheadTimer, kRightTypeAheadTimer, kTypeAheadMs);
    // Starting a running timer restarts it, so quick typing leads to one refill, 250 ms after the
    // last change.
    connect(m_filter, &QLineEdit::textChanged, this, [this] { m_filterTimer.start(); });
    connect(&m_filterTimer, &QTimer::timeout, this, &CDspSelServers::RefillAvailable);
    connect(&m_leftTypeAheadTimer, &QTimer::timeout, this, [this] { m_strTypeAheadLeft.clear(); });
    connect(&m_rightTypeAheadTimer, &QTimer::timeout, this, [this] { m_strTypeAheadRight.clear(); });

    m_dropTarget = new tools::CDropLinesTarget(this);
    m_dropTarget->Register(this);
    // Dropped lines arrive as a registered message, which hands them to OnDropLines.
    m_messages.On<tools::CDroppedLines>(shell::RegisteredMessage::DropLines, &CDspSelServers::OnDropLines);
}

void CDspSelServers::OnInitDialog()
{
    CBaseJockDialog::OnInitDialog();
    // The candidates are loaded once; later refills work from this list, so it must be ready
    // before the first RefillAvailable below.
    m_candidates = LoadCandidates(m_agents, m_bOfferPingable);
    m_add->SetupButton(ui::IDB_ADD);
    m_addAll->SetupButton(ui::IDB_ADD_ALL);
    m_remove->SetupButton(ui::IDB_REMOVE);
    m_removeAll->SetupButton(ui::IDB_REMOVE_ALL);
    m_showFilter->SetupButton(ui::IDB_FILTER);
    m_ok->SetupButton(ui::IDB_BUTTON_OK);
    m_cancel->SetupButton(ui::IDB_BUTTON_CANCEL);
    m_define->SetupButton(ui::IDB_CUSTOMIZE);
    // The hidden state of m_filter is itself the filter's on/off flag, read by RefillAvailable,
    // ToggleFilter and accept. Hiding it here makes the first refill an unfiltered one.
    m_filter->hide();
    m_filterLabel->hide();
    m_saveDefault->setChecked(m_bSaveDefault);
    m_saveDefault->setEnabled(m_nKind != -1);
    // The agent definitions dialog is not part of this build.
    m_define->setEnabled(false);

    // Groups are gathered first and agents second, and a name known as neither is dropped: with
    // group G and agent a1, the names a1, x, G give G, a1. A name that is both counts as the
    // group. SortList puts the entries in their final order below.
    QList<SelEntry> chosen;
    for (const QString& name : std::as_const(m_arrSelected))
        if (m_agents.FindGroup(name) != nullptr)
            chosen.append({ name, kGroupImage, true });
    for (const QString& name : std::as_const(m_arrSelected))
        if (m_agents.FindGroup(name) == nullptr && m_agents.Find(name) != nullptr)
            chosen.append({ name, SelServersImage(m_agents, name), false });
    // The selection must be in place before RefillAvailable, which passes the selected names on
    // when it works out the left list.
    m_rightModel->SetEntries(chosen);
    RefillAvailable();
    SortList(*m_left, m_nLhsSortColumn);
    SortList(*m_right, m_nRhsSortColumn);

    // The three tip arrays run in parallel: one index gives the name, the text and the kind, 0 for
    // an agent and 1 for a group. Append to all three together, or tipOf pairs names with the
    // wrong texts.
    for (int i = 0; i < m_agents.GetAgentCount(); ++i) {
        const connections::CAgentDefinition& agent = m_agents.GetAgentAt(i);
        m_arrTipNames << agent.GetTitle();
        m_arrTipTexts << QStringLiteral("Agent = %1\nAddress = %2:%3\nDescription = %4")
                             .arg(agent.GetTitle(), agent.GetAddress(), agent.GetPort(), agent.GetDescription());
        m_arrTipKinds << 0;
    }
    for (int i = 0; i < m_agents.GetGroupCount(); ++i) {
        const connections::CAgentGroup& group = m_agents.GetGroupAt(i);
        m_arrTipNames << group.GetName();
        m_arrTipTexts << QStringLiteral("Group = %1\nAgents = %2")
                             .arg(group.GetName(), group.GetMembers().join(QStringLiteral(", ")));
        m_arrTipKinds << 1;
    }
    UpdateButtons();
    m_filter->setText(m_settings.GetString(m_keys.filterText, QString()));
    // Setting the text may have started the filter timer. Its refill isn't needed: with the filter
    // off the list is already right, and with it on ToggleFilter refills at once.
    m_filterTimer.stop();
    if (m_settings.GetBool(m_keys.filterOn, false))
        ToggleFilter();
}

QString CDspSelServers::tipOf(const SelEntry& entry) const
{
    // The kind is compared as well as the name, so an agent and a group of the same name keep
    // separate tips. An entry without a match gets an empty tip.
    for (qsizetype i = 0; i < m_arrTipNames.size(); ++i)
        if (m_arrTipNames[i] == entry.name && m_arrTipKinds[i] == (entry.group ? 1 : 0))
            return m_arrTipTexts[i];
    return {};
}

QStringList CDspSelServers::AvailableNames() const
{
    QStringList names;
    for (const SelEntry& entry : m_leftModel->Entries())
        names << entry.name;
    return names;
}

QStringList CDspSelServers::SelectedNames() const
{
    QStringList names;
    for (const SelEntry& entry : m_rightModel->Entries())
        names << entry.name;
    return names;
}

// Gives the selected rows as rows of the source model, in ascending order. The selection model
// promises no order, and typeAhead relies on the first one being the topmost.
QList<int> CDspSelServers::selectedRows(const ui::CColorListCtrl& list) const
{
    QList<int> rows;
    for (const QModelIndex& index : list.selectionModel()->selectedRows())
        rows << list.SourceRow(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<SelEntry> CDspSelServers::selectedEntries(const ui::CColorListCtrl& list, const SelEntriesModel& model) const
{
    QList<SelEntry> entries;
    for (const int row : selectedRows(list))
        if (row >= 0 && row < model.Entries().size())
            entries << model.Entries()[row];
    return entries;
}

void CDspSelServers::RefillAvailable()
{
    // Remembers the row at the bottom edge so the list can be scrolled back near it. It is -1 when
    // the entries end above that edge, and then no scrolling is done.
    const int lastVisible = m_left->indexAt(m_left->viewport()->rect().bottomLeft()).row();
    // No value means that the filter is off, which is kept apart from a visible filter with empty
    // text.
    const std::optional<QString> filter = m_filter->isHidden() ? std::nullopt : std::optional(m_filter->text());
    QList<SelEntry> entries = AvailableEntries(m_candidates, m_agents, SelectedNames(), filter);
    SortSelEntries(entries, m_nLhsSortColumn);
    // Painting is held back until the new entries are in and scrolled, so the steps between don't
    // flicker.
    m_left->setUpdatesEnabled(false);
    m_left->clearSelection();
    m_leftModel->SetEntries(entries);
    m_left->AutoSizeColumns();
    // The remembered row is capped at the last entry: row 30 with 20 entries left becomes row 19.
    if (!entries.isEmpty() && lastVisible >= 0)
        m_left->scrollTo(m_leftModel->index(std::min(int(entries.size()) - 1, lastVisible), 0));
    m_left->setUpdatesEnabled(true);
    // Clearing the selection may already have run this through the selection signal, but with the
    // old entries; this call sees the new ones.
    UpdateButtons();
}

void CDspSelServers::UpdateButtons()
{
    m_remove->setEnabled(!selectedRows(*m_right).isEmpty());
    m_removeAll->setEnabled(!m_rightModel->Entries().isEmpty());
    m_add->setEnabled(!selectedRows(*m_left).isEmpty());
    m_addAll->setEnabled(!m_leftModel->Entries().isEmpty());
}

// Sorts one list by a column and records that column, which later refills and additions use and
// accept stores.
void CDspSelServers::SortList(ui::CColorListCtrl& list, int column)
{
    SelEntriesModel& model = &list == m_left ? *m_leftModel : *m_rightModel;
    (&list == m_left ? m_nLhsSortColumn : m_nRhsSortColumn) = column;
    QList<SelEntry> entries = model.Entries();
    // The selection is remembered as entries, not rows, because sorting moves them: if b is
    // selected in b, a and the sort gives a, b, row 1 must be selected afterwards.
    const QList<SelEntry> selected = selectedEntries(list, model);
    SortSelEntries(entries, column);
    list.clearSelection();
    model.SetEntries(entries);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (selected.contains(entries[i]))
            list.SelectItem(int(i), true);
    list.AutoSizeColumns();
}

void CDspSelServers::setSelected(QList<SelEntry> entries)
{
    m_right->clearSelection();
    m_rightModel->SetEntries(entries);
    m_right->AutoSizeColumns();
}

// Shared end of every addition: the chosen entries are merged into a copy of the selection, which
// is sorted and put back whole. AddSelEntries is told whether groups are to be kept as groups.
void CDspSelServers::addEntries(const QList<SelEntry>& chosen, bool keepGroups)
{
    QList<SelEntry> selection = m_rightModel->Entries();
    AddSelEntries(selection, chosen, m_agents, keepGroups, m_bOfferPingable);
    SortSelEntries(selection, m_nRhsSortColumn);
    setSelected(selection);
    // Comes after setSelected because it reads the selected names from the right model; run
    // earlier, it would work from the old selection.
    RefillAvailable();
    UpdateButtons();
}

void CDspSelServers::AddSelected()
{
    addEntries(selectedEntries(*m_left, *m_leftModel), m_bKeepGroups);
}

void CDspSelServers::AddAll()
{
    // Passes false for keepGroups whatever m_bKeepGroups says, unlike AddSelected.
    addEntries(m_leftModel->Entries(), false);
}

void CDspSelServers::RemoveSelected()
{
    // The rows are taken before setSelected clears the selection they come from.
    const QList<int> rows = selectedRows(*m_right);
    QList<SelEntry> kept;
    for (qsizetype i = 0; i < m_rightModel->Entries().size(); ++i)
        if (!rows.contains(int(i)))
            kept << m_rightModel->Entries()[i];
    // By name, equal names keeping their order; the sort column stays.
    std::stable_sort(
        kept.begin(), kept.end(), [](const SelEntry& a, const SelEntry& b) { return a.name.compare(b.name) < 0; });
    // The name order is case-sensitive, so Zeta comes before alpha. It lasts until the next
    // addition or a click on a heading sorts the list by column again.
    setSelected(kept);
    RefillAvailable();
    UpdateButtons();
}

void CDspSelServers::RemoveAll()
{
    setSelected({});
    RefillAvailable();
    UpdateButtons();
}

void CDspSelServers::ToggleFilter()
{
    // isHidden reports the explicit hide even while the dialog itself isn't on screen yet, which
    // matters when OnInitDialog calls this to restore a filter. isVisible would be false there in
    // both cases.
    const bool show = m_filter->isHidden();
    m_showFilter->setChecked(show);
    m_filter->setVisible(show);
    m_filterLabel->setVisible(show);
    if (show)
        m_filter->setFocus();
    // Refills at once instead of waiting for the timer. Hiding the filter lifts it but keeps its
    // text for the next time it is shown.
    RefillAvailable();
}

// Replaces the left list's selection with the entries whose names match exactly. Just the entries
// listed at that moment can match, so a name held back by the filter is passed over.
void CDspSelServers::selectAvailable(const QStringList& names)
{
    m_left->clearSelection();
    for (qsizetype i = 0; i < m_leftModel->Entries().size(); ++i)
        if (names.contains(m_leftModel->Entries()[i].name))
            m_left->SelectItem(int(i), true);
}

// Looks in both lists, so a line naming an entry that is already selected counts too. Paste and
// OnDropLines ask this before they remove anything.
bool CDspSelServers::namesAnyEntry(const QStringList& lines) const
{
    const auto names = [&lines](const SelEntriesModel& model) {
        return std::any_of(model.Entries().begin(), model.Entries().end(),
            [&lines](const SelEntry& entry) { return lines.contains(entry.name); });
    };
    return names(*m_leftModel) || names(*m_rightModel);
}

void CDspSelServers::Copy()
{
    // Leaves the clipboard's content alone when there is nothing to copy.
    if (m_rightModel->Entries().isEmpty())
        return;
    QStringList names;
    for (const SelEntry& entry : selectedEntries(*m_right, *m_rightModel))
        names << entry.name;
    // With no row selected, the whole list is copied.
    QGuiApplication::clipboard()->setText(SelEntriesModel::SelectionText(names.isEmpty() ? SelectedNames() : names));
}

void CDspSelServers::Paste()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // Text from other programs ends its lines with a lone "\n", and text
    // that names no entry (an address, a sentence) would only remove the
    // selected entries.
    const QStringList lines = tools::CDropLinesTarget::TextLines(text);
    if (!namesAnyEntry(lines))
        return;
    // Pasting replaces the selected entries. They are removed first because RemoveSelected refills
    // the left list, and selectAvailable must search the refilled one. With nothing selected, the
    // paste simply adds.
    if (!selectedRows(*m_right).isEmpty())
        RemoveSelected();
    selectAvailable(lines);
    AddSelected();
}

void CDspSelServers::OnDropLines(std::unique_ptr<tools::CDroppedLines> dropped)
{
    // A drop that names no entry of either list (a folder, a picture, an
    // unreadable file, other text) would only empty the selection.
    if (!namesAnyEntry(dropped->GetLines()))
        return;
    // A copy adds to the selection, while any other drop effect replaces it. RemoveAll also
    // refills the left list before the names are looked up in it.
    if (dropped->GetDropEffect() != tools::CDroppedLines::kCopy)
        RemoveAll();
    selectAvailable(dropped->GetLines());
    AddSelected();
}

void CDspSelServers::typeAhead(ui::CColorListCtrl& list, const QString& key)
{
    const bool left = &list == m_left;
    QString& typed = left ? m_strTypeAheadLeft : m_strTypeAheadRight;
    const bool firstKey = typed.isEmpty();
    // Letters are gathered in lower case, so Shift makes no difference to the text searched for.
    typed += key.toLower();
    (left ? m_leftTypeAheadTimer : m_rightTypeAheadTimer).start();
    const SelEntriesModel& model = left ? *m_leftModel : *m_rightModel;
    const QList<int> rows = selectedRows(list);
    // The first key looks from the entry after the selected one; the keys
    // typed after it go on from the selected entry itself, so an entry
    // found stays selected while it still begins with what was typed.
    const int start = rows.isEmpty() ? 0 : rows.first() + (firstKey ? 1 : 0);
    // With row 3 selected, a first key a searches from row 4; a following b within 500 ms searches
    // for ab from row 3.
    const int found = TypeAheadMatch(model.Entries(), typed, start);
    if (found < 0)
        return;
    // The match becomes the sole selected row, and so the starting point for the next key. Without
    // a match the selection stays, though the typed letter is kept until the timer clears it.
    list.clearSelection();
    list.SelectItem(found, true);
    list.setCurrentIndex(list.model()->index(found, 0));
    list.scrollTo(list.model()->index(found, 0));
}

bool CDspSelServers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_left || watched == m_right)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // One character, which beyond U+FFFF is a surrogate pair.
        const QString text = key->text();
        const QList<uint> characters = text.toUcs4();
        // Shift is the one modifier let through, so shortcuts such as Ctrl+C keep working. Spaces
        // and control characters go on to the list as usual.
        if (characters.size() == 1 && QChar::isPrint(characters.front()) && !QChar::isSpace(characters.front())
            && (key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
            typeAhead(*static_cast<ui::CColorListCtrl*>(watched), text);
            // Marks the key as handled; otherwise the view's own keyboard search would act on it
            // too.
            return true;
        }
    }
    return CBaseJockDialog::eventFilter(watched, event);
}

void CDspSelServers::accept()
{
    m_settings.SetInt(QString::fromLatin1(kLhsSortColumnKey), m_nLhsSortColumn);
    m_settings.SetInt(QString::fromLatin1(kRhsSortColumnKey), m_nRhsSortColumn);
    // The names are taken over here, not while entries move, so until OK is pressed m_arrSelected
    // holds the names passed in.
    m_arrSelected = SelectedNames();
    m_bSaveDefault = m_saveDefault->isChecked();
    m_settings.SetBool(m_keys.defaultServers, m_bSaveDefault);
    m_settings.SetStringArray(m_keys.defaultServers, m_arrSelected);
    m_settings.SetBool(m_keys.filterOn, !m_filter->isHidden());
    // The text is stored even when the filter is hidden; OnInitDialog restores the text and the
    // on/off state separately.
    m_settings.SetString(m_keys.filterText, m_filter->text());
    CBaseJockDialog::accept();
}

} // namespace tw::display
