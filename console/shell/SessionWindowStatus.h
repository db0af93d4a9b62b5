#pragma once
// CSessionWindowStatus: one open display window's entry in the console's
// session status record (CSessionStatus): its title, when its current
// refresh started, and how many agents that refresh asked and how many have
// answered. Every setter stamps the owning record's "last changed" time,
// except SetRefreshTime() (now), which the display calls at each refresh
// start together with the counts that do stamp it.
//
// Entries are created and destroyed by their record (AddWindow,
// RemoveWindow) and live no longer than it. UI thread only.

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace tw::shell {

class CSessionStatus;

class CSessionWindowStatus {
public:
    // Title empty, counts 0, last refresh now (the owner's clock).
    explicit CSessionWindowStatus(CSessionStatus& owner);
    CSessionWindowStatus(const CSessionWindowStatus&) = delete;
    CSessionWindowStatus& operator=(const CSessionWindowStatus&) = delete;

    void SetTitle(const QString& title);
    void SetAgentsAsked(std::int32_t count);
    void SetAgentsResponded(std::int32_t count);
    // Now, without stamping the owner.
    void SetRefreshTime();
    void SetRefreshTime(const QDateTime& time);

    const QString& GetTitle() const { return m_title; }
    const QDateTime& GetRefreshTime() const { return m_refreshTime; }
    std::int32_t GetAgentsAsked() const { return m_agentsAsked; }
    std::int32_t GetAgentsResponded() const { return m_agentsResponded; }

private:
    // The record fills read-back entries without stamping itself.
    friend class CSessionStatus;

    CSessionStatus& m_owner;
    QString m_title;
    QDateTime m_refreshTime;
    std::int32_t m_agentsResponded = 0;
    std::int32_t m_agentsAsked = 0;
};

} // namespace tw::shell
