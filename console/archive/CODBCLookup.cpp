/*
 * Keeps three data source names and three sets of registered names, all behind one mutex. The
 * setters go through setSlot() and the column methods through columnKey(), so adding and asking
 * use the same key. The mutex is not recursive: a method that holds it must not call another one
 * that locks.
 */
#include "console/archive/CODBCLookup.h"

#include <algorithm>

namespace tw::archive {

namespace {

// The braces keep the two names apart: "AB" with "C" gives "{AB}+{C}", while "A" with "BC" gives
// "{A}+{BC}".
QString columnKey(const QString& table, const QString& column)
{
    return QStringLiteral("{%1}+{%2}").arg(table, column);
}

} // namespace

void CODBCLookup::setSlot(Slot slot, const QString& name)
{
    const std::lock_guard lock(m_lock);
    m_astrDSNs[slot] = name;
}

void CODBCLookup::SetArchiveDSN(const QString& name)
{
    setSlot(ArchiveSlot, name);
}

void CODBCLookup::SetPlaybackDSN(const QString& name)
{
    setSlot(PlaybackSlot, name);
}

void CODBCLookup::SetSecurityDSN(const QString& name)
{
    setSlot(SecuritySlot, name);
}

bool CODBCLookup::QuenraDSN(const QString& name) const
{
    const std::lock_guard lock(m_lock);
    return std::find(m_astrDSNs.begin(), m_astrDSNs.end(), name) != m_astrDSNs.end();
}

void CODBCLookup::AddTable(const QString& table)
{
    const std::lock_guard lock(m_lock);
    m_mapTables.insert(table);
}

void CODBCLookup::AddColumn(const QString& table, const QString& column)
{
    const std::lock_guard lock(m_lock);
    m_mapColumns.insert(columnKey(table, column));
}

// Fills its own set only: IsColumn() does not know the column unless AddColumn() registered it
// too.
void CODBCLookup::AddLongColumn(const QString& table, const QString& column)
{
    const std::lock_guard lock(m_lock);
    m_mapLongColumns.insert(columnKey(table, column));
}

bool CODBCLookup::IsTable(const QString& table) const
{
    const std::lock_guard lock(m_lock);
    return m_mapTables.contains(table);
}

bool CODBCLookup::IsColumn(const QString& table, const QString& column) const
{
    const std::lock_guard lock(m_lock);
    return m_mapColumns.contains(columnKey(table, column));
}

bool CODBCLookup::IsLongColumn(const QString& table, const QString& column) const
{
    const std::lock_guard lock(m_lock);
    return m_mapLongColumns.contains(columnKey(table, column));
}

} // namespace tw::archive
