#pragma once
// The change of a user's own password, as the "Change Password" dialog runs
// it: the confirmation must match and the new password must not be empty
// (checked before the server is asked); the old password is validated on
// the authorization server; the account must exist; the new password must
// reach the account's minimum length and must not be among its counted
// history. Then the digest goes into the history and becomes the password,
// the password time becomes now, "must change" and the failed logons are
// cleared, and the accounts are saved. Only the save writes to the server.

#include <QString>

namespace tw::connections {
class CAuthSvrClient;
}
namespace tw::definitions {
class CDefinitionServices;
}

namespace tw::access {

// What the dialog shows: on success caption "Changed" and its text; on
// failure the caption and text of the error box.
struct PasswordChangeOutcome {
    bool changed = false;
    QString caption;
    QString text;
};

PasswordChangeOutcome ChangeOwnPassword(definitions::CDefinitionServices& services, connections::CAuthSvrClient& client,
    const QString& user, const QString& oldPassword, const QString& newPassword, const QString& confirmation);

} // namespace tw::access
