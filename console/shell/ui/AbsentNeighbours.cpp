/*
 * Fills the main frame's places for neighbouring parts that this build does not have. One object
 * answers for several of them: a call logs that the part is absent, through the shared helper
 * missing(), and where a result is due it gives false or an empty one, so the caller can carry on.
 * Only the service control is a real object, created with this one and owned by it.
 */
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

MainFrameNeighbours AbsentNeighbours::Neighbours(CAlarmProcessor& alarms, BackgroundThreads& threads)
{
    // The entries go by position, and this object fills five of the eight.
    return { alarms, threads, *this, *this, *m_services, *this, *this, *this };
}

void AbsentNeighbours::missing(const QString& part, PartNumber number)
{
    LogNotPartOfBuild(part, number);
}

void AbsentNeighbours::Restart()
{
    missing(QStringLiteral("Web publishing"));
}

void AbsentNeighbours::Synchronize()
{
    missing(QStringLiteral("Web publishing"));
}

void AbsentNeighbours::SetAlarmHistory(const QStringList&)
{
    // Told once and then silent, unlike the other calls, which log each time.
    if (m_historySaid)
        return;
    m_historySaid = true;
    missing(QStringLiteral("Web publishing"));
}

std::optional<SessionDefinition> AbsentNeighbours::GetSession(int, int) const
{
    missing(QStringLiteral("Saved sessions"), PartNumber::Plural);
    return std::nullopt;
}

bool AbsentNeighbours::RunAppearance(QWidget*)
{
    missing(QStringLiteral("The appearance sheet"));
    return false;
}

void AbsentNeighbours::RunTestEventWizard(QWidget*)
{
    missing(QStringLiteral("The test event sheet"));
}

void AbsentNeighbours::RunDatabaseStatus(QWidget*)
{
    missing(QStringLiteral("The ODBC database status"));
}

void AbsentNeighbours::RunModuleExport(QWidget*)
{
    missing(QStringLiteral("The module export wizard"));
}

void AbsentNeighbours::RunModuleImport(QWidget*, const QString&, int)
{
    missing(QStringLiteral("The module import wizard"));
}

void AbsentNeighbours::RunPreferences(QWidget*)
{
    missing(QStringLiteral("The settings sheet"));
}

void AbsentNeighbours::RunFavouritesManager(QWidget*)
{
    missing(QStringLiteral("The favourites manager"));
}

void AbsentNeighbours::ShowSettings(QWidget*, int)
{
    missing(QStringLiteral("The settings sheet"));
}

bool AbsentNeighbours::OpenDatabase(Database database)
{
    static constexpr const char* kNames[]
        = { "The archive database", "The playback database", "The security database" };
    // The enumerator's value is the index, so the names have to stand in its order: value 1 gives
    // "The playback database".
    missing(QString::fromLatin1(kNames[database]));
    return false;
}

bool AbsentNeighbours::LoadStore(Store store)
{
    struct Name {
        const char* text;
        PartNumber number;
    };
    // Indexed by the enumerator as well, with the grammatical number beside each name. Naming the
    // type of the first element keeps its braces from being taken for those of the array inside
    // std::array.
    static constexpr std::array<Name, StoreCount> kNames = { Name { "The favourites", PartNumber::Plural },
        { "The GSM address book", PartNumber::Singular }, { "The trending definitions", PartNumber::Plural } };
    const Name& name = kNames[std::size_t(store)];
    missing(QString::fromLatin1(name.text), name.number);
    return false;
}

bool AbsentNeighbours::InitTapi(QStringList& lines)
{
    // The notice goes into the caller's lines and not to the log.
    lines << QStringLiteral("TAPI is not part of this build.");
    return false;
}

void AbsentNeighbours::RunLoadModules(QWidget*)
{
    missing(QStringLiteral("Loading application modules"));
}

} // namespace tw::shell
