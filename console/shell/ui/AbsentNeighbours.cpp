#include "console/shell/ui/AbsentNeighbours.h"

#include "console/core/LogFunctions.h"
#include "platform/service/SystemdServiceControl.h"

namespace tw::shell {

AbsentNeighbours::AbsentNeighbours()
    : m_services(std::make_unique<service::SystemdServiceControl>())
{
}

AbsentNeighbours::~AbsentNeighbours() = default;

MainFrameNeighbours AbsentNeighbours::Neighbours()
{
    return { *this, *this, *this, *this, *this, *m_services };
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

bool AbsentNeighbours::Save()
{
    missing(QStringLiteral("Storing agent definitions"));
    return false;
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

} // namespace tw::shell
