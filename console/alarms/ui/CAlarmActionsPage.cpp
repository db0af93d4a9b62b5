/*
 * Edits the actions of an alarm definition: the action switches, the expiration, the repeat rule,
 * the sound file and the SMS recipient. LoadDefinition copies the definition into the controls and
 * remembers the minutes as loaded; SaveDefinition writes the controls back and uses that memory so
 * that untouched minutes keep their stored value. Validate checks the typed minutes and the
 * recipient and is meant to pass before a save. ApplyEnableRules derives the enabled state of
 * dependent controls from the check boxes after a load and after a click.
 */
#include "console/alarms/ui/CAlarmActionsPage.h"

#include "console/alarms/AlarmDefinition.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/ui/CMyXTButton.h"
#include "console/ui/CSpinButtonCtrl.h"
#include "console/ui/OwnFileDialog.h"
#include "console/ui/TypedComboBox.h"
#include "platform/sound/SoundPlayer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <tuple>

namespace tw::alarms {
namespace alarm_actions_page {

// One action switch: its check box and the definition's flag.
struct Switch {
    // Also the key by which box() finds the check box again.
    int id;
    const char* text;
    // Place on the 320 x 212 template that the constructor sets.
    QRect units;
    // With the getter and setter held as member pointers, one loop loads all the switches and
    // another saves them.
    bool (CAlarmDefinition::*get)() const;
    void (CAlarmDefinition::*set)(bool);
};

using Page = CAlarmActionsPage;
// The constructor fills m_switches in this order, and loading and saving pair the two lists by
// index, so the order must stay the same in both. The two "Run script" rows differ by id: the
// first is the console's, the second the agent's. The SMTP row is indented because it depends on
// the console script above it.
const Switch kSwitches[] = {
    { Page::IDC_ARCHIVE, "Add entry to archive", { 14, 18, 130, 10 }, &CAlarmDefinition::GetArchive,
        &CAlarmDefinition::SetArchive },
    { Page::IDC_EVENT_LOG, "Add entry to event log", { 14, 30, 130, 10 }, &CAlarmDefinition::GetEventLog,
        &CAlarmDefinition::SetEventLog },
    { Page::IDC_LOGFILE, "Add entry to logfile", { 14, 42, 130, 10 }, &CAlarmDefinition::GetLogfile,
        &CAlarmDefinition::SetLogfile },
    { Page::IDC_PLAY_SOUND, "Play sound file", { 14, 54, 130, 10 }, &CAlarmDefinition::GetPlaySound,
        &CAlarmDefinition::SetPlaySound },
    { Page::IDC_RESTORE, "Restore user interface", { 14, 66, 130, 10 }, &CAlarmDefinition::GetRestoreUserInterface,
        &CAlarmDefinition::SetRestoreUserInterface },
    { Page::IDC_CLIENT_SCRIPT, "Run script", { 14, 78, 130, 10 }, &CAlarmDefinition::GetRunClientScript,
        &CAlarmDefinition::SetRunClientScript },
    { Page::IDC_SMTP, "E-mail (SMTP)", { 26, 90, 118, 10 }, &CAlarmDefinition::GetSmtpMail,
        &CAlarmDefinition::SetSmtpMail },
    { Page::IDC_MAPI, "E-mail (MAPI Client)", { 14, 102, 130, 10 }, &CAlarmDefinition::GetMapiMail,
        &CAlarmDefinition::SetMapiMail },
    { Page::IDC_SMS, "SMS via GSM phone", { 14, 114, 130, 10 }, &CAlarmDefinition::GetSms, &CAlarmDefinition::SetSms },
    { Page::IDC_AGENT_SCRIPT, "Run script", { 14, 140, 130, 10 }, &CAlarmDefinition::GetRunAgentScript,
        &CAlarmDefinition::SetRunAgentScript },
};

// The switches the simple interface keeps off.
constexpr int kNotInSimpleUi[]
    = { Page::IDC_SMTP, Page::IDC_SMS, Page::IDC_MAPI, Page::IDC_CLIENT_SCRIPT, Page::IDC_AGENT_SCRIPT };

// The low 31 bits of the expiration and the low 28 bits of the repeats hold minutes. The values
// mask the stored words on load and cap the typed numbers on save, so that digits cannot spill
// into the bits above.
constexpr std::uint32_t kExpirationMinutes = 0x7FFFFFFF;
constexpr std::uint32_t kRepeatMinutes = 0x0FFFFFFF;

// The typed digits as a number, at most `maximum`; none gives 0.
std::uint32_t typedMinutes(const QString& text, std::uint32_t maximum)
{
    // Wider than the result, because a capped value times ten may not fit in 32 bits.
    std::uint64_t value = 0;
    for (const QChar c : text) {
        // Reading stops at the first character that is not a digit: "12a3" gives 12.
        if (c < u'0' || c > u'9')
            break;
        // The cap applies after each digit, so text of any length cannot overflow. With a maximum
        // of 268435455, "9999999999" gives 268435455.
        value = std::min<std::uint64_t>(value * 10 + std::uint64_t(c.unicode() - u'0'), maximum);
    }
    return std::uint32_t(value);
}

QString shownMinutes(std::uint32_t minutes)
{
    // A count outside the arrows' range shows as the nearest limit. The shown text may therefore
    // differ from the stored count, which is why the loaded count is remembered separately.
    return QString::number(std::clamp<std::uint32_t>(minutes, Page::kMinMinutes, Page::kMaxMinutes));
}

// An existing wave file; the dialog changes no folder of the console.
QString chooseWaveFile(QWidget* parent, const QString& current)
{
    ui::COwnFileDialog dialog(
        true, QStringLiteral("*.WAV"), current, {}, QStringLiteral("Wave files (*.WAV)|*.WAV|"), parent);
    // Cancelling gives an empty path, which OnChooseSound takes as no change.
    return dialog.DoModal() == QDialog::Accepted ? dialog.GetPathName() : QString();
}

} // namespace alarm_actions_page

// Only builds and connects the controls. The address book is read in OnInitDialog and the values
// come with LoadDefinition.
CAlarmActionsPage::CAlarmActionsPage(QWidget* parent, const AlarmEditorContext& context)
    : CBaseJockWizardPage(IDD, parent)
    , m_context(context)
    , m_book(context.addresses.definitions)
{
    using namespace alarm_actions_page;
    SetTemplateSize(320, 212);
    PlaceControl(new QLabel(QStringLiteral("User Interface:"), this), 0, { 7, 7, 100, 8 });
    PlaceControl(new QLabel(QStringLiteral("Agent:"), this), 0, { 7, 129, 100, 8 });
    for (const Switch& row : kSwitches)
        m_switches.append(check(row.id, QString::fromLatin1(row.text), row.units));
    auto* note = PlaceControl(
        new QLabel(QStringLiteral("Agent scripts are only supported if alarms are raised for each Entry or Agent "
                                  "(see Criteria)"),
            this),
        0, { 7, 154, 145, 26 });
    note->setWordWrap(true);
    auto* simpleNote = PlaceControl(
        new QLabel(QStringLiteral("Mail, SMS and scripts are not available in this edition of the console."), this),
        IDC_SIMPLE_NOTE, { 7, 182, 145, 28 });
    simpleNote->setWordWrap(true);
    simpleNote->setVisible(m_context.SimpleUi());

    // Lets digits or nothing through. The range is not checked while typing but in Validate.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    // Builds a minutes field with its arrows and returns both; used for the expiration and for the
    // repeats.
    const auto minutes = [this, &digits](int editId, int spinId, int y) {
        auto* edit = PlaceControl(new QLineEdit(this), editId, { 172, y, 40, 12 });
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
        auto* spin = PlaceControl(new ui::CSpinButtonCtrl(this), spinId, { 212, y, 10, 12 });
        spin->SetBuddy(edit);
        spin->SetRange(kMinMinutes, kMaxMinutes);
        return std::pair { edit, spin };
    };
    check(IDC_EXPIRATION, QStringLiteral("Expiration"), { 160, 7, 120, 10 });
    auto* expires = PlaceControl(new QLabel(QStringLiteral("Error automatically expires after:"), this),
        IDC_EXPIRATION_TEXT, { 172, 20, 140, 8 });
    std::tie(m_expirationMinutes, m_expirationSpin) = minutes(IDC_EXPIRATION_MINUTES, IDC_EXPIRATION_SPIN, 31);
    expires->setBuddy(m_expirationMinutes);
    PlaceControl(new QLabel(QStringLiteral("minutes"), this), IDC_EXPIRATION_UNIT, { 226, 33, 40, 8 });

    m_repeats = new QButtonGroup(this);
    const std::tuple<int, const char*, int> repeats[] = { { IDC_EVERY_TIME, "Every time the display is refreshed", 50 },
        { IDC_NOT_MORE_THAN, "Not more than once every", 62 }, { IDC_ONCE_ONLY, "Never - runs once only", 90 } };
    // The index becomes the button's id in the group. LoadDefinition and SaveDefinition use it as
    // kEveryTime, kNotMoreThan or kOnceOnly, so the rows must stay in step with those constants.
    for (int index = 0; index < 3; ++index) {
        const auto& [id, text, y] = repeats[index];
        m_repeats->addButton(
            PlaceControl(new QRadioButton(QString::fromLatin1(text), this), id, { 160, y, 153, 10 }), index);
    }
    std::tie(m_repeatMinutes, m_repeatSpin) = minutes(IDC_REPEAT_MINUTES, IDC_REPEAT_SPIN, 75);
    // The minutes stand in the sentence of the choice above them.
    m_repeatMinutes->setAccessibleName(m_repeats->button(1)->text());
    PlaceControl(new QLabel(QStringLiteral("minutes"), this), 0, { 226, 77, 40, 8 });

    m_soundGroup = PlaceControl(
        new QGroupBox(QStringLiteral("Sound File (.wav)"), this), IDC_SOUND_GROUP, { 160, 106, 153, 32 });
    m_soundLabel = PlaceControl(new QLabel(this), IDC_SOUND_FILE, { 166, 119, 120, 12 });
    m_soundLabel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Keeps a path that looks like markup from being shown as rich text.
    m_soundLabel->setTextFormat(Qt::PlainText);
    m_soundButton
        = PlaceControl(new ui::CMyXTButton(QStringLiteral("..."), this), IDC_SOUND_BUTTON, { 290, 118, 18, 14 });
    m_soundButton->SetupButton(0);

    auto* recipient = PlaceControl(new QGroupBox(QStringLiteral("SMS Recipient"), this), 0, { 160, 144, 153, 32 });
    m_recipient = PlaceControl(new QComboBox(this), IDC_SMS_RECIPIENT, { 166, 157, 74, 14 });
    m_recipient->setAccessibleName(recipient->title());
    ui::MakeTypedComboBox(m_recipient);
    // Pressing Enter on a typed name must not add it to the list; FillRecipients alone fills it.
    m_recipient->setInsertPolicy(QComboBox::NoInsert);
    auto* addresses = PlaceControl(
        new ui::CMyXTButton(QStringLiteral("GSM Addresses"), this), IDC_GSM_ADDRESSES, { 244, 157, 64, 14 });
    addresses->SetupButton(0);

    // The boxes are looked up by id, so this must come after they have been placed. The clicked
    // signal comes from the user and not from setChecked, so loading has to call ApplyEnableRules
    // itself.
    for (const int id : { int(IDC_EXPIRATION), int(IDC_PLAY_SOUND), int(IDC_CLIENT_SCRIPT) })
        connect(box(id), &QCheckBox::clicked, this, &CAlarmActionsPage::ApplyEnableRules);
    connect(m_soundButton, &QPushButton::clicked, this, &CAlarmActionsPage::OnChooseSound);
    connect(addresses, &QPushButton::clicked, this, &CAlarmActionsPage::OnGsmAddresses);
}

QCheckBox* CAlarmActionsPage::check(int id, const QString& text, const QRect& units)
{
    return PlaceControl(new QCheckBox(text, this), id, units);
}

QCheckBox* CAlarmActionsPage::box(int id) const
{
    // Finds a direct child named with the decimal id. The result is null for an id that has not
    // been placed, and callers use it unchecked.
    return findChild<QCheckBox*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CAlarmActionsPage::OnInitDialog()
{
    CBaseJockWizardPage::OnInitDialog();
    QString error;
    // An unreadable book leaves the list empty; the book's dialog says why.
    static_cast<void>(m_book.Load(nullptr, error));
    // Passes the current text so that a recipient already loaded survives the refill.
    FillRecipients(m_recipient->currentText());
    // Disabling leaves the check marks alone: SaveDefinition still writes these switches as they
    // were loaded.
    if (m_context.SimpleUi()) {
        for (const int id : alarm_actions_page::kNotInSimpleUi)
            box(id)->setEnabled(false);
    }
    ApplyEnableRules();
}

void CAlarmActionsPage::LoadDefinition(const CAlarmDefinition& alarm)
{
    using namespace alarm_actions_page;
    // Pairs box i with row i of kSwitches.
    for (qsizetype i = 0; i < m_switches.size(); ++i)
        m_switches[i]->setChecked((alarm.*kSwitches[i].get)());
    m_recipient->setCurrentText(alarm.GetSmsAddress());
    m_soundFile = alarm.GetSoundFile();
    ShowSoundFile();
    const std::uint32_t expiration = alarm.GetExpiration();
    const std::uint32_t repeats = alarm.GetRepeats();
    m_expirationMinutes->setText(shownMinutes(expiration & kExpirationMinutes));
    m_repeatMinutes->setText(shownMinutes(repeats & kRepeatMinutes));
    box(IDC_EXPIRATION)->setChecked((expiration & CAlarmDefinition::kExpires) != 0);
    // The interval flag is tested first and wins if both flags are set; with neither, the action
    // runs on every refresh.
    const int choice = (repeats & CAlarmDefinition::kRepeatInterval) != 0 ? kNotMoreThan
        : (repeats & CAlarmDefinition::kRepeatOnce) != 0                  ? kOnceOnly
                                                                          : kEveryTime;
    m_repeats->button(choice)->setChecked(true);
    // Taken after the controls are set, so that the remembered text is exactly what the field
    // shows and StoredMinutes can compare the two.
    m_loadedExpiration
        = { expiration & kExpirationMinutes, m_expirationMinutes->text(), box(IDC_EXPIRATION)->isChecked() ? 1 : 0 };
    // Removes just the two choice flags and keeps any other bits, so that an unchanged save writes
    // them back. The choice itself is added again by SaveDefinition.
    m_loadedRepeats = { repeats & ~(CAlarmDefinition::kRepeatInterval | CAlarmDefinition::kRepeatOnce),
        m_repeatMinutes->text(), choice };
    ApplyEnableRules();
}

// Reads the controls without checking them; a wrong count or a missing recipient is caught by
// Validate.
void CAlarmActionsPage::SaveDefinition(CAlarmDefinition& alarm) const
{
    using namespace alarm_actions_page;
    for (qsizetype i = 0; i < m_switches.size(); ++i) {
        // The setter is taken out first: GCC 12's bounds checking makes a
        // member call through an array element with an argument index past
        // the array.
        const auto set = kSwitches[i].set;
        (alarm.*set)(m_switches[i]->isChecked());
    }
    // The check box counts as the choice, 1 or 0, in the same form in which LoadDefinition
    // remembered it.
    std::uint32_t expiration = StoredMinutes(
        m_loadedExpiration, m_expirationMinutes, box(IDC_EXPIRATION)->isChecked() ? 1 : 0, kExpirationMinutes);
    // StoredMinutes returns the count without the flag, which is added from the box's present
    // state. The minutes are stored even when the box is off.
    if (box(IDC_EXPIRATION)->isChecked())
        expiration |= CAlarmDefinition::kExpires;
    std::uint32_t repeats = StoredMinutes(m_loadedRepeats, m_repeatMinutes, m_repeats->checkedId(), kRepeatMinutes);
    // At most one flag is added; "Every time" is stored as neither.
    if (m_repeats->checkedId() == kNotMoreThan)
        repeats |= CAlarmDefinition::kRepeatInterval;
    else if (m_repeats->checkedId() == kOnceOnly)
        repeats |= CAlarmDefinition::kRepeatOnce;
    alarm.SetExpiration(expiration);
    alarm.SetRepeats(repeats);
    alarm.SetSoundFile(m_soundFile);
    alarm.SetSmsAddress(m_recipient->currentText());
}

std::uint32_t CAlarmActionsPage::StoredMinutes(
    const LoadedMinutes& loaded, const QLineEdit* edit, int choice, std::uint32_t maximum)
{
    // Both the text and the choice must be unchanged for the loaded word to return. Say a count of
    // 0 was loaded with Expiration off and shows as kMinMinutes: untouched it is saved as 0, but
    // once the box is ticked the choice differs and the shown number is stored.
    if (edit->text() == loaded.shown && choice == loaded.choice)
        return loaded.word;
    return alarm_actions_page::typedMinutes(edit->text(), maximum);
}

bool CAlarmActionsPage::Validate()
{
    // A count in use outside the arrows' range would load back as another,
    // and an unchanged save would then store that one.
    using alarm_actions_page::typedMinutes;
    for (const auto& [inUse, edit, caption] :
        { std::tuple(box(IDC_EXPIRATION)->isChecked(), m_expirationMinutes, "Expiration"),
            std::tuple(m_repeats->checkedId() == kNotMoreThan, m_repeatMinutes, "Repeats") }) {
        // The cap lies one above the largest valid number, so a number that is too long stays too
        // large instead of being cut down to a valid one. An empty field gives 0.
        const std::uint32_t minutes = typedMinutes(edit->text(), std::uint32_t(kMaxMinutes) + 1);
        // A count whose option is off is not checked.
        if (!inUse || (minutes >= std::uint32_t(kMinMinutes) && minutes <= std::uint32_t(kMaxMinutes)))
            continue;
        // The page is activated before the message, and the field gets the focus afterwards with
        // its text selected, ready to be typed over.
        Activate();
        m_context.Boxes().showError(QLatin1StringView(caption),
            QStringLiteral("The number of minutes must be between %1 and %2.").arg(kMinMinutes).arg(kMaxMinutes));
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    // Trailing spaces are cut from a copy, so a recipient of blanks counts as missing while the
    // field keeps its text.
    QString recipient = m_recipient->currentText();
    while (!recipient.isEmpty() && recipient.back().isSpace())
        recipient.chop(1);
    // The recipient is required only while the SMS switch is on.
    if (!box(IDC_SMS)->isChecked() || !recipient.isEmpty())
        return true;
    Activate();
    m_context.Boxes().showError(
        QStringLiteral("SMS"), QStringLiteral("To send a SMS message the SMS Recipient field must be specified."));
    return false;
}

// Changes only what is enabled and leaves check marks and texts alone, so it can run any number of
// times.
void CAlarmActionsPage::ApplyEnableRules()
{
    const bool expires = box(IDC_EXPIRATION)->isChecked();
    for (const int id :
        { int(IDC_EXPIRATION_TEXT), int(IDC_EXPIRATION_MINUTES), int(IDC_EXPIRATION_SPIN), int(IDC_EXPIRATION_UNIT) })
        GetDlgItem(id)->setEnabled(expires);
    const bool sound = box(IDC_PLAY_SOUND)->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*> { m_soundButton, m_soundLabel, m_soundGroup })
        control->setEnabled(sound);
    // SMTP mail is offered only along with the console script. In the simple interface the box is
    // left alone, as this line would otherwise enable again what OnInitDialog disabled.
    if (!m_context.SimpleUi())
        box(IDC_SMTP)->setEnabled(box(IDC_CLIENT_SCRIPT)->isChecked());
}

void CAlarmActionsPage::ShowSoundFile()
{
    // Shortens the path in the middle so that its start and the file name's end stay visible. The
    // label is for display only: the full path stays in m_soundFile and in the tooltip.
    m_soundLabel->setText(m_soundLabel->fontMetrics().elidedText(
        m_soundFile, Qt::ElideMiddle, m_soundLabel->contentsRect().width() - 2 * m_soundLabel->margin()));
    m_soundLabel->setToolTip(m_soundFile);
}

void CAlarmActionsPage::resizeEvent(QResizeEvent* event)
{
    CBaseJockWizardPage::resizeEvent(event);
    // The room for the path may have changed with the size, so it is shortened afresh from the
    // full path.
    ShowSoundFile();
}

void CAlarmActionsPage::OnChooseSound()
{
    const QString chosen = m_context.chooseSound ? m_context.chooseSound(this, m_soundFile)
                                                 : alarm_actions_page::chooseWaveFile(this, m_soundFile);
    // An empty path means cancelled; the former sound stays and nothing is played.
    if (chosen.isEmpty())
        return;
    m_soundFile = chosen;
    ShowSoundFile();
    // Plays the new file at once so that the user hears the choice.
    m_context.sound.PlaySoundFile(m_soundFile);
}

void CAlarmActionsPage::OnGsmAddresses()
{
    CGsmAddressBookDlg dialog(this, m_context.addresses);
    dialog.exec();
    QString error;
    // The dialog edits a book of its own, so this page's copy is read again whatever way the
    // dialog was closed.
    static_cast<void>(m_book.Load(nullptr, error));
    FillRecipients(m_recipient->currentText());
}

void CAlarmActionsPage::FillRecipients(const QString& keep)
{
    QStringList names;
    m_book.GetNames(names);
    // A recipient who is not in the book is listed too, so that a refill does not lose the name.
    if (!keep.isEmpty())
        names.append(keep);
    // Sorting must come first, as std::unique removes only neighbouring duplicates. The names b,
    // a, a with c to keep give a, b, c.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    // Empty names are dropped because one blank entry is added at the top below.
    names.removeAll(QString());
    m_recipient->clear();
    m_recipient->addItem(QString());
    m_recipient->addItems(names);
    // Comes last, because clearing and refilling the list changes the current text.
    m_recipient->setCurrentText(keep);
}

} // namespace tw::alarms
