/*
 * Keeps the session's list of mappings in step with the mappings file and loads their definitions.
 * Load rebuilds the list from the file and only flags each mapping; Reload then loads the flagged
 * ones through loadMarked. Mapping or removing an owner changes the list and saves it at once,
 * while the methods that take both a user and a library work on that user's file and leave the
 * list alone. A Load or Reload that arrives during a running Reload is noted in flags, and the
 * running one carries it out before it ends.
 */
#include "console/mappings/Mappings.h"

#include "console/definitions/DefinitionLoadWindow.h"
#include "console/definitions/LibraryList.h"
#include "console/mappings/MappedEntries.h"
#include "console/mappings/MappingKinds.h"
#include "console/mappings/MappingsReloadHost.h"

#include "console/access/DefinitionAccess.h"
#include "console/access/SessionAccount.h"
#include "console/access/UserAccounts.h"
#include "console/connections/AuthSvrClient.h"
#include "console/connections/AuthUserScope.h"
#include "console/core/LogFunctions.h"

#include <QThread>

namespace tw::definitions {
namespace {

// Used when the list is changed, so "LIB" and "Lib" are one owner there, while FindUser,
// FindLibrary and GetKindBits compare with case.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// How long the finished window stays before it goes.
constexpr unsigned long kFinishedPauseMs = 250;

} // namespace

CMappings::CMappings(CDefinitionServices& services, connections::CAuthSvrClient& client,
    access::CSessionAccount& session, const scripts::CIncludeResolver& includes)
    : m_services(services)
    , m_client(client)
    , m_session(session)
    , m_includes(includes)
{
}

CMapping::Services CMappings::MappingServices() const
{
    // The lambda holds the session by reference, so a mapping gets the user name of the moment it
    // switches back, and the session must outlive the mapping.
    const access::CSessionAccount& session = m_session;
    return { m_services, m_client, [&session] { return session.GetUserName(); }, m_includes };
}

std::unique_ptr<CMapping> CMappings::MakeMapping() const
{
    return std::make_unique<CMapping>(MappingServices());
}

int CMappings::FindUser(const QString& name) const
{
    for (std::size_t i = 0; i < m_mappings.size(); ++i) {
        if (m_mappings[i]->GetUserName() == name)
            return int(i);
    }
    return -1;
}

int CMappings::FindLibrary(const QString& name) const
{
    for (std::size_t i = 0; i < m_mappings.size(); ++i) {
        if (m_mappings[i]->GetLibraryName() == name)
            return int(i);
    }
    return -1;
}

std::uint32_t CMappings::GetKindBits(const QString& name) const
{
    for (const auto& mapping : m_mappings) {
        if (mapping->GetUserName() == name || mapping->GetLibraryName() == name)
            return mapping->GetKinds();
    }
    return 0;
}

void CMappings::GetNames(QStringList& users, QStringList& libraries) const
{
    users.clear();
    libraries.clear();
    for (const auto& mapping : m_mappings) {
        if (mapping->IsLibraryMapping())
            libraries.append(mapping->GetLibraryName());
        else
            users.append(mapping->GetUserName());
    }
}

// A mirror account uses the mappings file of its base account; an empty result means the session's
// own area, for which no switch is made.
QString CMappings::OwnAreaUser() const
{
    const access::CUserAccount& account = m_session.GetAccount();
    return account.IsMirror() ? account.GetBaseAccount() : QString();
}

QStringList CMappings::ReadFileOf(const QString& user)
{
    QStringList lines;
    if (!ReadFileOf(user, lines))
        lines.clear();
    return lines;
}

// True when lines holds the file's content, a file that does not exist counting as an empty one.
// False is kept for a file that could not be read, which callers must not overwrite.
bool CMappings::ReadFileOf(const QString& user, QStringList& lines)
{
    connections::CAuthUserScope scope(m_client, m_session);
    if (!user.isEmpty())
        scope.SwitchTo(user);
    QString error;
    std::uint32_t status = 0;
    if (m_client.ReadFile(false, m_services.Files().GetFileName(kMappings), lines, error, status))
        return true;
    lines.clear();
    return status == connections::CAuthSvrClient::kFileNotFound;
}

bool CMappings::WriteFileOf(const QString& user, const QStringList& lines)
{
    connections::CAuthUserScope scope(m_client, m_session);
    if (!user.isEmpty())
        scope.SwitchTo(user);
    QString error;
    return m_client.WriteFile(false, m_services.Files().GetFileName(kMappings), lines, error);
}

// Decides whether readMappings keeps a line. A null list stands for one that could not be read,
// and an owner of that sort is then taken to exist. An unsafe name is turned down before that, so
// its line goes even when neither list was read.
bool CMappings::OwnerExists(const QString& owner, const QStringList* libraries, const QStringList* accounts) const
{
    const bool library = IsLibraryOwnerText(owner);
    const QString name = library ? owner.mid(qsizetype(qstrlen(CLibraryList::kPrefix))) : owner;
    if (!IsSafeOwnerName(name))
        return false;
    // An owner whose list could not be read cannot be told gone.
    if ((library ? libraries : accounts) == nullptr)
        return true;
    return (libraries && libraries->contains(owner)) || (accounts && accounts->contains(owner));
}

void CMappings::Load()
{
    // The running reload holds a mapping whose definitions are loading.
    if (m_reloading) {
        m_loadAsked = true;
        return;
    }
    readMappings();
}

void CMappings::readMappings()
{
    QStringList stored;
    // Remembered for Save: the list ends up empty here although the file may still hold mappings.
    m_fileUnreadable = !ReadFileOf(OwnAreaUser(), stored);
    QList<MappingLine> lines = ReadMappingLines(stored);
    if (!lines.isEmpty()) {
        QString error;
        CLibraryList libraries(m_services);
        const bool librariesRead = libraries.Load(nullptr, error);
        access::CUserAccounts accounts(m_services);
        const bool accountsRead = accounts.Load(nullptr, error);
        QStringList accountNames;
        for (int i = 0; i < accounts.GetCount(); ++i)
            accountNames.append(accounts.GetAt(i).GetUserName());
        // Runs backwards so that removing a line does not shift the ones still to be checked. The
        // lines leave only the list; the file keeps them until the next Save.
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            if (!OwnerExists(lines[i].owner, librariesRead ? &libraries.GetNames() : nullptr,
                    accountsRead ? &accountNames : nullptr))
                lines.removeAt(i);
        }
    }
    // Destroys the old mappings together with their definitions, which is why Load puts this off
    // while a reload is working on one of them.
    m_mappings.clear();
    const qsizetype prefix = qsizetype(qstrlen(CLibraryList::kPrefix));
    for (const MappingLine& line : lines) {
        std::unique_ptr<CMapping> mapping = MakeMapping();
        mapping->SetReload(true);
        mapping->SetKinds(line.kinds);
        if (IsLibraryOwnerText(line.owner))
            mapping->SetLibraryName(line.owner.mid(prefix));
        else
            mapping->SetUserName(line.owner);
        m_mappings.push_back(std::move(mapping));
    }
}

void CMappings::Save()
{
    // Written from the nothing that could be read, the file would lose every mapping in it.
    if (m_fileUnreadable)
        return;
    QList<MappingLine> lines;
    for (const auto& mapping : m_mappings)
        lines.append({ mapping->GetKinds(), mapping->GetOwnerText() });
    WriteFileOf(OwnAreaUser(), WriteMappingLines(lines));
}

// Adds a user mapping or changes the one there. A mapping found under a name that differs in case
// keeps its old spelling, and the new kinds replace the old ones. Nothing is loaded until the next
// Reload.
void CMappings::MapUser(const QString& user, std::uint32_t kinds)
{
    if (!IsSafeOwnerName(user))
        return;
    auto found = std::find_if(m_mappings.begin(), m_mappings.end(),
        [&user](const auto& mapping) { return sameName(mapping->GetUserName(), user); });
    if (found == m_mappings.end()) {
        m_mappings.push_back(MakeMapping());
        // push_back can move the vector's storage and makes the end iterator invalid, so found is
        // taken anew.
        found = m_mappings.end() - 1;
        (*found)->SetUserName(user);
    }
    (*found)->SetReload(true);
    (*found)->SetKinds(kinds);
    Save();
}

// Gives the position of the new mapping at the end or of the existing one, in the form ReloadOne
// takes; -1 means the name was refused.
int CMappings::MapLibrary(const QString& library, std::uint32_t kinds)
{
    if (!IsSafeOwnerName(library))
        return -1;
    auto found = std::find_if(m_mappings.begin(), m_mappings.end(),
        [&library](const auto& mapping) { return sameName(mapping->GetLibraryName(), library); });
    if (found == m_mappings.end()) {
        m_mappings.push_back(MakeMapping());
        found = m_mappings.end() - 1;
        (*found)->SetLibraryName(library);
    }
    (*found)->SetReload(true);
    (*found)->SetKinds(kinds);
    const int position = int(found - m_mappings.begin());
    Save();
    return position;
}

void CMappings::RemoveLibrary(const QString& library)
{
    RemoveLibraries({ library });
}

void CMappings::RemoveLibraries(const QStringList& names)
{
    std::erase_if(m_mappings, [&names](const auto& mapping) {
        // A user mapping has an empty library name, which an empty string in names would match;
        // the first test keeps such mappings in the list.
        return mapping->GetUserName().isEmpty() && names.contains(mapping->GetLibraryName(), Qt::CaseInsensitive);
    });
    Save();
}

bool CMappings::MayManageMappingsOf(const QString& user) const
{
    if (user.compare(m_session.GetUserName(), Qt::CaseInsensitive) == 0
        || m_session.HasPrivilege(shell::Privilege::ManageOtherUsersMappings))
        return true;
    LogError(QStringLiteral("Library Mappings"),
        QStringLiteral("The mappings of \"%1\" are another user's: refused without the privilege to manage them.")
            .arg(user));
    return false;
}

bool CMappings::IsLibraryMappedFor(const QString& user, const QString& library)
{
    if (!IsSafeOwnerName(user) || !IsSafeOwnerName(library) || !MayManageMappingsOf(user))
        return false;
    const QString owner = LibraryOwnerText(library);
    // Read afresh from the user's file, so m_mappings plays no part. An unreadable file gives the
    // same answer as an unmapped library.
    const QList<MappingLine> lines = ReadMappingLines(ReadFileOf(user));
    return std::any_of(lines.begin(), lines.end(), [&owner](const MappingLine& line) { return line.owner == owner; });
}

// Rewrites the user's file with one change; the other owners' lines keep their order and kinds. A
// library already there has its kinds widened to everything in the same place, a new one goes to
// the end, and unmapping leaves its line out. The running session's list does not change, even
// when the user is its own.
bool CMappings::SetLibraryMappingFor(const QString& user, const QString& library, bool map)
{
    if (!IsSafeOwnerName(user) || !IsSafeOwnerName(library) || !MayManageMappingsOf(user))
        return false;
    const QString owner = LibraryOwnerText(library);
    // A file that is there but cannot be read is left alone: written from
    // nothing, it would lose the user's other mappings.
    QStringList stored;
    if (!ReadFileOf(user, stored))
        return false;
    QList<MappingLine> kept;
    bool present = false;
    for (const MappingLine& line : ReadMappingLines(stored)) {
        if (line.owner != owner) {
            kept.append(line);
        } else if (map) {
            kept.append({ kMapEverything, owner });
            present = true;
        }
    }
    if (map && !present)
        kept.append({ kMapEverything, owner });
    return WriteFileOf(user, WriteMappingLines(kept));
}

void CMappings::Reload(bool refresh)
{
    if (m_reloading) {
        m_reloadAsked = true;
        m_refreshAsked = m_refreshAsked || refresh;
        return;
    }
    if (m_host)
        m_host->SetBusy(true);
    m_reloading = true;
    std::unique_ptr<DefinitionLoadWindow> window;
    loadMarked(window);
    // Loading may bring further requests, so the flags are tested until none is left. Each is
    // cleared before the work it stands for; cleared afterwards, a request made during that work
    // would be lost.
    while (m_loadAsked || m_reloadAsked) {
        if (m_loadAsked) {
            m_loadAsked = false;
            readMappings();
        }
        m_reloadAsked = false;
        loadMarked(window);
    }
    m_reloading = false;
    refresh = refresh || m_refreshAsked;
    m_refreshAsked = false;
    if (window) {
        window->Finish();
        window->SetStatus(QStringLiteral("Finished."));
        window->RepaintNow();
        QThread::msleep(kFinishedPauseMs);
        window.reset();
    }
    if (m_host) {
        m_host->TrimWorkingSet();
        if (refresh)
            m_host->RefreshSelectionTree();
        m_host->SetBusy(false);
    }
}

// Opens the window at the first step with something to load, so a reload with nothing to do shows
// none. The window belongs to Reload, which hands it in again for the next round. With three
// mappings and favourites due there are four steps, and i = 3 is the favourites.
void CMappings::loadMarked(std::unique_ptr<DefinitionLoadWindow>& window)
{
    const bool favourites = m_host && m_host->FavouritesNeedLoading();
    const int steps = GetCount() + (favourites ? 1 : 0);
    for (int i = 0; i < steps; ++i) {
        if (window)
            window->SetSetPos(i);
        const bool favouritesStep = i == GetCount();
        if (!favouritesStep && !GetAt(i).NeedsReload())
            continue;
        if (!window && m_host)
            window = m_host->OpenLoadWindow();
        if (window) {
            window->SetSetCount(steps);
            window->SetSetPos(i);
            window->SetKindCount(1);
            window->SetKindPos(0);
            window->SetItemPos(0);
        }
        if (favouritesStep)
            m_host->LoadFavourites(window.get());
        else
            GetAt(i).LoadDefinitions(window.get());
    }
}

void CMappings::ReloadAll()
{
    for (const auto& mapping : m_mappings)
        mapping->SetReload(true);
    Reload(true);
}

// Also takes the mark off the other mappings, even one still waiting for its load; a position
// outside the list leaves none marked.
void CMappings::ReloadOne(int position)
{
    for (std::size_t i = 0; i < m_mappings.size(); ++i)
        m_mappings[i]->SetReload(int(i) == position);
    Reload(true);
}

// Appends after the rows already there. The count comes from titles, so the other three lists must
// have the same length.
void CMappings::AddMappedEntriesNamed(std::uint32_t kindBit, QStringList& titles, QStringList& folders,
    QList<std::uint32_t>& ownerCodes, QList<std::uint32_t>& entryIndexes, const QString& suffix)
{
    int count = int(titles.size());
    AddMappedEntries(kindBit, titles, folders, ownerCodes, entryIndexes, count, suffix);
}

void CMappings::AddMappedEntriesPlain(std::uint32_t kindBit, QStringList& titles, QStringList& folders,
    QList<std::uint32_t>& ownerCodes, QList<std::uint32_t>& entryIndexes, int& count)
{
    AddMappedEntries(kindBit, titles, folders, ownerCodes, entryIndexes, count, QString());
}

void CMappings::AddMappedEntries(std::uint32_t kindBit, QStringList& titles, QStringList& folders,
    QList<std::uint32_t>& ownerCodes, QList<std::uint32_t>& entryIndexes, int& count, const QString& suffix)
{
    if (!IsListedMappingKind(kindBit))
        return;
    const access::CSessionAccount& session = m_session;
    const auto canExecute
        = [&session](const QStringList& access) { return access::CDefinitionAccess(access, session).CanExecute(); };
    for (std::size_t i = 0; i < m_mappings.size(); ++i) {
        CMapping& mapping = *m_mappings[i];
        if ((mapping.GetKinds() & kindBit) == 0)
            continue;
        MappedKind kind;
        // The position in the full list, skipped mappings included, because the owner code is made
        // from it: when only the second mapping has the kind, its rows carry position 1, not 0.
        kind.position = int(i);
        mapping.DescribeKind(kindBit, kind);
        AddMappedKindRows(kindBit, kind, suffix, canExecute, { titles, folders, ownerCodes, entryIndexes }, count);
    }
}

} // namespace tw::definitions
