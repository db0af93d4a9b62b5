#pragma once
// TapiDevices: the telephony devices a GSM phone can be reached through
// without a port name of its own. On this system they are the serial
// devices the kernel names by their identity (/dev/serial/by-id, settable for
// tests); each is a pass-through device and offered as "Modem: <name>".
//
// InitTapi lists them once; later calls return true at once and add
// nothing. A folder that does not exist holds no device; one that cannot be
// listed to its end fails InitTapi, with nothing listed. The log lines
// ("Initializing TAPI", one line per device) are what the start-up writes
// under "Initializing TAPI". Thread-safe: the user-interface thread lists,
// the thread that sends a message finds its device.

#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace tw::alarms {

class TapiDevices {
public:
    static constexpr const char* kByIdFolder = "/dev/serial/by-id";

    explicit TapiDevices(QString folder = QString::fromLatin1(kByIdFolder))
        : m_folder(std::move(folder))
    {
    }

    // Lists the devices; true when listed (at once when listed before).
    bool InitTapi();
    // "Modem: " and each device's name, in name order.
    QStringList GetPassthroughDevices() const;
    QStringList GetLog() const;
    // The device file of a listed device; nothing for other names.
    std::optional<QString> FindDevice(const QString& name) const;

private:
    const QString m_folder;
    mutable std::mutex m_mutex;
    bool m_initialised = false;
    QStringList m_names;
    QStringList m_passthrough;
    QStringList m_log;
};

} // namespace tw::alarms
