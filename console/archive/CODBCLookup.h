#pragma once
// CODBCLookup: the console's record of its own databases: the data source
// name of each (archive, playback, security) and every table, column and
// long column that their table checks registered. Names compare exactly
// (case and all); nothing is ever removed. One lookup is owned by the
// composition root (GetODBCLookup). Thread-safe.

#include <QSet>
#include <QString>

#include <array>
#include <mutex>

namespace tw::archive {

class CODBCLookup {
public:
    CODBCLookup() = default;
    CODBCLookup(const CODBCLookup&) = delete;
    CODBCLookup& operator=(const CODBCLookup&) = delete;

    void SetArchiveDSN(const QString& name);
    void SetPlaybackDSN(const QString& name);
    void SetSecurityDSN(const QString& name);
    // True when `name` is the data source of one of the own databases; an
    // empty slot holds the empty name, so the empty name counts while a
    // database has not been opened.
    bool QuenraDSN(const QString& name) const;

    void AddTable(const QString& table);
    // Key "{table}+{column}".
    void AddColumn(const QString& table, const QString& column);
    void AddLongColumn(const QString& table, const QString& column);

    bool IsTable(const QString& table) const;
    bool IsColumn(const QString& table, const QString& column) const;
    bool IsLongColumn(const QString& table, const QString& column) const;

private:
    enum Slot { ArchiveSlot, PlaybackSlot, SecuritySlot, SlotCount };

    void setSlot(Slot slot, const QString& name);

    mutable std::mutex m_lock;
    QSet<QString> m_mapTables; // guarded by m_lock
    QSet<QString> m_mapColumns; // guarded by m_lock
    QSet<QString> m_mapLongColumns; // guarded by m_lock
    std::array<QString, SlotCount> m_astrDSNs; // guarded by m_lock
};

} // namespace tw::archive
