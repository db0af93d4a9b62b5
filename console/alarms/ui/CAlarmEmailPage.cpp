/*
 * Turns the mail rules of an alarm definition into grid rows and back. Loading splits each stored
 * rule line into cells with cellsOf and appends them as a row; saving and validating read the
 * cells back through flagSet and storedTime, so both see the same values. Toolbar commands change
 * the rows through the grid's model, whose undo stack groups their steps into transactions. The
 * rule test saves the page into a scratch definition and asks that for the matches. Grid rows and
 * columns count from 1, with the headings in row 0, while the cell lists and the definition's
 * rules count from 0.
 */
#include "console/alarms/ui/CAlarmEmailPage.h"

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/ui/AlarmWizardArt.h"
#include "console/base/Clock.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/definitions/ui/DefinitionTextEditing.h"
#include "console/html/ui/CExportFormat.h"
#include "console/ui/BusyState.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/CommandMap.h"
#include "console/ui/grid/CColumnDefnGridWnd.h"
#include "console/ui/grid/core/GridAppearance.h"
#include "platform/syscolors/SysColors.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimeEdit>

#include <algorithm>

namespace tw::alarms {
namespace alarm_email_page {

using Page = CAlarmEmailPage;

// Read as kHeaders[column - 1], so the texts must stay in the order of the Column values.
constexpr const char* kHeaders[]
    = { "Enable", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "From", "To", "Summary", "No Repeat", "Address" };

bool isFlagColumn(int column)
{
    // Relies on Enable, the seven weekdays and nothing else filling columns 1 to 8 without a gap.
    return (column >= Page::kEnable && column <= Page::kSaturday) || column == Page::kSummary
        || column == Page::kNoRepeat;
}

// A rule line's "HHMM" as the time cell shows it.
QString shownTime(const QString& digits)
{
    // "0930" becomes "09:30". Digits that are missing are not filled in here: an empty text gives
    // just ":".
    return digits.left(2) + QLatin1Char(':') + digits.mid(2, 2);
}

// A time cell as the rule line stores it: without the mask's ":" and the
// prompt characters of a partly typed time, filled up with "0" to four
// characters.
QString storedTime(QString cell)
{
    // "12:3_" loses its mask characters to give "123" and is then filled up to "1230".
    cell.remove(QLatin1Char(':')).remove(QLatin1Char('_'));
    // Zeros go on the right, so the digits typed first keep their places as hours.
    while (cell.size() < 4)
        cell.append(QLatin1Char('0'));
    return cell;
}

// A flag cell read as a signed decimal: "1" set; empty, "0" or no number clear.
bool flagSet(const QString& cell)
{
    // toInt gives 0 for text it cannot read, which is why an empty cell counts as clear; "2" or
    // "-1" counts as set.
    return cell.trimmed().toInt() != 0;
}

// The grid cells of one rule line, in column order.
QStringList cellsOf(const QString& line)
{
    // The parts are cut at fixed positions. In "1 0111110 0800 1730 01 ops" the enable flag is at
    // 0, Sunday to Saturday at 2 to 8, the times at 10 and 15, Summary at 20, No Repeat at 21 and
    // the address from 23. A line that ends early gives empty cells, since mid returns an empty
    // string past the end.
    QStringList cells { line.mid(0, 1) };
    for (int day = 0; day < 7; ++day)
        cells.append(line.mid(2 + day, 1));
    cells << shownTime(line.mid(10, 4)) << shownTime(line.mid(15, 4));
    // Blanks at both 19 and 22 mark the form with the two flags between them; any other line is
    // taken as the older form, whose address starts at 20.
    const bool current = line.mid(19, 1) == QLatin1StringView(" ") && line.mid(22, 1) == QLatin1StringView(" ");
    if (current)
        cells << line.mid(20, 1) << line.mid(21, 1) << line.mid(23);
    else
        cells << QString() << QString() << line.mid(20);
    return cells;
}

// The cells of an added row: enabled every day from 00:00 to 23:59.
QStringList newRowCells()
{
    // All cells start as "1", which leaves the enable flag and the weekdays set; the other columns
    // are overwritten below. The list counts from 0, hence the "- 1".
    QStringList cells(Page::kColumnCount, QStringLiteral("1"));
    cells[Page::kFrom - 1] = shownTime(QStringLiteral("0000"));
    cells[Page::kTo - 1] = shownTime(QStringLiteral("2359"));
    cells[Page::kSummary - 1] = QStringLiteral("0");
    cells[Page::kNoRepeat - 1] = QStringLiteral("0");
    cells[Page::kAddress - 1] = QString();
    return cells;
}

} // namespace alarm_email_page

CAlarmEmailPage::CAlarmEmailPage(QWidget* parent, const AlarmEditorContext& context)
    : CBaseJockWizardPage(IDD, parent)
    , m_context(context)
{
    SetTemplateSize(320, 212);
    m_grid = PlaceControl(new grid::CColumnDefnGridWnd(context.grid, this), IDC_GRID, { 7, 7, 306, 80 });
    // The rule grid has no label.
    m_grid->setAccessibleName(QStringLiteral("Email rules"));
    PlaceControl(new QLabel(QStringLiteral("Entry selection:"), this), 0, { 7, 93, 72, 8 });
    // The button ids are what loading and saving go by: 0 for all matching, 1 for first only.
    m_selection = new QButtonGroup(this);
    m_selection->addButton(
        PlaceControl(new QRadioButton(QStringLiteral("&All matching"), this), IDC_ALL_MATCHING, { 82, 92, 64, 10 }), 0);
    m_selection->addButton(
        PlaceControl(new QRadioButton(QStringLiteral("&First only"), this), IDC_FIRST_ONLY, { 150, 92, 60, 10 }), 1);
    auto* testRules = PlaceControl(new QLabel(QStringLiteral("Test email rules:"), this), 0, { 7, 108, 72, 8 });
    // The clock is read once so that the test date and time belong to the same moment, even around
    // midnight.
    const QDateTime now = context.clock.now();
    m_testDate = PlaceControl(new QDateEdit(now.date(), this), IDC_TEST_DATE, { 82, 106, 62, 13 });
    m_testDate->setCalendarPopup(true);
    m_testTime = PlaceControl(new QTimeEdit(now.time(), this), IDC_TEST_TIME, { 148, 106, 50, 13 });
    // The one label stands before both fields: the date is its buddy, the
    // time takes its text as a name.
    testRules->setBuddy(m_testDate);
    m_testTime->setAccessibleName(testRules->text());
    auto* select = PlaceControl(new ui::CMyXTButton(QStringLiteral("&Select Matching Rules"), this),
        IDC_SELECT_MATCHING, { 204, 105, 100, 14 });
    select->SetupButton(0);
    auto* subject = PlaceControl(new QLabel(QStringLiteral("Message Subject:"), this), 0, { 7, 126, 72, 8 });
    m_subject = PlaceControl(new QLineEdit(this), IDC_SUBJECT, { 82, 124, 231, 13 });
    subject->setBuddy(m_subject);
    auto* text = PlaceControl(new QLabel(QStringLiteral("Message Text:"), this), 0, { 7, 142, 62, 8 });
    m_text = PlaceControl(new QPlainTextEdit(this), IDC_TEXT, { 7, 152, 306, 54 });
    // Tab leaves the message text for the next control.
    m_text->setTabChangesFocus(true);
    text->setBuddy(m_text);
    static constexpr ResizeEntry kResize[] = {
        { IDC_GRID, 2, 2, 0, 0 },
        { IDC_ALL_MATCHING, 0, 0, 0, 2 },
        { IDC_FIRST_ONLY, 0, 0, 0, 2 },
        { IDC_TEST_DATE, 0, 0, 0, 2 },
        { IDC_TEST_TIME, 0, 0, 0, 2 },
        { IDC_SELECT_MATCHING, 0, 0, 0, 2 },
        { IDC_SUBJECT, 2, 0, 0, 2 },
        { IDC_TEXT, 2, 0, 0, 2 },
    };
    SetResizeTable(kResize, int(std::size(kResize)));
    PlaceToolbar(EmailPageToolbar(), true);
    ConnectCommands();
    connect(select, &QPushButton::clicked, this, &CAlarmEmailPage::OnSelectMatchingRules);
}

CAlarmEmailPage::~CAlarmEmailPage() = default;

void CAlarmEmailPage::OnInitDialog()
{
    CBaseJockWizardPage::OnInitDialog();
    SetUpGrid();
    // Set last: the enabling rules in ConnectCommands test it, so Delete, Up, Down, Undo and Redo
    // stay disabled until the grid has been set up.
    m_initialised = true;
}

void CAlarmEmailPage::SetUpGrid()
{
    using namespace alarm_email_page;
    m_grid->EnableEditCommands(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->SetColCount(kColumnCount);
    // The look and editor of a cell come from its column's base style, so rows added later need no
    // styling of their own.
    m_grid->Model().Change([](grid::GridCore& core) {
        grid::GridStyle standard;
        standard.interior = grid::SysColorRef(syscolors::Window);
        standard.textColour = grid::SysColorRef(syscolors::WindowText);
        core.SetStandard(standard);
        for (int column = 1; column <= kColumnCount; ++column) {
            grid::GridStyle base;
            base.horizontal = column == kEnable || column == kFrom || column == kTo || column == kAddress
                ? grid::HAlign::Left
                : grid::HAlign::Centre;
            // Flags get a check box, the address a plain editor, and what remains, From and To, a
            // masked editor that takes the time mask below.
            base.control = isFlagColumn(column) ? grid::kCheckBox3d
                : column == kAddress            ? grid::kEditControl
                                                : grid::kMaskedEdit;
            if (column == kFrom || column == kTo)
                base.mask = QString::fromLatin1(kTimeMask);
            core.SetColumnBase(column, base);
            core.SetValue(0, column, QString::fromLatin1(kHeaders[column - 1]));
        }
    });
    m_grid->ResizeAllRows(true);
    // Forgets the set-up steps, so that Undo cannot take away the headings.
    m_grid->Model().UndoStack().clear();
}

void CAlarmEmailPage::ConnectCommands()
{
    ui::CommandMap& commands = Commands();
    commands.OnCommand(ID_RULE_ADD, this, &CAlarmEmailPage::OnAdd);
    commands.OnCommand(ID_RULE_DELETE, this, &CAlarmEmailPage::OnDelete);
    commands.OnCommand(ID_RULE_UP, this, [this] { OnMove(-1); });
    commands.OnCommand(ID_RULE_DOWN, this, [this] { OnMove(1); });
    commands.OnCommand(ID_RULE_UNDO, this, [this] { m_grid->Undo(); });
    commands.OnCommand(ID_RULE_REDO, this, [this] { m_grid->Redo(); });
    commands.OnCommand(ID_RULE_RESIZE, this, &CAlarmEmailPage::OnResize);
    commands.OnCommand(ID_RULE_EXPORT, this, &CAlarmEmailPage::OnExport);
    // Ties a command's enabled state to a test that is run when the command is updated, so it
    // follows the selection and the undo stack. Add, Resize and Export have no such test.
    const auto rule = [&commands](int command, std::function<bool()> enabled) {
        commands.OnUpdateCommand(
            command, [enabled = std::move(enabled)](QAction& action) { action.setEnabled(enabled()); });
    };
    rule(ID_RULE_DELETE, [this] { return m_initialised && !SelectedRows().isEmpty(); });
    // Up needs exactly one selected row, and not row 1, as only the headings lie above it.
    rule(ID_RULE_UP, [this] {
        const QList<int> rows = SelectedRows();
        return m_initialised && rows.size() == 1 && rows.front() != 1;
    });
    rule(ID_RULE_DOWN, [this] {
        const QList<int> rows = SelectedRows();
        return m_initialised && rows.size() == 1 && rows.front() != m_grid->GetRowCount();
    });
    rule(ID_RULE_UNDO, [this] { return m_initialised && m_grid->CanUndo(); });
    rule(ID_RULE_REDO, [this] { return m_initialised && m_grid->CanRedo(); });
}

// Rows are added after those the grid already holds; nothing here empties it first.
void CAlarmEmailPage::LoadDefinition(const CAlarmDefinition& alarm)
{
    m_subject->setText(alarm.GetMailSubject());
    m_selection->button(alarm.GetMailAllMatching() ? 0 : 1)->setChecked(true);
    definitions::SetEditLines(m_text, alarm.GetMailText());
    grid::GridTableModel& model = m_grid->Model();
    for (const QString& line : alarm.GetMailRules())
        AppendRow(alarm_email_page::cellsOf(line));
    m_grid->ResizeRows(true);
    // Loading must not be undoable, or Undo could remove the definition's own rules from the page.
    model.UndoStack().clear();
}

// Opens no transaction itself: callers that want one undo step put it inside theirs.
void CAlarmEmailPage::AppendRow(const QStringList& cells)
{
    const int row = m_grid->GetRowCount() + 1;
    m_grid->Model().InsertRows(row, 1);
    // value() gives an empty string past the end of the list, so an empty list makes a row of
    // empty cells, as OnDelete needs.
    for (int column = 1; column <= kColumnCount; ++column)
        m_grid->SetValue(row, column, cells.value(column - 1));
}

void CAlarmEmailPage::SaveDefinition(CAlarmDefinition& alarm)
{
    using namespace alarm_email_page;
    // Must come before the cells are read, or text still being typed in an open editor would be
    // left out.
    m_grid->CommitCurrentEdit();
    alarm.SetMailSubject(m_subject->text());
    alarm.SetMailText(definitions::GetEditLines(m_text));
    alarm.SetMailAllMatching(m_selection->checkedId() == 0);
    for (int row = 1; row <= m_grid->GetRowCount(); ++row) {
        std::array<bool, 7> days {};
        // Day 0 is Sunday, matching the weekday number that OnSelectMatchingRules works out.
        for (int day = 0; day < 7; ++day)
            days[std::size_t(day)] = flagSet(m_grid->GetValue(row, kSunday + day));
        alarm.AddMailRule(flagSet(m_grid->GetValue(row, kEnable)), days, storedTime(m_grid->GetValue(row, kFrom)),
            storedTime(m_grid->GetValue(row, kTo)), flagSet(m_grid->GetValue(row, kSummary)),
            flagSet(m_grid->GetValue(row, kNoRepeat)), m_grid->GetValue(row, kAddress));
    }
}

bool CAlarmEmailPage::Validate()
{
    using namespace alarm_email_page;
    // Stops at the first row that is refused, so the user is told of one error at a time. With no
    // rows the page passes.
    for (int row = 1; row <= m_grid->GetRowCount(); ++row) {
        QString error;
        if (CAlarmDefinition::ValidateMailRule(flagSet(m_grid->GetValue(row, kEnable)),
                storedTime(m_grid->GetValue(row, kFrom)), storedTime(m_grid->GetValue(row, kTo)),
                m_grid->GetValue(row, kAddress), error))
            continue;
        m_context.Boxes().showError(QStringLiteral("Error"), QStringLiteral("Row %1: %2").arg(row).arg(error));
        SelectOnly({ row });
        return false;
    }
    return true;
}

QList<int> CAlarmEmailPage::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows.append(grid::GridTableModel::GridRow(index));
    // Qt promises no order for the selected rows, so they are sorted by row number.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// An empty list simply clears the selection and leaves the current cell where it was.
void CAlarmEmailPage::SelectOnly(const QList<int>& rows)
{
    m_grid->clearSelection();
    if (rows.isEmpty())
        return;
    // The current cell is set before the rows are selected, as moving it can change the selection;
    // the final ClearAndSelect then leaves just the wanted rows.
    m_grid->SetCurrentCell(rows.front(), kEnable);
    QItemSelection selection;
    for (const int row : rows) {
        // The range runs over all columns because selectedRows, used by SelectedRows, reports a
        // row only when it is selected whole.
        const QModelIndex first = m_grid->Model().CellIndex(row, 1);
        const QModelIndex last = m_grid->Model().CellIndex(row, kColumnCount);
        selection.select(first, last);
    }
    m_grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void CAlarmEmailPage::OnAdd()
{
    grid::GridTableModel& model = m_grid->Model();
    // Joins the insertion, the cell values and the row fit into one undo step.
    model.BeginTransaction(QStringLiteral("Add"));
    AppendRow(alarm_email_page::newRowCells());
    m_grid->ResizeRows(true);
    model.EndTransaction();
}

void CAlarmEmailPage::OnDelete()
{
    grid::GridTableModel& model = m_grid->Model();
    model.BeginTransaction(QStringLiteral("DelRows"));
    // The empty row is added inside the same transaction, so one Undo both removes it and brings
    // the deleted rows back.
    if (m_grid->DeleteSelectedRows() && m_grid->GetRowCount() == 0)
        AppendRow({});
    model.EndTransaction();
    m_grid->viewport()->update();
}

void CAlarmEmailPage::OnMove(int by)
{
    const QList<int> rows = SelectedRows();
    if (rows.size() != 1)
        return;
    const int row = rows.front();
    // Moving is an exchange with the neighbour: row 3 with by = -1 swaps with row 2. A target
    // outside the rows does nothing.
    const int other = row + by;
    if (other < 1 || other > m_grid->GetRowCount())
        return;
    grid::GridTableModel& model = m_grid->Model();
    model.BeginTransaction(QStringLiteral("Move"));
    SwapRows(row, other);
    model.EndTransaction();
    // The selection follows the moved rule, so pressing Up or Down again carries the same rule
    // further.
    SelectOnly({ other });
}

// Each cell write stands alone here; OnMove wraps the call in a transaction to make it one undo
// step.
void CAlarmEmailPage::SwapRows(int first, int second)
{
    for (int column = 1; column <= kColumnCount; ++column) {
        const QString value = m_grid->GetValue(first, column);
        m_grid->SetValue(first, column, m_grid->GetValue(second, column));
        m_grid->SetValue(second, column, value);
    }
}

void CAlarmEmailPage::OnResize()
{
    m_grid->ResizeRows(true);
}

void CAlarmEmailPage::OnExport()
{
    const ui::CBusyCursor busy;
    html::CExportFormat dialog(this, m_grid->Model(), m_grid->selectionModel(), m_context.addresses.exports);
    dialog.exec();
}

void CAlarmEmailPage::OnSelectMatchingRules()
{
    // A scratch definition lets the test use the rows as they now stand, edits included, without
    // touching the alarm being edited.
    CAlarmDefinition rules;
    SaveDefinition(rules);
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves Monday to
    // Saturday as 1 to 6.
    const int weekday = m_testDate->date().dayOfWeek() % 7;
    const QTime time = m_testTime->time();
    // Seconds since midnight, to the minute: 14:30 gives 52200.
    const int second = time.hour() * 3600 + time.minute() * 60;
    std::vector<int> matching;
    rules.GetMailRecipients(weekday, second, matching);
    QList<int> rows;
    // Rule 0 is grid row 1. This holds because saving adds one rule for each row, in row order,
    // disabled rows too.
    for (const int rule : matching)
        rows.append(rule + 1);
    SelectOnly(rows);
    QStringList full;
    QStringList summary;
    rules.GetMailAddresses(full, summary, false, weekday, second);
    // Both texts go into a single arg call, so a "%2" inside an address is not taken for a
    // placeholder.
    m_context.Boxes().showInformation(QStringLiteral("Test"),
        QStringLiteral("Mail will be sent to: \"%1\".\nSummary mail will be sent to: \"%2\".")
            .arg(full.join(QStringLiteral("; ")), summary.join(QStringLiteral("; "))));
}

} // namespace tw::alarms
