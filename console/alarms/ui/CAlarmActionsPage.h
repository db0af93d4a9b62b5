#pragma once
// CAlarmActionsPage (template 487): the alarm wizard's "Actions" page. Ten
// action switches (archive, event log, logfile, sound, restore, the client
// script with its SMTP mail, MAPI mail, SMS, the agent script), when a
// raised alarm expires, how often it may be raised again, the sound file
// and the SMS recipient.
//
// The two minute counts are digits only; their arrows step from 1 to 9999
// and a loaded count shows within that range, while a typed count is kept:
// saving writes it clamped to what its word holds (expiration 0 to
// 0x7FFFFFFF, repeats 0 to 0x0FFFFFFF), so no count sets a switch bit; an
// empty count saves 0. A count whose field, and whose switch or choice,
// stay as loaded saves the word's other bits as they were, so a count the
// arrows do not reach survives a look. The repeats choice writes bit 31
// ("Not more than once every") or bit 30 ("Never - runs once only"), a word
// with both loads as the first.
//
// A sound file chosen with "..." is played once, without waiting. The
// recipient is typed or chosen from the page's own GSM address book,
// loaded when the page opens and again after the "GSM Addresses" dialog,
// which keeps a typed recipient in the list. Validation refuses SMS without
// a recipient, and a minute count in use (expiration on, "Not more than
// once every") outside 1 to 9999. In the simple interface the SMTP, SMS,
// MAPI and both script switches stay disabled, their values loaded and
// saved as they were. UI thread only.

#include "console/alarms/sms/CGsmAddressBook.h"
#include "console/alarms/ui/AlarmEditorContext.h"
#include "console/ui/CBaseJockWizardPage.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
namespace tw::ui {
class CMyXTButton;
class CSpinButtonCtrl;
} // namespace tw::ui

namespace tw::alarms {

class CAlarmDefinition;

class CAlarmActionsPage final : public ui::CBaseJockWizardPage {
    Q_OBJECT

public:
    static constexpr int IDD = 487;
    enum ControlId : int {
        IDC_SMS_RECIPIENT = 1001,
        IDC_RESTORE = 1024,
        IDC_REPEAT_MINUTES = 1041,
        IDC_GSM_ADDRESSES = 1042,
        IDC_EVERY_TIME = 1045,
        IDC_NOT_MORE_THAN = 1046,
        IDC_ONCE_ONLY = 1047,
        IDC_REPEAT_SPIN = 1064,
        IDC_SOUND_BUTTON = 1065,
        IDC_EVENT_LOG = 1355,
        IDC_ARCHIVE = 1356,
        IDC_CLIENT_SCRIPT = 1357,
        IDC_AGENT_SCRIPT = 1359,
        IDC_EXPIRATION = 1360,
        IDC_EXPIRATION_MINUTES = 1361,
        IDC_EXPIRATION_SPIN = 1362,
        IDC_EXPIRATION_TEXT = 1364,
        IDC_EXPIRATION_UNIT = 1365,
        IDC_PLAY_SOUND = 1368,
        IDC_MAPI = 1369,
        IDC_SOUND_FILE = 1371,
        IDC_SOUND_GROUP = 1372,
        IDC_SMTP = 1377,
        IDC_LOGFILE = 1378,
        IDC_SMS = 1379,
        IDC_SIMPLE_NOTE = 1938,
    };
    enum Repeats : int { kEveryTime = 0, kNotMoreThan = 1, kOnceOnly = 2 };
    static constexpr int kMinMinutes = 1;
    static constexpr int kMaxMinutes = 9999;

    // `context` must outlive the page.
    CAlarmActionsPage(QWidget* parent, const AlarmEditorContext& context);

    // SMS without a recipient, or minutes in use out of range: this page
    // shown, said, false.
    bool Validate() override;

    void LoadDefinition(const CAlarmDefinition& alarm);
    void SaveDefinition(CAlarmDefinition& alarm) const;

    // The sound file as chosen (the page shows it shortened).
    const QString& SoundFile() const { return m_soundFile; }
    void OnChooseSound();
    void OnGsmAddresses();

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A minute count as loaded: its word without the switch bits, the text
    // its field showed and its switch (1 on) or repeats choice.
    struct LoadedMinutes {
        std::uint32_t word = 0;
        QString shown;
        int choice = -1;
    };
    // The loaded word while `edit` and `choice` are as loaded, else the
    // typed count up to `maximum`.
    static std::uint32_t StoredMinutes(
        const LoadedMinutes& loaded, const QLineEdit* edit, int choice, std::uint32_t maximum);

    QCheckBox* check(int id, const QString& text, const QRect& units);
    QCheckBox* box(int id) const;
    void ApplyEnableRules();
    void ShowSoundFile();
    // The book's names and `keep`, sorted and each once, after an empty entry.
    void FillRecipients(const QString& keep);

    const AlarmEditorContext& m_context;
    CGsmAddressBook m_book;
    QString m_soundFile;
    QList<QCheckBox*> m_switches;
    QLineEdit* m_expirationMinutes;
    QLineEdit* m_repeatMinutes;
    ui::CSpinButtonCtrl* m_expirationSpin;
    ui::CSpinButtonCtrl* m_repeatSpin;
    QButtonGroup* m_repeats;
    LoadedMinutes m_loadedExpiration;
    LoadedMinutes m_loadedRepeats;
    QLabel* m_soundLabel;
    QGroupBox* m_soundGroup;
    ui::CMyXTButton* m_soundButton;
    QComboBox* m_recipient;
};

} // namespace tw::alarms
