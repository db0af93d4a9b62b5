/*
 * Maps message names to Qt event types and back. An enum value becomes a full name by its position
 * in one name list, and a single mutex-guarded table turns that name into a number, taking a new
 * one from Qt when the name is not yet known. The reverse lookup uses a second hash, filled
 * together with the first.
 */
#include "console/messages/MessageRegistry.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

namespace tw::shell {
namespace {

// The list index is the enum value, so entries must keep the order of RegisteredMessage; the menu
// message comes last in both.
const QStringList& tableNames()
{
    static const QStringList names = [] {
        const QString prefix = QStringLiteral("RegisteredMessage::");
        QStringList list = {
#define TW_REGISTERED_MESSAGE(name) prefix + QStringLiteral(#name),
            TW_REGISTERED_MESSAGES
#undef TW_REGISTERED_MESSAGE
                    prefix
                + QStringLiteral("CCustomCreateMenu::Drag"),
        };
        return list;
    }();
    return names;
}

class Table {
public:
    static Table& instance()
    {
        // The whole table is registered on first use, in its order.
        static Table table;
        return table;
    }

    QEvent::Type registerName(const QString& name)
    {
        QMutexLocker lock(&m_mutex);
        return registerLocked(name);
    }

    QString nameOf(QEvent::Type type)
    {
        QMutexLocker lock(&m_mutex);
        return m_names.value(type);
    }

private:
    Table()
    {
        // Needs no lock: C++ lets one thread initialise the local static while others wait for it.
        for (const QString& name : tableNames())
            registerLocked(name);
    }

    QEvent::Type registerLocked(const QString& name)
    {
        const auto found = m_types.constFind(name);
        if (found != m_types.constEnd())
            return *found;
        const int number = QEvent::registerEventType();
        // A failure is not stored, so a later request for the same name asks Qt again.
        if (number < 0)
            return QEvent::None;
        const auto type = static_cast<QEvent::Type>(number);
        m_types.insert(name, type);
        m_names.insert(type, name);
        return type;
    }

    QMutex m_mutex;
    QHash<QString, QEvent::Type> m_types; // guarded by m_mutex
    QHash<QEvent::Type, QString> m_names; // guarded by m_mutex
};

} // namespace

QEvent::Type MessageRegistry::type(RegisteredMessage message)
{
    const QString name = fullName(message);
    return name.isEmpty() ? QEvent::None : Table::instance().registerName(name);
}

QString MessageRegistry::fullName(RegisteredMessage message)
{
    const int index = static_cast<int>(message);
    const QStringList& names = tableNames();
    // RegisteredMessage::Count equals the list size, so it yields an empty name, which type()
    // turns into QEvent::None.
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

QEvent::Type MessageRegistry::registerName(const QString& fullName)
{
    return Table::instance().registerName(fullName);
}

QString MessageRegistry::nameOf(QEvent::Type type)
{
    return Table::instance().nameOf(type);
}

} // namespace tw::shell
