/*
 * Builds a new alarm or filter with a single criterion from one column of a display. Choosing a
 * column collects its distinct values from the selected rows into m_known and offers them as the
 * strings to test; the comparison list supplies the match mode and the word for suggested titles.
 * Finished runs accept, which checks the input, asks about doubtful values and then has
 * BuildResult fill m_alarm or m_filter, depending on m_alarmMode. The list check box decides
 * throughout whether a semi-colon separates values or is part of one, so it must be settled before
 * the values are checked.
 */
#include "console/alarms/ui/CAlarmFilterWizard.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/definitions/DefinitionServices.h"
#include "console/display/DspBaseFormat.h"
#include "console/ui/CMultiSelect.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <array>

namespace tw::alarms {
namespace alarm_filter_wizard {

// The comparisons: the value type in the high byte of the item data (0
// text, 1 number), the match mode in the low byte.
struct Comparison {
    quint32 itemData;
    const char* text;
    const char* explanation;
    // Stands between the column and the values in a suggested title.
    const char* word;
};

// The order matters: the combo box is filled from this table and OnComparisonChosen uses the
// combo's index to look up the entry. For the item data, 262 is 1 * 256 + 6, a number comparison
// with match mode 6. Text entries are therefore all below 3 and number entries 256 or more, which
// accept and BuildResult rely on.
constexpr std::array<Comparison, 9> kComparisons { {
    { 0, "Text: Exact", "Matches if the column value is the same as one of the Strings to Test", "=" },
    { 1, "Text: Contains", "Matches if the column value contains one of the Strings to Test", "contains" },
    { 2, "Text: Does not contain", "Matches if the column value does NOT contain one of the Strings to Test",
        "does not contain" },
    { 256, "Number: Equal to (=)", "Matches if the column value is numerically = one of the Strings to Test", "=" },
    { 259, "Number: Less than (<)", "Matches if the column value is numerically < one of the Strings to Test", "<" },
    { 260, "Number: Less than or equal to(<=)",
        "Matches if the column value is numerically <= one of the Strings to Test", "<=" },
    { 261, "Number: Greater than (>)", "Matches if the column value is numerically > one of the Strings to Test", ">" },
    { 262, "Number: Greater than or equal to (>=)",
        "Matches if the column value is numerically >= one of the Strings to Test", ">=" },
    { 263, "Number: Not equal to (!=)", "Matches if the column value is numerically NOT = one of the Strings to Test",
        "!=" },
} };

// The alarm made here has one criterion in its test, so Any gives the same result as All until
// more are added.
constexpr std::uint32_t kAlarmTestFlags = kTestDo | kTestAny;

QString withoutLeadingBlanks(QString text)
{
    // Blanks at the end are kept. Text made of blanks alone becomes empty, which accept refuses.
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks].isSpace())
        ++blanks;
    return text.mid(blanks);
}

// A number the comparison can read: digits, "." and ",", with one "-" in
// front; an empty item passes.
bool isNumber(QStringView item)
{
    // Only one sign is taken off, so "-1,000.5" passes while "--5" and "5-" do not.
    if (item.startsWith(u'-'))
        item = item.mid(1);
    // Checks the characters and not their arrangement; all_of is true for an empty range, which is
    // how an empty item passes.
    return std::all_of(item.begin(), item.end(), [](QChar c) { return c.isDigit() || c == u'.' || c == u','; });
}

QString quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

} // namespace alarm_filter_wizard

CAlarmFilterWizard::CAlarmFilterWizard(QWidget* parent, const WizardDisplay& display, const QString& title,
    bool alarmMode, const definitions::CDefinitionServices& definitions, MessageBoxPresenter& boxes,
    SettingsStore* settings)
    : CBaseJockDialog(IDD, parent, nullptr)
    , m_display(display)
    , m_alarmMode(alarmMode)
    , m_definitions(definitions)
    , m_boxes(boxes)
    , m_settings(settings)
{
    SetResizable(false);
    HideSizeGrip();
    SetTemplateSize(300, 256);
    PlaceControl(new QGroupBox(QStringLiteral("&Title"), this), 0, { 7, 4, 286, 48 });
    m_title = PlaceControl(new QLineEdit(this), IDC_TITLE, { 14, 16, 272, 14 });
    m_title->setAccessibleName(QStringLiteral("Title"));
    // The suffix marks the title as a placeholder until the user types one or takes a suggestion.
    m_title->setText(title + (alarmMode ? QStringLiteral(": <New Alarm>") : QStringLiteral(": <New Filter>")));
    m_currentDisplay = PlaceControl(new QCheckBox(QStringLiteral("Apply to the current display only"), this),
        IDC_CURRENT_DISPLAY, { 14, 35, 150, 10 });
    m_currentDisplay->setChecked(true);
    auto* suggest1
        = PlaceControl(new ui::CMyXTButton(QStringLiteral("&Suggest #1"), this), IDC_SUGGEST_1, { 170, 33, 56, 14 });
    auto* suggest2
        = PlaceControl(new ui::CMyXTButton(QStringLiteral("&Suggest #2"), this), IDC_SUGGEST_2, { 230, 33, 56, 14 });
    auto* column = PlaceControl(
        new QLabel(QStringLiteral("The match is made with the value in this column:"), this), 0, { 7, 56, 286, 8 });
    m_column = PlaceControl(new QComboBox(this), IDC_COLUMN, { 7, 66, 286, 14 });
    column->setBuddy(m_column);
    auto* stringsGroup
        = PlaceControl(new QGroupBox(QStringLiteral("Strings to Test"), this), IDC_STRINGS_GROUP, { 7, 84, 286, 50 });
    auto* stringsLabel
        = PlaceControl(new QLabel(QStringLiteral("The value in the Column is compared with these string(s):"), this),
            IDC_STRINGS_LABEL, { 14, 95, 272, 8 });
    m_strings = PlaceControl(new QLineEdit(this), IDC_STRINGS, { 14, 105, 250, 14 });
    stringsLabel->setBuddy(m_strings);
    auto* pick = PlaceControl(new ui::CMyXTButton(QStringLiteral("?"), this), IDC_PICK_STRINGS, { 268, 105, 18, 14 });
    m_list = PlaceControl(
        new QCheckBox(QStringLiteral("Contains a list of optional strings separated by semi-colons"), this), IDC_LIST,
        { 14, 122, 272, 10 });
    // With several rows selected, choosing a column can fill in several values joined by
    // semi-colons, so the text starts out as a list.
    m_list->setChecked(display.selectedRows.size() > 1);
    auto* actionGroup
        = PlaceControl(new QGroupBox(QStringLiteral("&Action"), this), IDC_ACTION_GROUP, { 7, 138, 110, 62 });
    auto* actionLabel
        = PlaceControl(new QLabel(QStringLiteral("When matched:"), this), IDC_ACTION_LABEL, { 14, 150, 96, 8 });
    m_action = PlaceControl(new QComboBox(this), IDC_ACTION, { 14, 160, 96, 14 });
    actionLabel->setBuddy(m_action);
    auto* comparisonGroup
        = PlaceControl(new QGroupBox(QStringLiteral("Comparison"), this), IDC_COMPARISON_GROUP, { 123, 138, 170, 62 });
    m_comparison = PlaceControl(new QComboBox(this), IDC_COMPARISON, { 130, 150, 156, 14 });
    m_explanation = PlaceControl(new QLabel(this), IDC_EXPLANATION, { 130, 166, 156, 30 });
    m_explanation->setWordWrap(true);
    m_explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* note = PlaceControl(new QLabel(QStringLiteral("Press 'Finished' to launch the advanced editor so that you "
                                                        "can add help text and make other changes to this definition "
                                                        "before it is saved."),
                                  this),
        IDC_FINISHED_NOTE, { 7, 204, 286, 28 });
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* finished = PlaceControl(new ui::CMyXTButton(QStringLiteral("&Finished"), this), IDOK, { 189, 236, 50, 14 });
    auto* cancel = PlaceControl(new ui::CMyXTButton(QStringLiteral("Cancel"), this), IDCANCEL, { 243, 236, 50, 14 });
    for (ui::CMyXTButton* button : { suggest1, suggest2, pick, finished, cancel })
        button->SetupButton(0);
    finished->setDefault(true);
    // The controls that make sense only once a column is chosen; UpdateControls switches them
    // together. Finished is among them, while the title, the display check box, the column list
    // and Cancel stay usable.
    m_dependent = { m_comparison, m_strings, m_list, finished, suggest1, suggest2, actionGroup, actionLabel,
        comparisonGroup, stringsLabel, stringsGroup, note, m_explanation, m_action, pick };

    // activated is sent for choices by the user and not for setCurrentIndex, so OnInitDialog has
    // to call OnComparisonChosen and UpdateControls itself.
    connect(m_column, &QComboBox::activated, this, &CAlarmFilterWizard::OnColumnChosen);
    connect(m_comparison, &QComboBox::activated, this, &CAlarmFilterWizard::OnComparisonChosen);
    connect(pick, &QPushButton::clicked, this, &CAlarmFilterWizard::OnPickStrings);
    connect(suggest1, &QPushButton::clicked, this, [this] { OnSuggest(false); });
    connect(suggest2, &QPushButton::clicked, this, [this] { OnSuggest(true); });
    connect(finished, &QPushButton::clicked, this, &CAlarmFilterWizard::accept);
    connect(cancel, &QPushButton::clicked, this, &CAlarmFilterWizard::reject);
}

void CAlarmFilterWizard::OnInitDialog()
{
    CBaseJockDialog::OnInitDialog();
    setWindowTitle(m_alarmMode ? QStringLiteral("Alarm Wizard") : QStringLiteral("Filter Wizard"));
    setWindowIcon(ui::LoadIconResource(ui::IDR_MAINFRAME));
    if (m_alarmMode) {
        // The item data is 1 for Show and 0 for Hide, which OnSuggest and BuildResult read. In
        // alarm mode neither reads it.
        m_action->addItem(QStringLiteral("Alarm"), 1);
    } else {
        m_action->addItem(QStringLiteral("Show"), 1);
        m_action->addItem(QStringLiteral("Hide"), 0);
    }
    for (const alarm_filter_wizard::Comparison& comparison : alarm_filter_wizard::kComparisons)
        m_comparison->addItem(QLatin1StringView(comparison.text), comparison.itemData);
    m_action->setCurrentIndex(0);
    // Index 1 is "Text: Contains", the second entry of kComparisons.
    m_comparison->setCurrentIndex(1);
    // Gives the explanation and m_operator their first values; without it a title suggested before
    // any change of comparison would lack its word.
    OnComparisonChosen();

    QStringList titles;
    for (const display::CDspColumn& column : m_display.format.GetColumns()) {
        // Columns are found again by their title, so one without a title could not be chosen.
        if (!column.GetTitle().isEmpty())
            titles.append(column.GetTitle());
    }
    std::sort(titles.begin(), titles.end());
    // The blank first entry stands for no choice and keeps the dependent controls disabled until
    // the user picks a column.
    m_column->addItem(QString());
    m_column->addItems(titles);
    m_column->setCurrentIndex(0);
    UpdateControls();
    m_column->setFocus();
}

// Must run after each change of the column, as the enabled state is taken from the text the combo
// box shows.
void CAlarmFilterWizard::UpdateControls()
{
    const bool chosen = !m_column->currentText().isEmpty();
    for (QWidget* control : std::as_const(m_dependent))
        control->setEnabled(chosen);
}

void CAlarmFilterWizard::OnColumnChosen()
{
    // Emptied first, so going back to the blank entry also clears the strings field below.
    m_known.clear();
    const QString title = m_column->currentText();
    if (!title.isEmpty()) {
        const std::vector<display::CDspColumn>& columns = m_display.format.GetColumns();
        // The combo box holds sorted titles, so its index says nothing about the display's column;
        // the title is looked up instead. If two columns share a title, the first one is used.
        const auto column = std::find_if(
            columns.begin(), columns.end(), [&title](const display::CDspColumn& c) { return c.GetTitle() == title; });
        if (column != columns.end()) {
            for (const int row : std::as_const(m_display.selectedRows)) {
                // A selected row that the display has no entry for is passed over.
                if (m_display.format.GetRowEntry(row) != nullptr)
                    m_known.append(m_display.format.GetCellText(row, column->GetCellIndex()).toString());
            }
        }
    }
    // unique removes only neighbouring duplicates, so the values must be sorted first: B, A, B
    // becomes A, B, B and then A, B, shown as "A;B".
    std::sort(m_known.begin(), m_known.end());
    m_known.erase(std::unique(m_known.begin(), m_known.end()), m_known.end());
    // Replaces whatever was typed for the column chosen before.
    m_strings->setText(m_known.join(u';'));
    UpdateControls();
}

void CAlarmFilterWizard::OnComparisonChosen()
{
    const int index = m_comparison->currentIndex();
    // With nothing chosen the index is -1, which must not reach the table.
    if (index < 0)
        return;
    const alarm_filter_wizard::Comparison& comparison = alarm_filter_wizard::kComparisons[std::size_t(index)];
    m_explanation->setText(QLatin1StringView(comparison.explanation));
    m_operator = QLatin1StringView(comparison.word);
}

void CAlarmFilterWizard::OnPickStrings()
{
    // The picker offers the values found in the selected rows and is given those now in the field,
    // split at each semi-colon whether or not the list box is ticked.
    ui::CMultiSelect picker(
        this, nullptr, m_settings, QStringLiteral("Strings"), m_known, m_strings->text().split(u';'));
    // Cancel leaves the field alone. Picking several values does not tick the list box; accept
    // asks about that later.
    if (picker.exec() == QDialog::Accepted)
        m_strings->setText(picker.GetSelected().join(u';'));
}

QStringList CAlarmFilterWizard::Items(const QString& strings) const
{
    // "A;B" gives the two items A and B when the box is ticked and the one item "A;B" when it is
    // not. Blanks around an item are kept.
    return m_list->isChecked() ? strings.split(u';') : QStringList { strings };
}

// The second suggestion names the actual values, as in "Jobs: Show if 'Status' contains 'A' or
// 'B'"; the first puts the word 'Value' in their place. Either one replaces the whole title.
void CAlarmFilterWizard::OnSuggest(bool second)
{
    using alarm_filter_wizard::quoted;
    QString prefix;
    // An alarm's title has no Show or Hide prefix, as its one action is to raise the alarm.
    if (!m_alarmMode)
        prefix = m_action->currentData().toUInt() != 0 ? QStringLiteral("Show if ") : QStringLiteral("Hide if ");
    QString title = m_display.caption + QStringLiteral(": ") + prefix + quoted(m_column->currentText()) + u' '
        + m_operator + u' ';
    if (second) {
        QStringList values = Items(m_strings->text());
        for (QString& value : values)
            value = quoted(value);
        title += values.join(QStringLiteral(" or "));
    } else {
        title += quoted(QStringLiteral("Value"));
    }
    m_title->setText(title);
}

bool CAlarmFilterWizard::CheckNumbers(const QString& strings)
{
    // Blanks are dropped from this copy only, so "10; 20" passes while the criterion still gets
    // the text as typed.
    QString compact = strings;
    compact.remove(u' ');
    for (const QString& item : Items(compact)) {
        if (alarm_filter_wizard::isNumber(item))
            continue;
        // Asks about the first bad item only: Yes accepts the rest unseen, and any other answer
        // sends the user back to the dialog.
        return m_boxes.ask(QStringLiteral("Strings to Test"),
                   QStringLiteral("You have selected a Number Comparison but '") + item
                       + QStringLiteral("' is not a valid number.\n\nContinue?"),
                   {})
            == BoxAnswer::Yes;
    }
    return true;
}

bool CAlarmFilterWizard::CheckKnown(const QString& strings)
{
    for (const QString& item : Items(strings)) {
        // The known values come from the rows selected when the wizard was opened for this column,
        // compared exactly, letter case and blanks included. With no selected rows there are none,
        // so the first item already brings up the question.
        if (m_known.contains(item))
            continue;
        return m_boxes.ask(QStringLiteral("Strings to Test"),
                   QStringLiteral("You have selected an Exact Comparison but '") + item
                       + QStringLiteral("' is not a known value for the column '") + m_column->currentText()
                       + QStringLiteral("'.\n\nContinue?"),
                   {})
            == BoxAnswer::Yes;
    }
    return true;
}

void CAlarmFilterWizard::accept()
{
    // The trimmed copies are what gets checked and stored; the fields keep their text in case the
    // user is sent back.
    const QString title = alarm_filter_wizard::withoutLeadingBlanks(m_title->text());
    const QString strings = alarm_filter_wizard::withoutLeadingBlanks(m_strings->text());
    if (title.isEmpty()) {
        m_boxes.showError(QStringLiteral("Title"), QStringLiteral("The title must be entered."));
        return;
    }
    if (strings.isEmpty()) {
        m_boxes.showError(QStringLiteral("Text / Number"), QStringLiteral("The text / number value must be entered."));
        return;
    }
    const quint32 comparison = m_comparison->currentData().toUInt();
    // Comes before the value checks because Items and BuildResult read the check box that the
    // answer may tick.
    if (strings.contains(u';') && !m_list->isChecked()) {
        const BoxAnswer answer = m_boxes.ask(QStringLiteral("Strings to Test"),
            QStringLiteral("The 'Strings to Test' contain a semi-colon (;) which is used to delimit a list of optional "
                           "strings.\n\nIs 'Strings to Test' a list of strings (Yes) or a single string (No)?"),
            { BoxButtons::Icon::Question, BoxAnswer::Yes, true });
        // Cancel returns to the dialog; No goes on with the box unticked, so the semi-colon stays
        // part of a single string.
        if (answer == BoxAnswer::Cancel)
            return;
        if (answer == BoxAnswer::Yes)
            m_list->setChecked(true);
    }
    // The text modes are 0 to 2, so this picks out the number comparisons.
    if (comparison >= 3 && !CheckNumbers(strings))
        return;
    // Covers both kinds of equality. Number equality, 256, goes through both checks and may ask
    // twice; it is looked up here as text, so "10.0" is not known when the column shows "10".
    if ((comparison == 0 || comparison == 256) && !CheckKnown(strings))
        return;
    // The result is built before the dialog closes, so it is ready when the caller sees the dialog
    // accepted.
    BuildResult(title, strings);
    CBaseJockDialog::accept();
}

void CAlarmFilterWizard::BuildResult(const QString& title, const QString& strings)
{
    const quint32 comparison = m_comparison->currentData().toUInt();
    CCriterion criterion;
    // Splits the item data again: 262 gives match mode 6 and, not being below 3, the number type.
    criterion.SetMatch(comparison & 0xFF)
        .SetValueType(comparison < 3 ? kValueText : kValueNumber)
        .SetDisplayType(m_display.displayType)
        .SetEnabled(true)
        .SetValueList(m_list->isChecked())
        .SetColumnTitle(m_column->currentText())
        .SetExactTitle(true)
        .SetValue(strings);
    // With the box unticked the list of displays is empty and names no display.
    const QStringList displays = m_currentDisplay->isChecked() ? QStringList { m_display.displayTitle } : QStringList();
    const QString stamp = StampText(m_definitions.Now());
    const QString& user = m_definitions.GetSessionUserName();
    if (m_alarmMode) {
        // Comes first, so that the values set below have the last word over those of a new alarm.
        m_alarm.InitNew(user, m_definitions.Now());
        m_alarm.SetComment({ QStringLiteral("This alarm created %1 by %2").arg(stamp, user) });
        // A prompt for the user to replace in the advanced editor that the note on the dialog
        // speaks of.
        m_alarm.SetDescription({ QStringLiteral("<Enter the description of the alarm here.>") });
        m_alarm.SetDisplays(displays);
        // Goes into test 0, the same test whose flags are set below.
        m_alarm.AddCriterion(0, criterion);
        m_alarm.SetTitle(title);
        m_alarm.SetTestFlags(0, alarm_filter_wizard::kAlarmTestFlags);
        m_alarm.SetRaiseMode(0);
        m_alarm.SetAutoCancel(true);
        m_alarm.SetLevel(2);
        return;
    }
    // Clears the filter first, so that it ends up with just this one criterion.
    m_filter.Reset();
    m_filter.AddCriterion(criterion);
    m_filter.SetCommentLines({ QStringLiteral("This filter created %1 by %2").arg(stamp, user) });
    m_filter.SetDisplays(displays);
    m_filter.SetTitle(title);
    // The chosen action's item data decides between show and hide; the other two flags are the
    // same for either.
    m_filter.SetFlags((m_action->currentData().toUInt() != 0 ? kFilterShow : kFilterHide) | kFilterDo | kFilterAny);
}

} // namespace tw::alarms
