#include "console/shell/ui/AbsentNeighbours.h"

#include "console/core/LogFunctions.h"
#include "platform/service/SystemdServiceControl.h"

#include <array>

namespace tw::shell {

AbsentNeighbours::AbsentNeighbours()
    : m_services(std::make_unique<service::SystemdServiceControl>())
{
}

AbsentNeighbours::~AbsentNeighbours() = default;

MainFrameNeighbours AbsentNeighbours::Neighbours()
{
    return { *this, *this, *this, *this, *m_services, *this, *this, *this };
}

void AbsentNeighbours::missing(const QString& part)
{
    LogLines(QStringLiteral("Not available"), { part + QStringLiteral(" is not part of this build.") }, 0, 1);
}

void AbsentNeighbours::AddListener(QObject*)
{
    missing(QStringLiteral("The alarm processor"));
}

void AbsentNeighbours::Start()
{
    missing(QStringLiteral("The alarms, Perl and trending threads"));
}

void AbsentNeighbours::Restart()
{
    missing(QStringLiteral("Web publishing"));
}

void AbsentNeighbours::RunPreferences(QWidget*)
{
    missing(QStringLiteral("The settings sheet"));
}

void AbsentNeighbours::RunFavouritesManager(QWidget*)
{
    missing(QStringLiteral("The favourites manager"));
}

void AbsentNeighbours::ShowLogErrors()
{
    missing(QStringLiteral("The log window"));
}

void AbsentNeighbours::ShowSettings(QWidget*, int)
{
    missing(QStringLiteral("The settings sheet"));
}

bool AbsentNeighbours::OpenDatabase(Database database)
{
    static constexpr const char* kNames[]
        = { "The archive database", "The playback database", "The security database" };
    missing(QString::fromLatin1(kNames[database]));
    return false;
}

bool AbsentNeighbours::LoadStore(Store store)
{
    static constexpr std::array<const char*, StoreCount> kNames
        = { "The favourites", "The GSM address book", "The trending definitions" };
    missing(QString::fromLatin1(kNames[std::size_t(store)]));
    return false;
}

bool AbsentNeighbours::InitTapi(QStringList& lines)
{
    lines << QStringLiteral("TAPI is not part of this build.");
    return false;
}

void AbsentNeighbours::RunLoadModules(QWidget*)
{
    missing(QStringLiteral("Loading application modules"));
}

} // namespace tw::shell
