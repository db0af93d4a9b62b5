/*
 * Shows log entries, which arrive as registered messages, as rows of four trees, one per tab.
 * OnLogEntry queues an entry and marks the title; ShowPendingEntries, run by a timer or by a long
 * queue, passes the queue to insertEntry, which chooses tab and icon and trims the tree. An
 * entry's lines wait in a record behind a placeholder child until the row is first expanded, when
 * buildLines creates the real children. Toolbar and context menu share one set of actions, most of
 * which work on the selected tab.
 */
#include "console/guiservices/CLogfileView.h"

#include "console/base/Clock.h"
#include "console/core/DiagnosticLog.h"
#include "console/core/MailTextFile.h"
#include "console/core/StartupLogFile.h"
#include "console/core/TextFile.h"
#include "console/core/VersionInfo.h"
#include "console/frame/CAppearance.h"
#include "console/guiservices/CImageListHelper.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/settings/CPrefs.h"
#include "console/settings/CSettingsStore.h"
#include "console/ui/CTreeTextOutline.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/core/CModuleList.h"

#include "common/security/MachineIdentity.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::ui {
namespace {

using shell::RegisteredMessage;

// The position in this array is the icon number that IconOf returns and kIconRole stores, so
// entries cannot be moved without changing those numbers. Positions 1, 11 and 12 share a bitmap:
// they look alike but stay distinct as numbers.
constexpr std::array<int, CLogfileView::kIconCount> kIconBitmaps { IDB_LOG_INFORMATION, IDB_CROSS, IDB_LOG_TRACE_NOTE,
    IDB_LOG_WARNING, IDB_LOG_LINE, IDB_LOG_SCRIPT_SENT, IDB_LOG_SCRIPT_RECEIVED, IDB_LOG_REGISTRATION, IDB_LOG_ALARM,
    IDB_TICK, IDB_LOG_SPARE, IDB_CROSS, IDB_CROSS };

constexpr int kPerlErrorsIcon = 12;

// Replies whose titles carry one of these hold the error output of a script.
bool IsErrorOutputTitle(const QString& title)
{
    // The title is lowered once, so the markers below must be written in lower case to match.
    const QString lower = title.toLower();
    for (const char* marker : { "_command_errors_", "_script_errors_", "perl errors", "dos errors" }) {
        if (lower.contains(QLatin1String(marker)))
            return true;
    }
    return false;
}

int IconOf(const CLogEntry& entry)
{
    // The alarm code is tested before the status, so an alarm keeps its icon whatever its status
    // is.
    if (entry.GetEntryCode() == kLogAlarms)
        return CLogfileView::kAlarmIcon;
    switch (entry.GetStatusCode()) {
    case kStatusError:
        return 1;
    case kStatusTraceNote:
        return 3;
    case kStatusWarning:
        return 4;
    case kStatusScriptSent:
        return 5;
    case kStatusScriptReceived:
        // An error-output reply counts as such only when it has lines. insertEntry drops the ones
        // without lines before it asks for an icon.
        return IsErrorOutputTitle(entry.GetTitle()) && !entry.GetLines().isEmpty() ? kPerlErrorsIcon : 6;
    case kStatusRegistration:
        return 7;
    case kStatusReady:
        return 9;
    default:
        return 0;
    }
}

int TabOf(int entryCode)
{
    switch (entryCode) {
    case kLogAlarms:
        return CLogfileView::AlarmsTab;
    case kLogErrors:
        return CLogfileView::ErrorsTab;
    case kLogTrace:
        return CLogfileView::TraceTab;
    default:
        return CLogfileView::GeneralTab;
    }
}

// The lines of an entry not yet expanded.
struct LinesRecord {
    QList<std::uint32_t> indents;
    QStringList lines;
};

// A top-level item that may still hold its entry's lines.
class EntryItem final : public QTreeWidgetItem {
public:
    std::unique_ptr<LinesRecord> lines;
};

QTreeWidgetItem* AddChild(QTreeWidgetItem* parent, const QString& text, const QIcon& icon)
{
    auto* item = new QTreeWidgetItem(parent, { text });
    item->setIcon(0, icon);
    return item;
}

// Expanding comes before the loop because it emits itemExpanded, on which buildLines swaps the
// placeholder for the real children. The loop then reads childCount() afresh on each pass and so
// reaches the new children. Leaves are left alone.
void SetExpandedDeep(QTreeWidgetItem* item, bool expanded)
{
    if (item->childCount() == 0)
        return;
    item->setExpanded(expanded);
    for (int child = 0; child < item->childCount(); ++child)
        SetExpandedDeep(item->child(child), expanded);
}

} // namespace

CLogfileView::CLogfileView(CDiagnosticLog& log, settings::CPrefs& prefs, const Clock& clock, QObject* mainWindow,
    settings::CSettingsStore* settings, TraceSwitch traceSwitch, QWidget* frame)
    : QWidget(frame)
    , m_log(log)
    , m_prefs(prefs)
    , m_clock(clock)
    , m_mainWindow(mainWindow)
    , m_settings(settings)
    , m_traceSwitch(std::move(traceSwitch))
    , m_frame(frame)
    , m_tabs(new QTabWidget(this))
{
    CImageListHelper images;
    for (const int bitmap : kIconBitmaps)
        images.AddBitmap(bitmap);
    images.CreateMasked(QColor(255, 0, 255));
    // Only the even positions of the image list are read: icon 3 comes from position 6.
    for (int icon = 0; icon < kIconCount; ++icon)
        m_images.push_back(images.GetImageList().value(2 * icon));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    const std::array<const char*, TabCount> names { "General", "Alarms", "Errors", "Trace" };
    for (int tab = 0; tab < TabCount; ++tab) {
        auto* tree = new QTreeWidget(m_tabs);
        tree->setHeaderHidden(true);
        tree->setUniformRowHeights(true);
        // This connection makes the late building of lines work, both for a user's click and for
        // Expand.
        connect(tree, &QTreeWidget::itemExpanded, this, &CLogfileView::buildLines);
        m_tabs->addTab(tree, QString::fromLatin1(names[std::size_t(tab)]));
        m_trees[std::size_t(tab)] = tree;
    }
    applyStyles();
    // The cast to a signed type matters: a setting that comes out negative means no limit to trim.
    m_maximum = static_cast<std::int32_t>(m_prefs.GetValue(settings::kLogfileMaxEntries));

    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(kBatchDelayMs);
    connect(&m_batchTimer, &QTimer::timeout, this, &CLogfileView::ShowPendingEntries);
    // A changed preference may alter the trace part of the title, so the title is rebuilt with the
    // mark it already had.
    connect(&m_prefs, &connections::CommsPreferencesSource::changed, this, [this] { renewTitle(m_marked); });

    m_messages.On<CLogEntry>(RegisteredMessage::LogEntry, &CLogfileView::OnLogEntry);
    m_messages.On(RegisteredMessage::LogClientInfo, &CLogfileView::OnLogClientInfo);
    m_messages.On(RegisteredMessage::Appearance, &CLogfileView::OnAppearance);
    m_messages.On(RegisteredMessage::NewTheme, &CLogfileView::OnNewTheme);
    m_messages.On(RegisteredMessage::SaveGeometry, &CLogfileView::OnSaveGeometry);
    setUpCommands();
    renewTitle(false);
}

CLogfileView::~CLogfileView() = default;

// Registered messages are offered to the handler table first; what it does not take goes on to the
// normal widget handling.
bool CLogfileView::event(QEvent* event)
{
    return m_messages.Dispatch(event) || QWidget::event(event);
}

void CLogfileView::OnLogEntry(std::unique_ptr<CLogEntry> entry)
{
    renewTitle(true);
    sendToMainWindow(int(RegisteredMessage::Logfile), 0, false);
    m_pending.push_back(std::move(entry));
    // start() restarts a running timer, so entries arriving in quick succession would keep putting
    // off the display. The limit bounds that wait: the entry that takes the queue past kBatchLimit
    // shows the whole queue at once.
    if (m_pending.size() <= std::size_t(kBatchLimit))
        m_batchTimer.start();
    else
        ShowPendingEntries();
}

void CLogfileView::ShowPendingEntries()
{
    m_batchTimer.stop();
    // While suppressed, the entries stay queued and the timer stays stopped. The next entry to
    // arrive makes the next attempt, so nothing is lost, but the queue can grow past kBatchLimit
    // meanwhile.
    if (m_log.IsCommsUiSuppressed())
        return;
    for (const auto& entry : m_pending)
        insertEntry(*entry);
    m_pending.clear();
}

void CLogfileView::insertEntry(const CLogEntry& entry)
{
    // A reply meant for error output that has no lines reports no error, so it gets no row.
    if (entry.GetStatusCode() == kStatusScriptReceived && entry.GetLines().isEmpty()
        && IsErrorOutputTitle(entry.GetTitle()))
        return;
    const int icon = IconOf(entry);
    const int tab = TabOf(entry.GetEntryCode());
    // Raises the error signal in the main window unless the user is already looking at the Errors
    // tab. It is posted, so its handler runs after this insertion instead of in the middle of it.
    if (tab == ErrorsTab && !errorsInView())
        sendToMainWindow(int(RegisteredMessage::Error), 1, true);

    QTreeWidget& tree = *m_trees[std::size_t(tab)];
    tree.setUpdatesEnabled(false);
    auto* item = new EntryItem;
    // A title or line from an agent or a peer keeps to its row here and to
    // its line in a saved or mailed log, as in the start-up log file.
    item->setText(0, timePrefix() + ShownLogText(entry.GetTitle()));
    item->setIcon(0, QIcon(IconImage(icon)));
    item->setData(0, kIconRole, icon);
    tree.addTopLevelItem(item);
    if (!entry.GetLines().isEmpty()) {
        // CLogEntry pads the indents to the lines.
        item->lines = std::make_unique<LinesRecord>(LinesRecord { entry.GetIndents(), entry.GetLines() });
        // The placeholder gives the row something to expand without creating an item for each
        // line; its text is replaced when buildLines runs.
        AddChild(item, QStringLiteral("Dummy"), QIcon(IconImage(kLineIcon)));
    }
    // Trimming after the insertion keeps the newest rows. With a maximum of 0 the new row itself
    // is deleted here, so item must not be used below this point.
    trim(tree);
    tree.setUpdatesEnabled(true);
    tree.viewport()->update();
    // Takes off the mark set by OnLogEntry, now that the entry has its row.
    renewTitle(false);
}

void CLogfileView::buildLines(QTreeWidgetItem* item)
{
    auto* entry = dynamic_cast<EntryItem*>(item);
    // Nested items, rows already built and rows that never had a record all leave here unchanged.
    if (entry == nullptr || !entry->lines)
        return;
    // Moving the record out leaves the item's pointer null, so a later expansion does not build
    // the lines twice.
    const std::unique_ptr<LinesRecord> record = std::move(entry->lines);
    qDeleteAll(item->takeChildren());
    const QIcon icon(IconImage(kLineIcon));
    // A line deeper than one level below the last one hangs under the deepest parent there is.
    QList<QTreeWidgetItem*> parents { item };
    for (qsizetype line = 0; line < record->lines.size(); ++line) {
        // parents[n] is the item under which a line of level n hangs. Indents 0, 1, 5, 0 give
        // levels 0, 1, 2, 0: the third line is cut to the deepest parent available, the second
        // line. The resize then drops deeper parents, so the fourth line hangs directly under the
        // entry.
        const qsizetype level = std::min<qsizetype>(record->indents.value(line), parents.size() - 1);
        QTreeWidgetItem* child = AddChild(parents[level], ShownLogText(record->lines[line]), icon);
        parents.resize(level + 1);
        parents.append(child);
    }
}

void CLogfileView::trim(QTreeWidget& tree) const
{
    if (m_maximum < 0)
        return;
    // Rows are appended at the end, so index 0 is the oldest. takeTopLevelItem hands the item over
    // to the caller, which therefore has to delete it.
    while (tree.topLevelItemCount() > m_maximum)
        delete tree.takeTopLevelItem(0);
}

// Adds one row describing the console itself to the General tab. It bypasses the queue, so it can
// stand above entries that arrived earlier but still wait. Its children are built at once and it
// has no record, so expanding it leaves them as they are.
void CLogfileView::OnLogClientInfo(qint64, qint64)
{
    QTreeWidget& tree = *m_trees[GeneralTab];
    const QIcon line(IconImage(kLineIcon));
    const CModuleList modules;
    auto* top = new EntryItem;
    top->setText(0, timePrefix() + QStringLiteral("Management Console"));
    top->setIcon(0, QIcon(IconImage(0)));
    top->setData(0, kIconRole, 0);
    tree.addTopLevelItem(top);

    QTreeWidgetItem* executable = AddChild(top, QStringLiteral("Executable"), line);
    for (const QString& text : modules.Executable())
        AddChild(executable, text, line);
    QTreeWidgetItem* moduleList = AddChild(executable, QStringLiteral("Modules"), line);
    for (const QString& path : modules.Modules()) {
        QTreeWidgetItem* module = AddChild(moduleList, path, line);
        CVersionInfo version(path);
        for (const QString& text : version.GetAllFields())
            AddChild(module, text, line);
    }

    QTreeWidgetItem* host = AddChild(top, QStringLiteral("Host"), line);
    for (const QString& text : modules.Host())
        AddChild(host, text, line);
    QTreeWidgetItem* adapters = AddChild(host, QStringLiteral("Network Hardware Address(es)"), line);
    security::CMachineIdentity& identity = security::GetMachineIdentity();
    const auto& addresses = identity.GetCandidates();
    const auto& descriptions = identity.GetDescriptions();
    const auto& ordinals = identity.GetOrdinals();
    // Addresses, descriptions and ordinals are parallel lists; stopping at the shortest keeps
    // every index valid.
    for (std::size_t index = 0; index < addresses.size() && index < descriptions.size() && index < ordinals.size();
         ++index) {
        // Both texts go in through one arg call, so a "%3" occurring inside the address is not
        // taken for the description's place.
        AddChild(adapters,
            QStringLiteral("[%1] %2 (%3)")
                .arg(ordinals[index])
                .arg(QString::fromStdString(addresses[index]), QString::fromStdString(descriptions[index])),
            line);
    }
    AddChild(
        adapters, QStringLiteral("[X] %1 (Hostname)").arg(QString::fromStdString(identity.GetComputerName())), line);
    AddChild(adapters, QStringLiteral("[A] %1 (Active)").arg(QString::fromStdString(identity.GetId())), line);

    // Runs once the whole branch is built, because it may delete that very branch when the maximum
    // is 0.
    trim(tree);
    sendToMainWindow(int(RegisteredMessage::Logfile), 0, false);
    tree.viewport()->update();
}

void CLogfileView::OnNewTheme(qint64, qint64)
{
    CAppearance appearance(m_prefs);
    appearance.SetTabControl(m_tabs);
    appearance.Apply();
}

void CLogfileView::OnAppearance(qint64, qint64)
{
    applyStyles();
    m_maximum = static_cast<std::int32_t>(m_prefs.GetValue(settings::kLogfileMaxEntries));
    // A lowered maximum takes effect at once on all tabs instead of waiting for their next entry.
    for (QTreeWidget* tree : m_trees)
        trim(*tree);
}

void CLogfileView::OnSaveGeometry(qint64, qint64)
{
    if (m_settings == nullptr)
        return;
    // Inside an MDI area the sub-window carries the position, while the frame only fills it;
    // elsewhere the frame's own rectangle is saved.
    QWidget* window = m_frame;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_frame->parentWidget()))
        window = sub;
    // The normal geometry is the restored size, so a minimised or maximised window does not save
    // its temporary one. The current geometry serves when there is no valid normal one.
    const QRect rect = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    // Right and bottom are one past the last pixel: left 10 and width 100 give 110, where
    // QRect::right() would give 109.
    m_settings->SetRect(QStringLiteral("Logfile geometry"),
        settings::SettingsRect { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() });
}

int CLogfileView::SelectedTab() const
{
    return m_tabs->currentIndex();
}

void CLogfileView::SelectTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
}

const QPixmap& CLogfileView::IconImage(int icon) const
{
    // A number out of range falls back to icon 0, so the index stays valid.
    return m_images[std::size_t(icon >= 0 && icon < kIconCount ? icon : 0)];
}

void CLogfileView::Expand()
{
    QTreeWidget& tree = selectedTree();
    tree.setUpdatesEnabled(false);
    // Expanding builds the lines of every row still unexpanded, so on a long log this creates many
    // items; updates are off meanwhile to avoid repainting for each.
    for (int top = 0; top < tree.topLevelItemCount(); ++top)
        SetExpandedDeep(tree.topLevelItem(top), true);
    tree.setUpdatesEnabled(true);
    tree.scrollToItem(tree.topLevelItem(0));
}

void CLogfileView::Collapse()
{
    QTreeWidget& tree = selectedTree();
    for (int top = 0; top < tree.topLevelItemCount(); ++top)
        SetExpandedDeep(tree.topLevelItem(top), false);
    tree.scrollToItem(tree.topLevelItem(0));
}

void CLogfileView::Top()
{
    QTreeWidget& tree = selectedTree();
    tree.scrollToTop();
    tree.horizontalScrollBar()->setValue(0);
}

void CLogfileView::Bottom()
{
    QTreeWidget& tree = selectedTree();
    tree.scrollToBottom();
    tree.horizontalScrollBar()->setValue(0);
}

void CLogfileView::Erase()
{
    // Deletes the rows of the selected tab only; entries still queued are untouched and appear
    // later.
    selectedTree().clear();
    // An emptied Errors tab withdraws the signal that insertEntry raised: 0 here against 1 there.
    if (SelectedTab() == ErrorsTab)
        sendToMainWindow(int(RegisteredMessage::Error), 0, true);
}

QStringList CLogfileView::TreeText() const
{
    return CTreeTextOutline(selectedTree(), false, true).Lines();
}

bool CLogfileView::SaveTo(const QString& path) const
{
    return CTextFile(path).Write(TreeText(), true);
}

void CLogfileView::Save()
{
    const QString proposed = QStringLiteral("Logfile.txt");
    // A handed-in m_saveName takes the place of the file dialog. An empty path from either means
    // that nothing is written.
    const QString path = m_saveName
        ? m_saveName(proposed)
        : QFileDialog::getSaveFileName(this, QStringLiteral("Save"), proposed, QStringLiteral("Text Files (*.txt)"));
    if (!path.isEmpty())
        SaveTo(path);
}

void CLogfileView::Export()
{
    if (m_treeExport)
        m_treeExport(m_frame, selectedTree(), m_frame->windowTitle());
}

void CLogfileView::Send()
{
    // Tested here as well as in the command's update handler, since both pointers below are
    // dereferenced without another check.
    if (canSend())
        MailTextFile(*m_mail, *m_mailBoxes, QString(),
            QStringLiteral("Logfile - %1").arg(m_tabs->tabText(SelectedTab())), QStringLiteral("Logfile.txt"),
            TreeText());
}

// Frees the unbuilt lines but keeps the rows and their placeholder children. buildLines does
// nothing for such a row afterwards.
void CLogfileView::DropLinesRecords()
{
    for (QTreeWidget* tree : m_trees) {
        for (int top = 0; top < tree->topLevelItemCount(); ++top) {
            if (auto* entry = dynamic_cast<EntryItem*>(tree->topLevelItem(top)))
                entry->lines.reset();
        }
    }
}

void CLogfileView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    for (const int command : kCommandOrder) {
        if (command == 0)
            menu.addSeparator();
        else
            menu.addAction(m_commands.Action(command));
    }
    // States are refreshed just before the menu opens, because they depend on the selected tab and
    // its content. The menu does not own the actions, so they outlive it.
    m_commands.UpdateCommandUI(menu.actions(), false);
    menu.exec(event->globalPos());
}

void CLogfileView::applyStyles()
{
    const bool buttons = m_prefs.GetValue(settings::kLogfileHasButtons) != 0;
    const bool atRoot = m_prefs.GetValue(settings::kLogfileLinesAtRoot) != 0;
    const bool lines = m_prefs.GetValue(settings::kLogfileHasLines) != 0;
    for (QTreeWidget* tree : m_trees) {
        tree->setRootIsDecorated(atRoot);
        // The wider step applies when either lines or buttons are wanted; only with both off does
        // it shrink to 12.
        tree->setIndentation(lines || buttons ? 20 : 12);
        tree->setStyleSheet(buttons ? QString() : QStringLiteral("QTreeView::branch { image: none; }"));
    }
}

void CLogfileView::renewTitle(bool marked)
{
    // Remembered so that callers reacting to a trace change can rebuild the title without losing
    // the mark.
    m_marked = marked;
    const bool outgoing = m_prefs.GetTraceScripts();
    const bool incoming = m_prefs.GetTraceOutput();
    QString title = QStringLiteral("Logfile");
    if (outgoing && incoming)
        title += QStringLiteral(" (Trace=Send+Receive)");
    else if (outgoing)
        title += QStringLiteral(" (Trace=Send)");
    else if (incoming)
        title += QStringLiteral(" (Trace=Receive)");
    // The mark has to come last and read exactly " *", since CLogfileFrame::TabTitle cuts it from
    // the end.
    if (marked)
        title += QStringLiteral(" *");
    m_frame->setWindowTitle(title);
}

bool CLogfileView::errorsInView() const
{
    const auto* sub = qobject_cast<const QMdiSubWindow*>(m_frame->parentWidget());
    // Each condition is needed: an active sub-window may be minimised, and a visible one may show
    // another tab.
    return sub != nullptr && sub->mdiArea() != nullptr && sub->mdiArea()->activeSubWindow() == sub
        && !sub->isMinimized() && SelectedTab() == ErrorsTab;
}

void CLogfileView::sendToMainWindow(int message, qint64 lParam, bool post) const
{
    if (m_mainWindow == nullptr)
        return;
    const QEvent::Type type = shell::MessageRegistry::type(RegisteredMessage(message));
    // A posted event is handled later from the event loop, which deletes it, hence the heap
    // object. A sent one is handled before sendEvent returns, so it can live on the stack.
    if (post) {
        QCoreApplication::postEvent(m_mainWindow, new shell::RegisteredMessageEvent(type, 0, lParam));
    } else {
        shell::RegisteredMessageEvent event(type, 0, lParam);
        QCoreApplication::sendEvent(m_mainWindow, &event);
    }
}

QString CLogfileView::timePrefix() const
{
    // The time is read when the row is made, not when the entry arrived, so it includes any wait
    // in the queue. The trailing space in the formats separates it from the title.
    const QTime now = m_clock.now().time();
    switch (m_prefs.GetValue(settings::kLogfilePrefix)) {
    case 1:
        return now.toString(QStringLiteral("HH:mm "));
    case 2:
        return now.toString(QStringLiteral("HH:mm:ss "));
    default:
        return {};
    }
}

QTreeWidget& CLogfileView::selectedTree() const
{
    // A tab widget without a current page reports -1; clamping turns that into the first tree.
    return *m_trees[std::size_t(std::clamp(SelectedTab(), 0, TabCount - 1))];
}

bool CLogfileView::commandsUsable() const
{
    return isVisible() && !m_frame->window()->isMinimized() && selectedTree().topLevelItemCount() > 0;
}

// Sets up three groups: plain commands, which need a visible, non-empty tree; export and send,
// which also need their service to be available; and the two trace switches, which can be used
// even on an empty log.
void CLogfileView::setUpCommands()
{
    const struct {
        int command;
        const char* text;
        void (CLogfileView::*handler)();
    } commands[] = {
        { ID_LOG_EXPAND, "&Expand", &CLogfileView::Expand },
        { ID_LOG_COLLAPSE, "&Collapse", &CLogfileView::Collapse },
        { ID_LOG_TOP, "&Top", &CLogfileView::Top },
        { ID_LOG_BOTTOM, "&Bottom", &CLogfileView::Bottom },
        { ID_LOG_ERASE, "E&rase", &CLogfileView::Erase },
        { ID_LOG_SAVE, "&Save", &CLogfileView::Save },
    };
    for (const auto& entry : commands) {
        m_commands.Action(entry.command)->setText(QString::fromLatin1(entry.text));
        m_commands.OnCommand(entry.command, this, entry.handler);
        m_commands.OnUpdateCommand(entry.command, [this](QAction& action) { action.setEnabled(commandsUsable()); });
    }
    const struct {
        int command;
        const char* text;
        std::uint32_t bit;
    } switches[] = {
        { ID_LOG_OUTGOING, "Log &outgoing scripts", settings::CPrefs::kTraceScriptsBit },
        { ID_LOG_INCOMING, "Log incoming scripts", settings::CPrefs::kTraceOutputBit },
    };
    const struct {
        int command;
        const char* text;
        void (CLogfileView::*handler)();
        bool (CLogfileView::*available)() const;
    } handedIn[] = {
        { ID_LOG_EXPORT, "E&xport", &CLogfileView::Export, &CLogfileView::canExport },
        { ID_LOG_SEND, "Se&nd", &CLogfileView::Send, &CLogfileView::canSend },
    };
    for (const auto& entry : handedIn) {
        m_commands.Action(entry.command)->setText(QString::fromLatin1(entry.text));
        m_commands.OnCommand(entry.command, this, entry.handler);
        // The member pointer is copied into the lambda, because the local table is gone by the
        // time the handler runs.
        m_commands.OnUpdateCommand(entry.command, [this, available = entry.available](QAction& action) {
            action.setEnabled(commandsUsable() && (this->*available)());
        });
    }
    for (const auto& entry : switches) {
        QAction* action = m_commands.Action(entry.command);
        action->setText(QString::fromLatin1(entry.text));
        action->setCheckable(true);
        const std::uint32_t bit = entry.bit;
        m_commands.OnCommand(entry.command, this, [this, bit] {
            // The first argument is the wanted state: a clear bit asks for on, a set one for off.
            // Only the bit of this switch is passed, so the other trace direction is not named in
            // the request.
            m_traceSwitch((m_prefs.GetTraceFlags() & bit) == 0, bit);
            renewTitle(m_marked);
        });
        m_commands.OnUpdateCommand(entry.command, [this, bit](QAction& action) {
            action.setEnabled(true);
            // The check mark is taken from the stored flags at every update, not from the click,
            // so it shows the setting that is really in force.
            action.setChecked((m_prefs.GetTraceFlags() & bit) != 0);
        });
    }
}

} // namespace tw::ui
