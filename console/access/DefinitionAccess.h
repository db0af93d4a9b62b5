#pragma once
// CDefinitionAccess: the two rights one user holds on a definition, from
// its access-control lines (CAccessControlEntry), evaluated at construction.
// An empty list grants everything. Otherwise the lines apply in stored order
// and the last applying one wins: a user line naming the user exactly or
// "* Everybody *", or a token line naming one of the user's tokens by
// identification, or "<identification> :: <key>" of an enabled key. None
// clears both rights, Execute sets execute, Edit + Execute sets both. A user
// no line applies to has no right. The session's own user with privilege 24
// "Override Access Control" holds both whatever the lines say; a user named
// explicitly never gets the override.

#include <QStringList>

#include <optional>

namespace tw::access {

class CAccountTokens;
class CSessionAccount;

class CDefinitionAccess {
public:
    // Without `user`: the session's user (and the override); without
    // `tokens`: the session's tokens. All must outlive the construction only.
    CDefinitionAccess(const QStringList& lines, const CSessionAccount& session,
        const std::optional<QString>& user = std::nullopt, const CAccountTokens* tokens = nullptr);

    bool CanEdit() const { return m_canEdit; }
    bool CanExecute() const { return m_canExecute; }

private:
    bool m_canEdit = false;
    bool m_canExecute = false;
};

} // namespace tw::access
