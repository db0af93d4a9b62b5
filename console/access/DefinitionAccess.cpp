/*
 * Works out edit and execute rights once, in the constructor, and keeps only the two flags. The
 * override and an empty list end the evaluation early; otherwise the user's token names are
 * collected first and each line is matched against them or the user name. Both flags start false,
 * so a user whom no line matches ends with no right.
 */
#include "console/access/DefinitionAccess.h"

#include "console/access/AccessControlEntry.h"
#include "console/access/SessionAccount.h"

namespace tw::access {
namespace {

// The names the user holds through tokens: each identification, and
// "<identification> :: <key>" for each enabled key.
QStringList heldTokenNames(const CAccountTokens& tokens)
{
    QStringList names;
    for (int t = 0; t < tokens.GetCount(); ++t) {
        const CAccountToken& token = tokens.GetAt(t);
        // The bare identification is held even when all keys of the token are disabled.
        names.append(token.GetId());
        for (int k = 0; k < token.GetKeyCount(); ++k)
            if (token.GetKeyAt(k).IsEnabled())
                names.append(token.GetId() + QStringLiteral(" :: ") + token.GetKeyAt(k).GetName());
    }
    return names;
}

} // namespace

CDefinitionAccess::CDefinitionAccess(const QStringList& lines, const CSessionAccount& session,
    const std::optional<QString>& user, const CAccountTokens* tokens)
{
    const bool sessionUser = !user.has_value();
    if (sessionUser && session.HasPrivilege(shell::Privilege::OverrideAccessControl)) {
        m_canEdit = m_canExecute = true;
        return;
    }
    if (lines.isEmpty()) {
        m_canEdit = m_canExecute = true;
        return;
    }
    const QString userName = sessionUser ? session.GetUserName() : *user;
    // Tokens passed in replace the session's, they are not added to them.
    const QStringList held = heldTokenNames(tokens ? *tokens : session.GetAccountTokens());
    for (const QString& line : lines) {
        const CAccessControlEntry entry(line);
        // Names match exactly, including case and the blanks around "::". A line for "T1 :: read"
        // applies only while key read of token T1 is enabled.
        const bool applies = !entry.GetName().isEmpty()
            && (entry.IsUser() ? (entry.GetName() == userName || entry.IsEverybody()) : held.contains(entry.GetName()));
        if (!applies)
            continue;
        switch (entry.GetLevel()) {
        case CAccessControlEntry::kExecute:
            m_canExecute = true;
            break;
        case CAccessControlEntry::kEditExecute:
            m_canEdit = m_canExecute = true;
            break;
        default:
            m_canEdit = m_canExecute = false;
            break;
        }
    }
}

} // namespace tw::access
