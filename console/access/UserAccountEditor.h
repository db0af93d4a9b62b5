#pragma once
// The "User Access" dialog, as the user-accounts store runs it for New and
// Edit. The console's dialog implements it and is registered for the kind
// kUserAccounts in the editors of the definition services.

#include "console/access/UserAccount.h"
#include "console/definitions/DefinitionEditors.h"

#include <QStringList>

namespace tw::access {

// What the dialog leaves after OK.
struct UserAccessAnswers {
    // The dialog's copy of the account with every value it edits: the names,
    // comment, profile, types, filters, connection limit (0 for "Unlimited"),
    // the password policy, the locked and disabled states (failed logons
    // cleared when unlocked).
    CUserAccount account;
    // The password field's text, and the placeholder it started with (empty
    // for an account without a password): equal texts keep the stored
    // password.
    QString password;
    QString placeholder;
};

class UserAccountEditor : public definitions::DefinitionEditor {
public:
    // Shows the dialog on `account`, as a new account when `isNew`;
    // `existingNames` are the names of all accounts. True on OK, with the
    // dialog's values in `answers`.
    virtual bool Run(
        const CUserAccount& account, bool isNew, const QStringList& existingNames, UserAccessAnswers& answers)
        = 0;
};

} // namespace tw::access
