#pragma once
// CPrefs: the console's program settings, one value per row of PrefsTable.h
// and the grid font, each with a built-in value. Construction gives the
// built-in values; PrefsStorage loads, saves, exports and imports them as a
// whole. Temporary objects carry the built-in values for "Defaults" buttons.
//
// The object is the typed settings object that settings-dependent services
// follow: changed is emitted after a setter or a whole run of PrefsStorage
// has changed some value (at most once per run), and the communication
// preferences (CommsPreferencesSource) are read from the values here.
//
// The composition root owns the console's object; UI thread only.

#include "console/connections/CommsPreferencesSource.h"
#include "console/core/LOGFONT.h"
#include "console/definitions/OutsideEditor.h"
#include "console/settings/PrefsTable.h"
#include "console/ui/core/OutBarColours.h"
#include "platform/mail/SmtpSender.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace tw::settings {

class CPrefs final : public connections::CommsPreferencesSource, public ui::ChooserPreferencesSource {
    Q_OBJECT

public:
    // "Logfile Show" bits: scripts sent to agents, and their results.
    static constexpr std::uint32_t kTraceScriptsBit = 1;
    static constexpr std::uint32_t kTraceOutputBit = 2;
    // "Comms Encryption" after every run of PrefsStorage.
    static constexpr std::uint32_t kForcedEncryption = 3;

    // The built-in defaults of the six background rows; the tiled picture's
    // rule of PrefsStorage may replace them for the object's life.
    struct BackgroundDefaults {
        std::uint32_t display = 4;
        std::uint32_t interval = 300;
        std::uint32_t cycle = 0;
        std::uint32_t random = 0;
        std::uint32_t superimpose = 0;
        QString bitmap;
    };

    // Every value at its built-in value.
    CPrefs();

    // Holds changed back until the batch ends, then emits it once when some
    // value changed meanwhile. Batches nest.
    class ChangeBatch {
    public:
        explicit ChangeBatch(CPrefs& prefs);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        CPrefs& m_prefs;
    };

    // The value of an integer row, and of a text row. Setters emit changed
    // (or mark the batch) when the value differs.
    std::uint32_t GetValue(PrefId id) const { return m_values[std::size_t(id)]; }
    const QString& GetText(PrefId id) const { return m_texts[std::size_t(id)]; }
    void SetValue(PrefId id, std::uint32_t value);
    void SetText(PrefId id, const QString& text);
    const LOGFONT& GetGridFont() const { return m_gridFont; }
    void SetGridFont(const LOGFONT& font);

    // The built-in value of a row: the table's, the classic system colour of
    // the two colour rows, the background defaults of the background rows.
    std::uint32_t DefaultValue(PrefId id) const;
    QString DefaultText(PrefId id) const;
    // "List Display Custom LOGFONT": height 13, weight 400, "Arial".
    static LOGFONT DefaultGridFont();
    const BackgroundDefaults& GetBackgroundDefaults() const { return m_backgroundDefaults; }
    void SetBackgroundDefaults(const BackgroundDefaults& defaults) { m_backgroundDefaults = defaults; }
    // Every row and the font at the built-in value.
    void SetBuiltInValues();

    // Trace flags, the bits of "Logfile Show" (no save here: PrefsStorage
    // saves when a trace command changes them).
    std::uint32_t GetTraceFlags() const { return GetValue(kLogfileShow); }
    bool GetTraceScripts() const { return (GetTraceFlags() & kTraceScriptsBit) != 0; }
    bool GetTraceOutput() const { return (GetTraceFlags() & kTraceOutputBit) != 0; }
    // The rows "Custom script commands (->)" (bit 1) and "Custom script
    // results (<-)" (bit 2), each checked when its bit is set.
    void GetCustomMenuOutputs(QStringList& names, QList<std::uint32_t>& bits, QList<bool>& checked) const;
    // "Logfile Show" becomes the OR of the bits of the checked rows.
    void SetCustomMenuOutputs(const QList<std::uint32_t>& bits, const QList<bool>& checked);
    // The four logging flags to 0 (not saved).
    void ClearLoggingFlags();

    connections::CommsPreferences GetCommsPreferences() const override;
    // The chooser rows the outlook bar follows (smooth scrolling always off).
    ui::ChooserPreferences GetChooserPreferences() const override;

    // "Text Editor" when it names a program (with its words as arguments),
    // else the user's editor ($VISUAL, then $EDITOR, then the desktop's);
    // the file's path is the last argument.
    definitions::EditorCommand GetTextEditorCommand(const QString& filePath) const;

    // Readers of the values that other windows name.
    QString GetSmtpServer() const { return GetText(kAlarmsSmtpAddress); }
    QString GetSmtpUserName() const { return GetText(kAlarmsSmtpUsername); }
    QString GetSmtpPassword() const { return GetText(kAlarmsSmtpPassword); }
    bool GetSmtpAuthentication() const { return GetValue(kAlarmsSmtpAuthenticate) != 0; }
    QString GetSmtpSender() const { return GetText(kAlarmsSenderAddress); }
    // The server of the alarm mail ("name" or "name:port", port 25 by
    // default), with the user name and password when the SMTP-authentication
    // preference is on.
    mail::SmtpServer GetSmtpAccount() const;
    std::uint32_t GetAlarmFlags() const { return GetValue(kAlarmsShow); }
    bool GetAlarmStatusBar() const { return (GetAlarmFlags() & 1) != 0; }
    bool GetAlarmDialogBar() const { return (GetAlarmFlags() & 2) != 0; }
    bool GetAlarmBrowser() const { return (GetAlarmFlags() & 4) != 0; }
    std::uint32_t GetMarqueeDefaultColours() const { return GetValue(kMarqueeDefaultColours); }
    std::uint32_t GetMarqueeBackground() const { return GetValue(kMarqueeBackground); }
    std::uint32_t GetMarqueeForeground() const { return GetValue(kMarqueeForeground); }
    std::uint32_t GetMarqueeInterval() const { return GetValue(kMarqueeInterval); }
    bool IsClockLcd() const { return GetValue(kClockLed) == 0; }
    bool GetCommsCompression() const { return GetValue(kCommsCompression) != 0; }
    std::uint32_t GetCommsEncryption() const { return GetValue(kCommsEncryption); }
    bool GetLogRxMessages() const { return GetValue(kCommsRxMsgsToLogfile) != 0; }
    bool GetLogTxMessages() const { return GetValue(kCommsTxMsgsToLogfile) != 0; }
    std::uint32_t GetRecvTimeout() const { return GetValue(kCommsRecvTimeout); }
    std::uint32_t GetSendTimeout() const { return GetValue(kCommsSendTimeout); }
    bool GetFileLoadStatus() const { return GetValue(kFileLoadStatusToLogfile) != 0; }
    bool GetFileSaveStatus() const { return GetValue(kFileSaveStatusToLogfile) != 0; }
    QString GetGsmPort() const { return GetText(kGsmPort); }
    QString GetArchiveDSN() const { return GetText(kOdbcArchive); }
    QString GetPlaybackDSN() const { return GetText(kOdbcPlayback); }
    QString GetSecurityDSN() const { return GetText(kOdbcSecurityLogs); }
    QString GetPerlFlags() const { return GetText(kPerlFlags); }
    std::uint32_t GetSelectionState() const { return GetValue(kSelectionWindowPanes); }
    void SetSelectionState(std::uint32_t panes) { SetValue(kSelectionWindowPanes, panes); }
    bool GetSingleExpand() const { return GetValue(kSingleExpand) != 0; }
    bool GetStartupClock() const { return GetValue(kStartupClock) != 0; }
    void SetStartupClock(bool open) { SetValue(kStartupClock, open ? 1 : 0); }
    bool GetStorageLocal() const { return GetValue(kStartupLocal) != 0; }
    void SetStorageLocal(bool local) { SetValue(kStartupLocal, local ? 1 : 0); }
    bool GetWelcomeScreen() const { return GetValue(kStartupWelcomeScreen) != 0; }
    void SetWelcomeScreen(bool show) { SetValue(kStartupWelcomeScreen, show ? 1 : 0); }
    QString GetTextEditor() const { return GetText(kTextEditor); }
    bool GetPreviewSession() const { return GetValue(kPreviewSession) != 0; }
    bool GetWebPublishing() const { return GetValue(kWebEnablePublishing) != 0; }
    bool GetWebPublishAlarms() const { return GetValue(kWebPublishAlarms) != 0; }
    bool GetWebPublishDisplays() const { return GetValue(kWebPublishDisplays) != 0; }
    QString GetWebPublishFilename() const { return GetText(kWebPublishFilename); }
    bool GetSkinsEnable() const { return GetValue(kSkinsEnable) != 0; }
    std::uint32_t GetThemeMain() const { return GetValue(kThemeMain); }
    void SetThemeMain(std::uint32_t theme) { SetValue(kThemeMain, theme); }
    // The main window's background picture as the "Background" page shows
    // it: the picture file, the display mode (0 tile, 1 stretched, 2 fit to
    // window, 3 centre, 4 disabled), the cycling interval in seconds, and the
    // cycle, random and superimpose switches (0 or 1).
    const QString& GetBackgroundBitmap() const { return GetText(kBackgroundBitmap); }
    std::uint32_t GetBackgroundDisplay() const { return GetValue(kBackgroundDisplay); }
    std::uint32_t GetBackgroundInterval() const { return GetValue(kBackgroundInterval); }
    std::uint32_t GetBackgroundCycle() const { return GetValue(kBackgroundCycle); }
    std::uint32_t GetBackgroundRandom() const { return GetValue(kBackgroundRandom); }
    std::uint32_t GetBackgroundSuper() const { return GetValue(kBackgroundSuper); }
    // Always 0: the chooser bar is built without smooth scrolling, whatever
    // "Chooser Smooth Scroll" holds.
    bool GetChooserSmoothScroll() const { return false; }

private:
    void noteChange();

    std::array<std::uint32_t, kPrefCount> m_values {};
    std::array<QString, kPrefCount> m_texts;
    LOGFONT m_gridFont;
    BackgroundDefaults m_backgroundDefaults;
    int m_batchDepth = 0;
    bool m_changedInBatch = false;
};

} // namespace tw::settings
