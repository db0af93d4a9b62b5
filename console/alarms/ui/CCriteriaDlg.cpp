/*
 * Edits one criterion: a display type, a column title and a value compared as text, number or time
 * span. The dialog works on its own copy, which accept fills only after the input has passed its
 * checks, so cancelling changes nothing. OnInitDialog fills the lists, then LoadCriterion selects
 * the stored values in them, and that order is required. The number m_valueType (0 text, 1 number,
 * 2 date) ties the radio buttons, the enabled fields and the stored type together. A change of
 * display type refills the column titles, and the state of OK follows the title.
 */
#include "console/alarms/ui/CCriteriaDlg.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/display/DisplayTypeNames.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/TypedComboBox.h"
#include "console/ui/WholeCharacterEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <array>

namespace tw::alarms {
namespace criteria_dlg {

// The item data is read back as a yes or no in accept, while LoadCriterion selects by position, so
// "Exact" must stay first.
const std::array<ui::CBaseDialog::ComboItem, 2> kTitleMatches { { { 1, QStringLiteral("Exact") },
    { 0, QStringLiteral("Contains") } } };
const std::array<ui::CBaseDialog::ComboItem, 3> kTextMatches { { { kMatchEquals, QStringLiteral("Exact") },
    { kMatchContains, QStringLiteral("Contains") }, { kMatchNotContains, QStringLiteral("Does not contain") } } };
const std::array<ui::CBaseDialog::ComboItem, 6> kNumberMatches { {
    { kMatchEquals, QStringLiteral("Equal to (=)") },
    { kMatchLess, QStringLiteral("Less than (<)") },
    { kMatchLessOrEqual, QStringLiteral("Less than or equal to(<=)") },
    { kMatchGreater, QStringLiteral("Greater than (>)") },
    { kMatchGreaterOrEqual, QStringLiteral("Greater than or equal to (>=)") },
    { kMatchNotEqual, QStringLiteral("Not equal to (!=)") },
} };
const std::array<ui::CBaseDialog::ComboItem, 4> kDateMatches { {
    { kMatchBeforeByMore, QStringLiteral("In the past by more than") },
    { kMatchBeforeByLess, QStringLiteral("In the past by less than") },
    { kMatchAfterByLess, QStringLiteral("In the future by less than") },
    { kMatchAfterByMore, QStringLiteral("In the future by more than") },
} };

// The units of a date and time value: their names and seconds; a year is
// 52 weeks. Each unit is the step before it times the next step. Seconds
// are 64-bit: 99999 years do not fit 32 bits.
constexpr std::array<const char*, 6> kUnitNames { "seconds", "minutes", "hours", "days", "weeks", "years" };
constexpr std::array<quint64, 6> kUnitSeconds { 1, 60, 3600, 86400, 604800, 31449600 };
// Entry i leads from unit i to unit i + 1, so there is one entry fewer than there are units.
constexpr std::array<quint64, 5> kUnitSteps { 60, 60, 24, 7, 52 };

// The seconds shown in the largest unit that divides them: 7200 is 2 hours,
// 0 is 0 years.
std::pair<quint64, int> splitSeconds(quint64 seconds)
{
    quint64 amount = seconds;
    int unit = 0;
    // Climbs while the amount divides evenly: 90000 seconds become 1500 minutes, then 25 hours,
    // and stop there because 25 is no multiple of 24. The unit returned is also the index in the
    // unit list.
    while (unit < int(kUnitSteps.size()) && amount % kUnitSteps[std::size_t(unit)] == 0) {
        amount /= kUnitSteps[std::size_t(unit)];
        ++unit;
    }
    return { amount, unit };
}

// A list value as stored: its items (as the list splitter cuts them: a ";"
// at the very end adds no item) trimmed of blanks and joined again.
QString joinTrimmedItems(const QString& value)
{
    if (value.isEmpty())
        return value;
    QStringList items = value.split(u';');
    // "a;b;" splits into three parts, the last one empty, and that one is dropped. Empty items
    // elsewhere stay, so " a ;; b;" becomes "a;;b".
    if (value.endsWith(u';'))
        items.removeLast();
    for (QString& item : items) {
        // Only the blank character is trimmed; tabs and other white space remain part of the item.
        while (item.startsWith(u' '))
            item.remove(0, 1);
        while (item.endsWith(u' '))
            item.chop(1);
    }
    return items.join(u';');
}

// The first entry is selected at once, so a list whose stored value is not found later still has a
// valid choice.
void fill(QComboBox* combo, const ui::CBaseDialog::ComboItem* items, std::size_t count)
{
    ui::CBaseDialog::FillComboWithData(combo, items, int(count));
    combo->setCurrentIndex(0);
}

// Selects the first entry whose item data is `data`; false, unchanged, when
// none has it.
bool selectData(QComboBox* combo, quint32 data)
{
    const int index = combo->findData(data);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}

// With nothing selected the item data is invalid and reads as 0.
quint32 currentData(const QComboBox* combo)
{
    return combo->currentData().toUInt();
}

// The picture beside the display type and the column title: a small grid
// of a display with its title row.
QPixmap displayPicture()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(0, 0, 128));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 2, 13, 11);
    painter.fillRect(2, 3, 12, 3, QColor(0, 0, 128));
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(2, 9, 13, 9);
    painter.drawLine(7, 6, 7, 12);
    return picture;
}

} // namespace criteria_dlg

// Any value type other than number or date is edited as text. The controls are created and
// connected here, but the lists stay empty until OnInitDialog.
CCriteriaDlg::CCriteriaDlg(QWidget* parent, const CCriterion& criterion, bool simpleUi,
    QList<customdisplay::CCusDspList*> customDisplays, MessageBoxPresenter& boxes)
    : CBaseDialog(IDD, parent, nullptr)
    , m_criterion(criterion)
    , m_simpleUi(simpleUi)
    , m_customDisplays(std::move(customDisplays))
    , m_boxes(boxes)
    , m_valueType(criterion.GetValueType() == kValueNumber ? 1
              : criterion.GetValueType() == kValueDate     ? 2
                                                           : 0)
{
    setWindowTitle(QStringLiteral("Criteria"));
    SetResizable(false);
    HideSizeGrip();
    SetTemplateSize(400, 178);
    const QPixmap picture = criteria_dlg::displayPicture();
    for (const auto& [id, y] : { std::pair { int(IDC_DISPLAY_PICTURE), 7 }, std::pair { int(IDC_COLUMN_PICTURE), 25 } })
        PlaceControl(new QLabel(this), id, { 7, y, 12, 12 })->setPixmap(picture);
    auto* displayTypeLabel = PlaceControl(new QLabel(QStringLiteral("Display type:"), this), 0, { 24, 9, 66, 8 });
    m_displayType = PlaceControl(new QComboBox(this), IDC_DISPLAY_TYPE, { 94, 7, 180, 14 });
    displayTypeLabel->setBuddy(m_displayType);
    auto* columnTitleLabel = PlaceControl(new QLabel(QStringLiteral("Column title:"), this), 0, { 24, 27, 66, 8 });
    m_columnTitle = PlaceControl(new QComboBox(this), IDC_COLUMN_TITLE, { 94, 25, 180, 14 });
    columnTitleLabel->setBuddy(m_columnTitle);
    // The title is matched against the display's column titles, in whole or
    // in part, as typed.
    ui::MakeTypedComboBox(m_columnTitle);
    m_columnTitle->setInsertPolicy(QComboBox::NoInsert);
    auto* titleMatchLabel = PlaceControl(new QLabel(QStringLiteral("Title match:"), this), 0, { 24, 45, 66, 8 });
    m_titleMatch = PlaceControl(new QComboBox(this), IDC_TITLE_MATCH, { 94, 43, 90, 14 });
    titleMatchLabel->setBuddy(m_titleMatch);

    PlaceControl(new QGroupBox(QStringLiteral("Value"), this), 0, { 7, 62, 386, 90 });
    auto* matchLabel = PlaceControl(new QLabel(QStringLiteral("Match:"), this), 0, { 104, 74, 60, 8 });
    auto* valueLabel = PlaceControl(new QLabel(QStringLiteral("Value:"), this), 0, { 240, 74, 60, 8 });
    m_valueTypes = new QButtonGroup(this);
    const auto radio = [this](int id, const QString& text, int index, int y) {
        auto* button = PlaceControl(new QRadioButton(text, this), id, { 14, y, 86, 10 });
        // The button's id in the group is the value m_valueType takes when it is clicked.
        m_valueTypes->addButton(button, index);
    };
    radio(IDC_TEXT, QStringLiteral("&Text"), 0, 86);
    radio(IDC_NUMBER, QStringLiteral("&Number"), 1, 104);
    radio(IDC_DATE, QStringLiteral("&Time and Date"), 2, 122);
    m_textMatch = PlaceControl(new QComboBox(this), IDC_TEXT_MATCH, { 104, 84, 130, 14 });
    m_textValue = PlaceControl(new QLineEdit(this), IDC_TEXT_VALUE, { 240, 84, 146, 14 });
    m_numberMatch = PlaceControl(new QComboBox(this), IDC_NUMBER_MATCH, { 104, 102, 130, 14 });
    m_numberValue = PlaceControl(new QLineEdit(this), IDC_NUMBER_VALUE, { 240, 102, 146, 14 });
    m_numberValue->setMaxLength(kNumberLength);
    m_dateMatch = PlaceControl(new QComboBox(this), IDC_DATE_MATCH, { 104, 120, 130, 14 });
    m_amount = PlaceControl(new QLineEdit(this), IDC_AMOUNT, { 240, 120, 60, 14 });
    m_unit = PlaceControl(new QComboBox(this), IDC_UNIT, { 304, 120, 82, 14 });
    // "Match:" and "Value:" head the columns of the three value rows; each
    // row's fields take the heading above them as their name (the unit is
    // part of the date's value).
    for (QWidget* match : { m_textMatch, m_numberMatch, m_dateMatch })
        match->setAccessibleName(matchLabel->text());
    for (QWidget* value : { m_textValue, m_numberValue, m_amount })
        value->setAccessibleName(valueLabel->text());
    m_unit->setAccessibleName(valueLabel->text());
    m_list = PlaceControl(new QCheckBox(QStringLiteral("Value: contains an optional list of entries, where each entry "
                                                       "is separated by a semi-colon"),
                              this),
        IDC_LIST, { 14, 138, 372, 10 });

    auto* ok = PlaceControl(new ui::CMyXTButton(QStringLiteral("OK"), this), IDOK, { 289, 158, 50, 14 });
    auto* cancel = PlaceControl(new ui::CMyXTButton(QStringLiteral("Cancel"), this), IDCANCEL, { 343, 158, 50, 14 });
    ok->SetupButton(ui::IDB_CONTINUE);
    cancel->SetupButton(ui::IDB_ABORT);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CCriteriaDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CCriteriaDlg::reject);

    m_messages.On(shell::RegisteredMessage::Sensitivity, &CCriteriaDlg::OnSensitivity);
    connect(m_displayType, &QComboBox::currentIndexChanged, this, &CCriteriaDlg::OnDisplayTypeChange);
    // Typing re-evaluates OK at once; a title chosen from the list waits
    // for the posted update, when the edit shows it.
    connect(m_columnTitle, &QComboBox::editTextChanged, this, &CCriteriaDlg::UpdateOk);
    connect(m_columnTitle, &QComboBox::activated, this, &CCriteriaDlg::PostSensitivity);
    // The group reports clicks only, not a button checked by code, so LoadCriterion can check one
    // without coming through here; OnInitDialog calls UpdateValueControls for that case.
    connect(m_valueTypes, &QButtonGroup::idClicked, this, [this](int index) {
        m_valueType = index;
        UpdateValueControls();
    });
}

void CCriteriaDlg::OnInitDialog()
{
    using namespace criteria_dlg;
    CBaseDialog::OnInitDialog();
    fill(m_titleMatch, kTitleMatches.data(), kTitleMatches.size());
    fill(m_textMatch, kTextMatches.data(), kTextMatches.size());
    fill(m_numberMatch, kNumberMatches.data(), kNumberMatches.size());
    fill(m_dateMatch, kDateMatches.data(), kDateMatches.size());
    // The names go in by the order of kUnitSeconds, because accept uses the selected position as
    // the index into that table.
    for (const char* name : kUnitNames)
        m_unit->addItem(QLatin1StringView(name));
    m_unit->setCurrentIndex(0);
    // A valid amount is needed from the start: accept reads this field for text and number
    // criteria too.
    m_amount->setText(QStringLiteral("0"));

    // Blocks the combo's signals until this method ends, LoadCriterion included. The titles are
    // therefore refilled by direct calls to OnDisplayTypeChange, once for the first type and again
    // when the stored type is found.
    const QSignalBlocker quiet(m_displayType);
    if (m_simpleUi) {
        m_displayType->addItem(QStringLiteral("Custom"), quint32(display::kDisplayCustom));
    } else {
        QList<std::uint32_t> types;
        QStringList names;
        display::CDisplayTypeNames().GetAll(types, names);
        for (qsizetype i = 0; i < types.size(); ++i)
            m_displayType->addItem(names[i], quint32(types[i]));
    }
    m_displayType->setCurrentIndex(0);
    OnDisplayTypeChange();
    LoadCriterion();
    UpdateValueControls();
}

void CCriteriaDlg::OnDisplayTypeChange()
{
    // The titles depend on the selected type and, through m_customDisplays, on the custom displays
    // given to the dialog. Refilling discards what was typed in the title field.
    const QStringList titles
        = display::GetDisplayTypeColumnTitles(criteria_dlg::currentData(m_displayType), m_customDisplays);
    m_columnTitle->clear();
    for (const QString& title : titles) {
        if (!title.isEmpty())
            m_columnTitle->addItem(title);
    }
    m_columnTitle->setCurrentIndex(0);
    PostSensitivity();
}

// Posted so that UpdateOk runs after the current event has been dealt with and the combo's edit
// holds its final text.
void CCriteriaDlg::PostSensitivity()
{
    QCoreApplication::postEvent(this,
        new shell::RegisteredMessageEvent(shell::MessageRegistry::type(shell::RegisteredMessage::Sensitivity), 0, 0));
}

qint64 CCriteriaDlg::OnSensitivity(qint64, qint64)
{
    UpdateOk();
    return 0;
}

void CCriteriaDlg::LoadCriterion()
{
    using namespace criteria_dlg;
    // A stored type that is not in the list, as can happen when only "Custom" is offered, leaves
    // the first type selected.
    if (selectData(m_displayType, m_criterion.GetDisplayType()))
        OnDisplayTypeChange();
    // Has to come after the refill above, which resets the title field. The title is set as text,
    // so one the display does not have is still shown.
    m_columnTitle->setEditText(m_criterion.GetColumnTitle());
    m_titleMatch->setCurrentIndex(m_criterion.IsExactTitle() ? 0 : 1);
    QComboBox* match = m_textMatch;
    if (m_valueType == 1) {
        // A stored value longer than the field takes is shown whole, so that
        // OK stores it as it was rather than its first characters.
        ui::ShowStoredTextWhole(*m_numberValue, kNumberLength, m_criterion.GetValue());
        match = m_numberMatch;
    } else if (m_valueType == 2) {
        // A stored value that is not a number converts to 0 and appears as 0 years.
        const auto [amount, unit] = splitSeconds(m_criterion.GetValue().toULongLong());
        m_amount->setText(QString::number(amount));
        m_unit->setCurrentIndex(unit);
        match = m_dateMatch;
    } else {
        m_textValue->setText(m_criterion.GetValue());
    }
    m_valueTypes->button(m_valueType)->setChecked(true);
    // The list option does not apply to dates, so it is shown unchecked for them whatever was
    // stored.
    m_list->setChecked(m_criterion.IsValueList() && m_valueType != 2);
    // `match` points to the list of the row in use; a match value that list does not offer leaves
    // its first entry selected.
    selectData(match, m_criterion.GetMatch());
    UpdateOk();
}

// Disabling a row does not clear it, so switching between the types and back keeps what was
// entered.
void CCriteriaDlg::UpdateValueControls()
{
    m_textMatch->setEnabled(m_valueType == 0);
    m_textValue->setEnabled(m_valueType == 0);
    m_numberMatch->setEnabled(m_valueType == 1);
    m_numberValue->setEnabled(m_valueType == 1);
    m_dateMatch->setEnabled(m_valueType == 2);
    m_amount->setEnabled(m_valueType == 2);
    m_unit->setEnabled(m_valueType == 2);
    m_list->setEnabled(m_valueType != 2);
}

void CCriteriaDlg::UpdateOk()
{
    QString title = m_columnTitle->currentText();
    // Blanks at the end do not count, so a title of blanks alone keeps OK disabled. Only this
    // local copy is trimmed; the field itself is untouched.
    while (!title.isEmpty() && title.back() == u' ')
        title.chop(1);
    if (QWidget* ok = GetDlgItem(IDOK))
        ok->setEnabled(!title.isEmpty());
}

// Sets `amount` only on success. Text that is empty, not a number or too large for an int gets the
// first message; a number outside 0 to kMaxAmount gets the second. After either, the field is
// selected for retyping.
bool CCriteriaDlg::ReadAmount(quint32& amount)
{
    bool number = false;
    const int value = m_amount->text().trimmed().toInt(&number);
    if (!number) {
        m_boxes.showWarning(windowTitle(), QStringLiteral("Please enter an integer."));
    } else if (value < 0 || value > kMaxAmount) {
        m_boxes.showWarning(windowTitle(), QStringLiteral("Please enter an integer between 0 and %1.").arg(kMaxAmount));
    } else {
        amount = quint32(value);
        return true;
    }
    m_amount->setFocus();
    m_amount->selectAll();
    return false;
}

void CCriteriaDlg::accept()
{
    using namespace criteria_dlg;
    // The dialog can be accepted by other ways than a click on the button, so the disabled state
    // is checked here as well.
    if (QWidget* ok = GetDlgItem(IDOK); ok != nullptr && !ok->isEnabled())
        return;
    quint32 amount = 0;
    // Comes before the first change to m_criterion, so a rejected amount leaves the criterion as
    // it was. The field is read for each value type, not for dates alone, and must hold a valid
    // number in all of them.
    if (!ReadAmount(amount))
        return;
    m_criterion.SetDisplayType(currentData(m_displayType));
    m_criterion.SetExactTitle(currentData(m_titleMatch) != 0);
    m_criterion.SetColumnTitle(m_columnTitle->currentText());
    bool list = m_list->isChecked();
    if (m_valueType == 1) {
        m_criterion.SetValueType(kValueNumber).SetMatch(currentData(m_numberMatch));
        m_criterion.SetValue(m_numberValue->text());
    } else if (m_valueType == 2) {
        // An amount of 0 counts as 1, so a stored span is at least one unit: 0 hours are stored as
        // 3600 seconds, and 2 weeks as 1209600.
        const quint64 seconds = std::max<quint64>(amount, 1) * kUnitSeconds[std::size_t(m_unit->currentIndex())];
        m_criterion.SetValueType(kValueDate).SetMatch(currentData(m_dateMatch));
        m_criterion.SetValue(QString::number(seconds));
        // The check box may still be ticked from another value type, so it is overruled for a
        // date.
        list = false;
    } else {
        m_criterion.SetValueType(kValueText).SetMatch(currentData(m_textMatch));
        m_criterion.SetValue(m_textValue->text());
    }
    m_criterion.SetValueList(list);
    // Runs after the value has been stored, because it rewrites that value; without the list
    // option the text keeps its blanks and semicolons as typed.
    if (list)
        m_criterion.SetValue(joinTrimmedItems(m_criterion.GetValue()));
    CBaseDialog::accept();
}

} // namespace tw::alarms
