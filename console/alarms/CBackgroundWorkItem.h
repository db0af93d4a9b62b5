#pragma once
// CBackgroundWorkItem: one piece of work queued on a background processing
// thread (CBackgroundProcessingThread), and the records that travel with it.
//
// Five kinds: a local Perl run, whose result goes back to the window that
// asked; an exit request; a raised alarm whose slow actions the alarm
// processor runs; a trending sample for the archive; a scheduled report.
// An item owns what it carries (texts, the raised alarm until it is posted
// back, the trending sample, the report's data) and frees it with itself.
// Windows are known by their ReceiverRegistry ids, never by pointers.
//
// Made on any thread, then used by one thread at a time.

#include "console/messages/MessageRecord.h"
#include "console/messages/MessageRegistry.h"
#include "console/scripts/SecretMask.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

namespace tw::alarms {

// What the trending definitions record of one display cell: written to the
// archive's trending table by the trending thread.
struct CTrendingRecord {
    QString displayTitle;
    QString entryKey;
    QString columnTitle;
    double value = 0;
    QDateTime time;
};

// The data of one scheduled report run (the report definition's copy and
// its schedule entry), which the reports derive from; the item owns it.
class ReportItemData {
public:
    ReportItemData() = default;
    ReportItemData(const ReportItemData&) = delete;
    ReportItemData& operator=(const ReportItemData&) = delete;
    virtual ~ReportItemData() = default;
};

// The result of a Perl item, posted to the item's reply window with its
// reply message: the caller's context value, and the run's error and output
// lines. The receiver takes it.
class CPerlRunResult final : public shell::MessageRecord {
public:
    CPerlRunResult(quint64 context, QStringList errors, QStringList output)
        : m_context(context)
        , m_errors(std::move(errors))
        , m_output(std::move(output))
    {
    }

    quint64 GetContext() const { return m_context; }
    const QStringList& GetErrors() const { return m_errors; }
    const QStringList& GetOutput() const { return m_output; }

private:
    quint64 m_context;
    QStringList m_errors;
    QStringList m_output;
};

class CBackgroundWorkItem {
public:
    enum Type : quint32 { Perl = 0, Exit = 1, Alarm = 2, Trend = 3, Report = 4 };

    // What a Perl item runs.
    struct PerlScript {
        QString title;
        QString captionSuffix;
        QStringList scriptLines;
        QStringList dataLines; // written to the run's data file
        quint64 context = 0; // the caller's, handed back unchanged in the result
        scripts::SecretMask secrets; // the values the run's traces must not show
    };

    // The result goes to `replyWindow` as `replyMessage` with `replyLParam`.
    static std::unique_ptr<CBackgroundWorkItem> MakePerl(
        quint32 replyWindow, shell::RegisteredMessage replyMessage, qint64 replyLParam, PerlScript script);
    static std::unique_ptr<CBackgroundWorkItem> MakeExit();
    // The raised alarm goes back to `replyWindow` with "RegisteredMessage::Return"
    // once its slow actions have run.
    static std::unique_ptr<CBackgroundWorkItem> MakeAlarm(
        quint32 replyWindow, std::unique_ptr<shell::MessageRecord> raisedAlarm);
    static std::unique_ptr<CBackgroundWorkItem> MakeTrend(std::unique_ptr<CTrendingRecord> record);
    static std::unique_ptr<CBackgroundWorkItem> MakeReport(std::unique_ptr<ReportItemData> data);

    CBackgroundWorkItem(const CBackgroundWorkItem&) = delete;
    CBackgroundWorkItem& operator=(const CBackgroundWorkItem&) = delete;

    Type GetType() const { return m_type; }
    quint32 GetReplyWindow() const { return m_replyWindow; }
    shell::RegisteredMessage GetReplyMessage() const { return m_replyMessage; }
    qint64 GetReplyLParam() const { return m_replyLParam; }
    // Perl items: the script as queued.
    const PerlScript& GetPerlScript() const { return m_perl; }
    // Alarm items: the raised alarm, null once taken.
    shell::MessageRecord* GetRaisedAlarm() const { return m_raisedAlarm.get(); }
    std::unique_ptr<shell::MessageRecord> TakeRaisedAlarm() { return std::move(m_raisedAlarm); }
    // Trend items: the sample; null for every other kind.
    const CTrendingRecord* GetTrendingRecord() const { return m_trend.get(); }
    // Report items: the report's data; null for every other kind.
    ReportItemData* GetReportData() const { return m_report.get(); }

    // Whether both are trend items of the same display, entry key and
    // column, compared exactly (case counts).
    bool IsTrendTwinOf(const CBackgroundWorkItem& other) const;

private:
    explicit CBackgroundWorkItem(Type type)
        : m_type(type)
    {
    }

    Type m_type;
    quint32 m_replyWindow = 0;
    shell::RegisteredMessage m_replyMessage = shell::RegisteredMessage::Return;
    qint64 m_replyLParam = 0;
    PerlScript m_perl;
    std::unique_ptr<shell::MessageRecord> m_raisedAlarm;
    std::unique_ptr<CTrendingRecord> m_trend;
    std::unique_ptr<ReportItemData> m_report;
};

} // namespace tw::alarms
