/*
 * Lists the sessions known to the authorization server and shows one of them in detail. Opening
 * and Refresh take the same path: the details are emptied, then ListSessions turns the summary
 * lines into table rows. The first cell of each row carries the session id, which OnLoad reads
 * back to request the full report; CSessionStatus parses that report and the labels and the window
 * list are filled from it. The Load button follows the selection in the session list.
 */
#include "console/shell/ui/CMonitorSessionsDlg.h"

#include "console/base/Clock.h"
#include "console/connections/AuthSvrClient.h"
#include "console/guiservices/CListViewHelper.h"
#include "console/shell/SessionStatus.h"
#include "console/ui/BusyState.h"
#include "console/ui/CMyXTCaption.h"
#include "console/ui/KitColors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::shell {

namespace {

using ui::ListColumn;

QTableWidget* reportList(QWidget* parent, std::initializer_list<ListColumn> columns)
{
    auto* list = new QTableWidget(parent);
    ui::CListViewHelper helper(list);
    helper.SetReportView();
    helper.SetColumns(std::span<const ListColumn>(columns.begin(), columns.size()));
    helper.SetStyle(false, true, false);
    // Single selection leaves OnLoad at most one record to ask for, and without edit triggers the
    // shown values cannot be typed over.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

// Callers give only the horizontal alignment, as vertical centring is added here. The item has no
// owner until setItem hands it to a table.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

constexpr int kBannerMargin = 16;
constexpr int kBannerVertical = 5;

ui::CMyXTCaption* banner(QWidget* parent, int id, const QString& text)
{
    auto* caption = new ui::CMyXTCaption(ui::ClassicKitColors(), parent);
    ui::CBaseDialog::SetControlId(caption, id);
    caption->SetupCaption(0, false);
    caption->SetCaptionText(text);
    caption->SetMargins(kBannerMargin, kBannerMargin, kBannerVertical);
    return caption;
}

// One record of the summary: the values a row shows.
struct SummaryRow {
    quint32 sessionId = 0;
    QString computer;
    QString user;
    QString session;
    // Both times start at ZeroTime, so a record that lacks one of them still has a defined value
    // to show.
    QDateTime started = CSessionStatus::ZeroTime();
    QDateTime lastReport = CSessionStatus::ZeroTime();
};

} // namespace

CMonitorSessionsDlg::CMonitorSessionsDlg(QWidget* parent, connections::CAuthSvrClient& client, const Clock& clock)
    : CBaseDialog(IDD, parent, nullptr)
    , m_client(client)
    , m_clock(clock)
{
    setWindowTitle(QStringLiteral("Monitor Unattended Sessions"));
    DisableGeometrySave();
    DisableGeometryRestore();

    m_sessions = reportList(this,
        { { QStringLiteral("Computer"), Qt::AlignLeft }, { QStringLiteral("KOR User"), Qt::AlignLeft },
            { QStringLiteral("Session"), Qt::AlignLeft }, { QStringLiteral("Started"), Qt::AlignRight },
            { QStringLiteral("Last Report"), Qt::AlignRight } });
    SetControlId(m_sessions, IDC_SESSIONS);
    m_windows = reportList(this,
        { { QStringLiteral("Display"), Qt::AlignLeft }, { QStringLiteral("Agents Responded"), Qt::AlignRight },
            { QStringLiteral("Last Refresh"), Qt::AlignRight } });
    SetControlId(m_windows, IDC_WINDOWS);

    auto* refresh = new QPushButton(QStringLiteral("&Refresh"), this);
    SetControlId(refresh, IDC_REFRESH);
    m_load = new QPushButton(QStringLiteral("&Load"), this);
    SetControlId(m_load, IDC_LOAD);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, IDOK);
    // Enter presses OK unless another push button has the focus, since push buttons in a dialog
    // are autoDefault.
    ok->setDefault(true);

    auto* details = new QFormLayout;
    // The order matters beyond the layout: the labels go into m_details in this order and OnLoad
    // writes them by index, so index 3 must stay the start time. Moving or inserting a row here
    // needs the same change there.
    const std::pair<int, const char*> detailRows[] = { { IDC_COMPUTER, "Computer:" }, { IDC_CONSOLE_USER, "KOR User:" },
        { IDC_SESSION, "Session:" }, { IDC_STARTED, "Started:" }, { IDC_LAST_CHANGED, "Status last changed:" },
        { IDC_LAST_ACTIVE, "Last known active:" } };
    for (const auto& [id, label] : detailRows) {
        auto* value = new QLabel(this);
        // Left to itself QLabel guesses the format, and a computer or user name that looks like
        // HTML would be shown as markup.
        value->setTextFormat(Qt::PlainText);
        SetControlId(value, id);
        details->addRow(QString::fromLatin1(label), value);
        m_details << value;
    }

    auto* sessionButtons = new QHBoxLayout;
    sessionButtons->addStretch();
    sessionButtons->addWidget(refresh);
    sessionButtons->addWidget(m_load);
    auto* closeButtons = new QHBoxLayout;
    closeButtons->addStretch();
    closeButtons->addWidget(ok);
    const QString header = QStringLiteral("The Unattended Mode sessions that are currently running are listed below:");
    const QString loadHint = QStringLiteral("Click 'Load' to display further details of the selected session.");
    // The lists have no labels; each is named by the banner above it.
    m_sessions->setAccessibleName(header);
    m_windows->setAccessibleName(loadHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner(this, IDC_HEADER, header));
    // Both lists have stretch 1, so they share the extra height equally when the dialog grows.
    layout->addWidget(m_sessions, 1);
    layout->addLayout(sessionButtons);
    layout->addWidget(banner(this, IDC_LOAD_HINT, loadHint));
    layout->addLayout(details);
    layout->addWidget(m_windows, 1);
    layout->addLayout(closeButtons);
    // Tab runs down the dialog as it reads: the sessions, their buttons,
    // then the loaded session's windows.
    setTabOrder(m_load, m_windows);

    connect(refresh, &QPushButton::clicked, this, &CMonitorSessionsDlg::OnRefresh);
    connect(m_load, &QPushButton::clicked, this, &CMonitorSessionsDlg::OnLoad);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_sessions, &QTableWidget::itemSelectionChanged, this, &CMonitorSessionsDlg::UpdateLoad);
    resize(560, 480);
}

void CMonitorSessionsDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    ClearDetails();
    // The answer is used within the call, so the dialog fills its list before initialisation ends.
    ListSessions();
}

void CMonitorSessionsDlg::OnRefresh()
{
    ClearDetails();
    ListSessions();
}

void CMonitorSessionsDlg::ClearDetails()
{
    // Setting the row count to 0 deletes the items but keeps the columns and their headers, so the
    // list can be filled again without further setup.
    m_windows->setRowCount(0);
    m_windows->setEnabled(false);
    for (QLabel* detail : std::as_const(m_details))
        detail->clear();
}

// Runs on each selection change and at the end of ListSessions, so the button is also right after
// a refill that changed no selection.
void CMonitorSessionsDlg::UpdateLoad()
{
    m_load->setEnabled(!m_sessions->selectedItems().isEmpty());
}

void CMonitorSessionsDlg::ListSessions()
{
    QStringList lines;
    QString error;
    // Whatever a failed request left in the lines is dropped, which gives an empty list and not
    // half a summary.
    if (!m_client.GetStatusSummary(lines, error))
        lines.clear();

    m_sessions->setRowCount(0);
    SummaryRow row;
    // Key lines collect values in `row` and a line "@" closes the record. A computer line, a user
    // line and "@" thus give one table row with the other texts empty; values after the last "@"
    // are never shown. Empty lines and "#" carry nothing.
    for (const QString& line : std::as_const(lines)) {
        if (line.isEmpty() || line == QLatin1String("#"))
            continue;
        if (line == QLatin1String("@")) {
            const int at = m_sessions->rowCount();
            m_sessions->insertRow(at);
            QTableWidgetItem* first = cell(row.computer);
            // The id travels with the cell because the list is sorted afterwards, so a row's index
            // says nothing about its place in the summary.
            first->setData(Qt::UserRole, row.sessionId);
            m_sessions->setItem(at, ComputerColumn, first);
            m_sessions->setItem(at, UserColumn, cell(row.user));
            m_sessions->setItem(at, SessionColumn, cell(row.session));
            m_sessions->setItem(at, StartedColumn, cell(TimeText(row.started), Qt::AlignRight));
            m_sessions->setItem(at, LastReportColumn, cell(TimeText(row.lastReport), Qt::AlignRight));
            // Without this reset a value missing from the next record would be shown with the one
            // from this record.
            row = {};
            continue;
        }
        int key = 0;
        QString value;
        if (!CSessionStatus::SplitLine(line, key, value))
            continue;
        switch (key) {
        case CSessionStatus::kSessionIdKey:
            // Text that is no number becomes 0, which OnLoad treats like a missing selection.
            row.sessionId = static_cast<quint32>(value.toUInt());
            break;
        case CSessionStatus::kComputerKey:
            row.computer = value;
            break;
        case CSessionStatus::kConsoleUserKey:
            row.user = value;
            break;
        case CSessionStatus::kSessionKey:
            row.session = value;
            break;
        case CSessionStatus::kStartedKey:
            CSessionStatus::SetTime(row.started, value);
            break;
        case CSessionStatus::kLastReportKey:
            CSessionStatus::SetTime(row.lastReport, value);
            break;
        // Keys the list has no column for are passed over, and the rest of the record is still
        // read.
        default:
            break;
        }
    }
    ui::CListViewHelper helper(m_sessions);
    // Sorting waits until all rows are in, so the row index used while filling a row stays valid.
    helper.SortByFirstColumn();
    helper.AutoSizeColumn(ComputerColumn);
    UpdateLoad();
}

void CMonitorSessionsDlg::OnLoad()
{
    const QList<QTableWidgetItem*> selected = m_sessions->selectedItems();
    // The selected item may lie in any column, so the lookup goes through its row to column 0,
    // where ListSessions stored the id.
    const QTableWidgetItem* first = selected.isEmpty() ? nullptr : m_sessions->item(selected.first()->row(), 0);
    const quint32 sessionId = first == nullptr ? 0 : first->data(Qt::UserRole).toUInt();
    ClearDetails();
    // Zero means no selection or a record without a usable id; the details have just been emptied
    // and stay so.
    if (sessionId == 0)
        return;

    // Lives until the method returns, so it spans both the request and the filling of the form.
    const ui::CBusyCursor busy;
    QStringList lines;
    QString error;
    if (!m_client.GetStatusReport(sessionId, lines, error))
        lines.clear();
    CSessionStatus record(m_clock, {});
    record.ParseLines(lines);

    // Read once, so the three ages below are measured against the same moment.
    const QDateTime now = m_clock.now();
    // The two-argument form of arg replaces both places in one pass; with chained calls a "%2"
    // inside the computer name would be taken for a placeholder.
    m_details[0]->setText(QStringLiteral("%1 (logged on as %2)").arg(record.GetComputer(), record.GetWindowsUser()));
    m_details[1]->setText(record.GetUserName());
    m_details[2]->setText(record.GetSession());
    m_details[3]->setText(AgeText(record.GetStarted(), now));
    m_details[4]->setText(AgeText(record.GetLastChanged(), now));
    m_details[5]->setText(AgeText(record.GetLastReport(), now));

    for (const auto& window : record.GetWindows()) {
        const int at = m_windows->rowCount();
        m_windows->insertRow(at);
        m_windows->setItem(at, DisplayColumn, cell(window->GetTitle()));
        m_windows->setItem(at, RespondedColumn,
            cell(QStringLiteral("%1 / %2").arg(window->GetAgentsResponded()).arg(window->GetAgentsAsked()),
                Qt::AlignRight));
        m_windows->setItem(at, RefreshColumn, cell(TimeText(window->GetRefreshTime()), Qt::AlignRight));
    }
    ui::CListViewHelper helper(m_windows);
    helper.SortByFirstColumn();
    helper.AutoSizeColumn(DisplayColumn);
    // Undoes the disabling in ClearDetails, so the list is usable only after a load.
    m_windows->setEnabled(true);
}

QString CMonitorSessionsDlg::TimeText(const QDateTime& time)
{
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

QString CMonitorSessionsDlg::AgeText(const QDateTime& time, const QDateTime& now)
{
    // Clamped because a time ahead of this clock would give a negative span. Example: 93784
    // seconds are 93784 / 86400 = 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds,
    // shown as "1 days 02:03:04".
    const qint64 seconds = std::max<qint64>(0, time.secsTo(now));
    const QString span = QStringLiteral("%1 days %2:%3:%4")
                             .arg(seconds / 86400)
                             .arg(seconds / 3600 % 24, 2, 10, QLatin1Char('0'))
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 (%2 ago)").arg(TimeText(time), span);
}

} // namespace tw::shell
