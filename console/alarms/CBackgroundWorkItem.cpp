/*
 * Builds the work items, one factory for each kind, and compares trend items. A factory fills only
 * the members its kind uses and leaves the others at their defaults, so an unused pointer is null.
 * Records are moved in, which makes the item their owner.
 */
#include "console/alarms/CBackgroundWorkItem.h"

namespace tw::alarms {

std::unique_ptr<CBackgroundWorkItem> CBackgroundWorkItem::MakePerl(
    quint32 replyWindow, shell::RegisteredMessage replyMessage, qint64 replyLParam, PerlScript script)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<CBackgroundWorkItem> item(new CBackgroundWorkItem(Perl));
    item->m_replyWindow = replyWindow;
    item->m_replyMessage = replyMessage;
    item->m_replyLParam = replyLParam;
    item->m_perl = std::move(script);
    return item;
}

std::unique_ptr<CBackgroundWorkItem> CBackgroundWorkItem::MakeExit()
{
    return std::unique_ptr<CBackgroundWorkItem>(new CBackgroundWorkItem(Exit));
}

std::unique_ptr<CBackgroundWorkItem> CBackgroundWorkItem::MakeAlarm(
    quint32 replyWindow, std::unique_ptr<shell::MessageRecord> raisedAlarm)
{
    std::unique_ptr<CBackgroundWorkItem> item(new CBackgroundWorkItem(Alarm));
    item->m_replyWindow = replyWindow;
    // The reply message is fixed for alarms, and the lParam keeps its default of 0.
    item->m_replyMessage = shell::RegisteredMessage::Return;
    item->m_raisedAlarm = std::move(raisedAlarm);
    return item;
}

std::unique_ptr<CBackgroundWorkItem> CBackgroundWorkItem::MakeTrend(std::unique_ptr<CTrendingRecord> record)
{
    std::unique_ptr<CBackgroundWorkItem> item(new CBackgroundWorkItem(Trend));
    item->m_trend = std::move(record);
    return item;
}

std::unique_ptr<CBackgroundWorkItem> CBackgroundWorkItem::MakeReport(std::unique_ptr<ReportItemData> data)
{
    std::unique_ptr<CBackgroundWorkItem> item(new CBackgroundWorkItem(Report));
    item->m_report = std::move(data);
    return item;
}

bool CBackgroundWorkItem::IsTrendTwinOf(const CBackgroundWorkItem& other) const
{
    // Items of other kinds hold no sample, so this test also lets a search run over a mixed queue.
    if (!m_trend || !other.m_trend)
        return false;
    const CTrendingRecord& mine = *m_trend;
    const CTrendingRecord& theirs = *other.m_trend;
    // Value and time are left out on purpose of the match: a newer sample of the same cell still
    // counts as a twin.
    return mine.displayTitle == theirs.displayTitle && mine.entryKey == theirs.entryKey
        && mine.columnTitle == theirs.columnTitle;
}

} // namespace tw::alarms
