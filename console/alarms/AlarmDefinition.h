#pragma once
// CAlarmDefinition: when the console raises an alarm for the entries of a
// display and what happens when it does. Fifty tests (numbered 0 to 49,
// shown as 1 to 50), each a list of criteria and flags: Do (2) or Do not
// (4) match, All (8) or Any (16) of its criteria; the entry meets the
// definition when it meets some test that has criteria. The raise mode says
// how the entries of one display or one agent turn into alarms (the table
// of GetRaiseModeText); level, expiration and repeat words, ten action
// switches, the e-mail rules (AlarmMailRules.cpp), the client script and one
// agent script per agent platform, the displays it may be applied to.
//
// The two words keep a switch in their top bits and minutes below:
//   expiration  bit 31 the alarm expires, minutes in bits 0-30
//   repeats     bit 31 at most once every N minutes (N in bits 0-27),
//               bit 30 once only; neither: on every refresh
//
// Binding and evaluation (AlarmEvaluation.cpp): a display binds its own copy
// to its columns, then evaluates entries with it; the copy's trace holds the
// lines of the last test Evaluate tried. The window is the display frame
// the copy was applied to, held as a guarded reference: it reads as null
// once the frame is gone. A plain value otherwise; UI thread only.

#include "console/alarms/Criterion.h"
#include "console/base/Clock.h"
#include "console/display/DisplayDefinitions.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tw {
class MessageBoxPresenter;
}
namespace tw::scripts {
class CIncludeResolver;
class CReferenceCollector;
} // namespace tw::scripts

namespace tw::alarms {

enum TestFlag : std::uint32_t {
    kTestDo = 2,
    kTestDoNot = 4,
    kTestAll = 8,
    kTestAny = 16,
};

// The agent platforms of the agent scripts, in the order they are expanded
// and handed to collectors after the client script.
enum AgentPlatform : int { kAS400, kMVS, kTandem, kWindows, kUNIX, kVMS, kPlatformCount };

class CAlarmDefinition final : public display::DisplayAlarm {
public:
    static constexpr int kTestCount = 50;
    static constexpr std::uint32_t kDefaultWord = 0x8000003C;
    static constexpr std::uint32_t kNewTestFlags = kTestDo | kTestAll;
    static constexpr std::uint32_t kExpires = 0x80000000;
    static constexpr std::uint32_t kRepeatInterval = 0x80000000;
    static constexpr std::uint32_t kRepeatOnce = 0x40000000;

    CAlarmDefinition() = default;
    // A new alarm: "<New Alarm>", the "Created <now> by <user>" comment,
    // the description "Corrective action may be required.", tests of flags
    // 10 and the seven script templates.
    void InitNew(const QString& user, const QDateTime& now);
    // The values of a constructed definition.
    void Reset() { *this = CAlarmDefinition(); }
    void Copy(const CAlarmDefinition& other) { *this = other; }
    // The tests only: criteria (with their bound columns) and flags.
    void CopyTests(const CAlarmDefinition& other);

    // --- tests ---------------------------------------------------------------
    // No range checks: tests 0 to 49, existing criteria.
    int GetCriteriaCount(int test) const { return int(m_tests[std::size_t(test)].criteria.size()); }
    const CCriterion& GetCriterion(int test, int index) const
    {
        return m_tests[std::size_t(test)].criteria[std::size_t(index)];
    }
    CCriterion& GetCriterion(int test, int index) { return m_tests[std::size_t(test)].criteria[std::size_t(index)]; }
    const std::vector<CCriterion>& GetCriteria(int test) const { return m_tests[std::size_t(test)].criteria; }
    std::uint32_t GetTestFlags(int test) const { return m_tests[std::size_t(test)].flags; }
    void SetTestFlags(int test, std::uint32_t flags) { m_tests[std::size_t(test)].flags = flags; }
    void AddCriterion(int test, const CCriterion& criterion);
    void RemoveCriterion(int test, int index);
    int GetTestCount() const override;

    // --- texts -----------------------------------------------------------------
    // "Information", "Warning", "Error", "Unknown" for any other level.
    QString GetLevelName() const;
    // The end of "An alarm is raised ..." for the raise mode; empty for a
    // mode of no row.
    QString GetRaiseModeText() const;
    static QString GetRaiseModeText(std::uint32_t mode);
    // The wizard's names of the raise modes, in the table's order.
    static void GetRaiseModeTexts(std::vector<std::uint32_t>& modes, QStringList& names);
    // The wizard's name of the raise mode; empty for a mode of no row.
    static QString GetRaiseModeName(std::uint32_t mode);

    // --- HTML description (AlarmDescription.cpp) -------------------------------
    // Empties `lines`, fills them with the definition in the HTML writer's
    // line mark-up ("{H1}" ... "{H6}", "{TX}", "{CO}", "{TB}", "{HT}") and
    // returns their count: title, general settings, the tests that have
    // criteria, actions, expiration, repeats, e-mail, displays and the
    // client, AS/400, Windows, UNIX and OpenVMS scripts (not MVS or Tandem).
    // Every text of the definition is escaped once for HTML, so only the
    // description's own tags are mark-up. "report created" is the clock's
    // now (SetClock), as "05-Mar-2024 14:03".
    int BuildHtmlDescription(QStringList& lines) const;

    // --- checks ----------------------------------------------------------------
    // True when the display list is empty or holds the title (with case).
    // Otherwise, with `boxes` given, shows why; false.
    bool CheckDisplay(MessageBoxPresenter* boxes, const QString& displayTitle) const;
    // Replaces the include lines of every script (client, AS/400, MVS,
    // Tandem, Windows, UNIX, OpenVMS) under the category "Alarms"; each is
    // tried even after a failure. True when all resolved.
    bool CheckIncludes(const scripts::CIncludeResolver& resolver);
    // Hands the seven scripts to the collector, in the same order.
    void CollectReferences(scripts::CReferenceCollector& collector) const;

    // --- binding and evaluation (AlarmEvaluation.cpp) ----------------------------
    // Binds this copy to a display of the type; `titles` is indexed like the
    // entry's cells. `clock` gives "now" to date criteria and must outlive
    // the binding.
    void BindColumns(std::uint32_t displayType, const QStringList& titles, const Clock& clock = systemClock()) override;
    std::unique_ptr<display::DisplayAlarm> Clone() const override { return std::make_unique<CAlarmDefinition>(*this); }
    bool IsBound() const override { return m_bApplies; }
    bool Evaluate(const display::CDspEntry& entry) override;
    void EvaluateTests(const display::CDspEntry& entry, std::vector<std::uint32_t>& counters) override;
    // Appends "---" and the deciding tests' "Test #" rows (text form to
    // `text`, tab form to `tabs`) for the test-condition raise modes.
    void SelectMatchingTests(const std::vector<std::uint32_t>& counters, QStringList& text, QStringList& tabs) const;
    const QStringList& GetEvaluationTrace() const { return m_trace; }

    // --- e-mail recipient rules (AlarmMailRules.cpp) ------------------------------
    // "%d %d%d%d%d%d%d%d %4.4s %4.4s %d%d %s"; weekdays Sunday first.
    void AddMailRule(bool enabled, const std::array<bool, 7>& days, const QString& from, const QString& to,
        bool summary, bool once, const QString& addresses);
    static bool ValidateMailRule(
        bool enabled, const QString& from, const QString& to, const QString& addresses, QString& error);
    // "1 1111111 0000 2359 00 " and the addresses.
    void AddLegacyMailRule(const QString& addresses);
    // The indexes of the rules that apply on the weekday (0 Sunday) at the
    // second of the day.
    void GetMailRecipients(int weekday, int second, std::vector<int>& rules) const;
    // The addresses to mail: full mail sorted without repeats, summaries in
    // rule order. A weekday or second of -1 is taken from the clock's now
    // (the second at the start of its minute).
    void GetMailAddresses(
        QStringList& full, QStringList& summary, bool skipOnce, int weekday = -1, int second = -1) const;
    void SetClock(const Clock& clock) { m_clock = &clock; }

    // --- fields ----------------------------------------------------------------
    const QString& GetTitle() const override { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }
    const QString& GetFolder() const { return m_strFolder; }
    void SetFolder(const QString& folder) { m_strFolder = folder; }
    QStringList& GetAcl() { return m_arrAcl; }
    const QStringList& GetAcl() const { return m_arrAcl; }
    void SetAcl(const QStringList& lines) { m_arrAcl = lines; }
    QStringList& GetComment() { return m_arrComment; }
    const QStringList& GetComment() const { return m_arrComment; }
    void SetComment(const QStringList& lines) { m_arrComment = lines; }
    QStringList& GetDescription() { return m_arrDescription; }
    const QStringList& GetDescription() const { return m_arrDescription; }
    void SetDescription(const QStringList& lines) { m_arrDescription = lines; }
    QStringList& GetDisplays() { return m_arrDisplays; }
    const QStringList& GetDisplays() const { return m_arrDisplays; }
    void SetDisplays(const QStringList& lines) { m_arrDisplays = lines; }

    bool GetAutoCancel() const { return m_bAutoCancel; }
    void SetAutoCancel(bool value) { m_bAutoCancel = value; }
    bool GetReservedA() const { return m_bReservedA; }
    void SetReservedA(bool value) { m_bReservedA = value; }
    bool GetArchive() const { return m_bArchive; }
    void SetArchive(bool value) { m_bArchive = value; }
    bool GetEventLog() const { return m_bEventLog; }
    void SetEventLog(bool value) { m_bEventLog = value; }
    bool GetLogfile() const { return m_bLogfile; }
    void SetLogfile(bool value) { m_bLogfile = value; }
    bool GetPlaySound() const { return m_bPlaySound; }
    void SetPlaySound(bool value) { m_bPlaySound = value; }
    bool GetRestoreUserInterface() const { return m_bRestoreUserInterface; }
    void SetRestoreUserInterface(bool value) { m_bRestoreUserInterface = value; }
    bool GetRunClientScript() const { return m_bRunClientScript; }
    void SetRunClientScript(bool value) { m_bRunClientScript = value; }
    bool GetMapiMail() const { return m_bMapiMail; }
    void SetMapiMail(bool value) { m_bMapiMail = value; }
    bool GetSmtpMail() const { return m_bSmtpMail; }
    void SetSmtpMail(bool value) { m_bSmtpMail = value; }
    bool GetSms() const { return m_bSms; }
    void SetSms(bool value) { m_bSms = value; }
    bool GetRunAgentScript() const { return m_bRunAgentScript; }
    void SetRunAgentScript(bool value) { m_bRunAgentScript = value; }
    bool GetReservedB() const { return m_bReservedB; }
    void SetReservedB(bool value) { m_bReservedB = value; }
    bool GetMailAllMatching() const { return m_bMailAllMatching; }
    void SetMailAllMatching(bool value) { m_bMailAllMatching = value; }

    std::uint32_t GetExpiration() const { return m_nExpiration; }
    void SetExpiration(std::uint32_t word) { m_nExpiration = word; }
    std::int32_t GetLevel() const { return m_nLevel; }
    void SetLevel(std::int32_t level) { m_nLevel = level; }
    std::uint32_t GetRaiseMode() const override { return m_nRaiseMode; }
    void SetRaiseMode(std::uint32_t mode) { m_nRaiseMode = mode; }
    std::uint32_t GetRepeats() const { return m_nRepeats; }
    void SetRepeats(std::uint32_t word) { m_nRepeats = word; }

    // The frame of the display this copy is applied to; null when none (or
    // when it has gone).
    QObject* GetWindow() const { return m_window.data(); }
    void SetWindow(QObject* window) override { m_window = window; }

    const QString& GetLegacyMailAddress() const { return m_strLegacyMail; }
    void SetLegacyMailAddress(const QString& text) { m_strLegacyMail = text; }
    const QString& GetMailSubject() const { return m_strMailSubject; }
    void SetMailSubject(const QString& text) { m_strMailSubject = text; }
    const QString& GetSmsAddress() const { return m_strSmsAddress; }
    void SetSmsAddress(const QString& text) { m_strSmsAddress = text; }
    const QString& GetSoundFile() const { return m_strSoundFile; }
    void SetSoundFile(const QString& text) { m_strSoundFile = text; }

    QStringList& GetClientScript() { return m_arrClientScript; }
    const QStringList& GetClientScript() const { return m_arrClientScript; }
    void SetClientScript(const QStringList& lines) { m_arrClientScript = lines; }
    QStringList& GetMailRules() { return m_arrMailRules; }
    const QStringList& GetMailRules() const { return m_arrMailRules; }
    QStringList& GetMailText() { return m_arrMailText; }
    const QStringList& GetMailText() const { return m_arrMailText; }
    void SetMailText(const QStringList& lines) { m_arrMailText = lines; }

    QStringList& GetAgentScript(AgentPlatform platform) { return m_arrAgentScripts[std::size_t(platform)]; }
    const QStringList& GetAgentScript(AgentPlatform platform) const { return m_arrAgentScripts[std::size_t(platform)]; }
    void SetAgentScript(AgentPlatform platform, const QStringList& lines)
    {
        m_arrAgentScripts[std::size_t(platform)] = lines;
    }
    const QString& GetScriptSeal(AgentPlatform platform) const { return m_strSeals[std::size_t(platform)]; }
    void SetScriptSeal(AgentPlatform platform, const QString& seal) { m_strSeals[std::size_t(platform)] = seal; }

private:
    struct Test {
        std::vector<CCriterion> criteria;
        std::uint32_t flags = 0;
        // Per criterion: it takes part on the bound display.
        std::vector<std::uint32_t> bound;
    };
    // One test's evaluation: its counts and decision, and per criterion -1
    // not compared, 1 its last comparison matched, 0 it did not. Kept
    // between calls so that evaluating allocates nothing once bound.
    struct TestResult {
        bool met = false;
        std::uint32_t matches = 0;
        std::uint32_t failures = 0;
        std::uint32_t evaluated = 0;
        const char* decision = nullptr;
        std::vector<int> results;
    };
    void evaluateTest(int test, const display::CDspEntry& entry, const QDateTime& now);
    void writeTrace(int test);
    QDateTime evaluationTime() const;

    std::array<Test, kTestCount> m_tests;
    std::uint32_t m_nRaiseMode = 0;
    bool m_bAutoCancel = true;
    bool m_bReservedA = false;
    bool m_bArchive = false;
    bool m_bEventLog = false;
    bool m_bLogfile = false;
    bool m_bPlaySound = false;
    bool m_bRestoreUserInterface = false;
    bool m_bRunClientScript = false;
    bool m_bMapiMail = false;
    bool m_bSmtpMail = false;
    bool m_bSms = false;
    bool m_bRunAgentScript = false;
    bool m_bReservedB = false;
    bool m_bMailAllMatching = false;
    std::uint32_t m_nExpiration = kDefaultWord;
    std::int32_t m_nLevel = 2;
    std::uint32_t m_nRepeats = kDefaultWord;
    QPointer<QObject> m_window;
    QString m_strFolder;
    QString m_strLegacyMail;
    QString m_strMailSubject;
    QString m_strSmsAddress;
    QString m_strTitle;
    QString m_strSoundFile;
    QStringList m_arrAcl;
    QStringList m_arrComment;
    QStringList m_arrDescription;
    QStringList m_arrDisplays;
    QStringList m_arrClientScript;
    QStringList m_arrMailRules;
    QStringList m_arrMailText;
    std::array<QStringList, kPlatformCount> m_arrAgentScripts;
    std::array<QString, kPlatformCount> m_strSeals;
    QStringList m_trace;
    TestResult m_result;
    bool m_bApplies = false;
    bool m_bDates = false;
    const Clock* m_clock = &systemClock();
};

} // namespace tw::alarms
