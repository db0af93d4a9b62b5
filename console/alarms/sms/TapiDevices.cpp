/*
 * Lists the device folder once and answers queries from that list, all under one mutex. Names are
 * gathered in a local list first and reach the members only after the whole folder was read, so a
 * failed listing leaves no devices behind.
 */
#include "console/alarms/sms/TapiDevices.h"

#include "platform/winerror/LastErrorCode.h"

#include <QDir>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tw::alarms {

bool TapiDevices::InitTapi()
{
    const std::lock_guard lock(m_mutex);
    if (m_initialised)
        return true;
    m_log.append(QStringLiteral("Initializing TAPI"));
    std::error_code error;
    std::filesystem::directory_iterator entry(m_folder.toStdString(), error);
    QStringList names;
    // A listing that fails part way fails as one that cannot start: the
    // devices read before it are not all there are.
    if (error == std::errc::no_such_file_or_directory) {
        error.clear();
    } else {
        for (const std::filesystem::directory_iterator last; !error && entry != last; entry.increment(error))
            names.append(QString::fromStdString(entry->path().filename().string()));
    }
    if (error) {
        m_log.append(QStringLiteral("Failed to initialise TAPI: %1")
                         .arg(winerror::ErrorFromErrno(error.value()), 8, 16, QLatin1Char('0')));
        // The initialised flag stays false, so a later call tries the folder again and adds its
        // lines to the log again.
        return false;
    }
    // A directory is read in no particular order; sorting makes the device numbers in the log
    // repeatable.
    names.sort();
    for (const QString& name : std::as_const(names)) {
        // The size before the append is the device's number, from 0. The name is filled in last,
        // so a "%1" inside it is not taken for a place marker.
        m_log.append(QStringLiteral("Device %1 (%2) supports passthrough access").arg(m_names.size()).arg(name));
        m_names.append(name);
        m_passthrough.append(QStringLiteral("Modem: ") + name);
    }
    m_initialised = true;
    return true;
}

QStringList TapiDevices::GetPassthroughDevices() const
{
    const std::lock_guard lock(m_mutex);
    return m_passthrough;
}

QStringList TapiDevices::GetLog() const
{
    const std::lock_guard lock(m_mutex);
    return m_log;
}

std::optional<QString> TapiDevices::FindDevice(const QString& name) const
{
    const std::lock_guard lock(m_mutex);
    if (!m_names.contains(name))
        return std::nullopt;
    return QDir(m_folder).filePath(name);
}

} // namespace tw::alarms
