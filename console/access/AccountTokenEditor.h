#pragma once
// The token editor, as the account-token store runs it for New and Edit.
// The console's editor implements it and is registered for the kind
// kUserTokens in the editors of the definition services.

#include "console/definitions/DefinitionEditors.h"

namespace tw::access {

class CAccountToken;

class AccountTokenEditor : public definitions::DefinitionEditor {
public:
    // Shows the editor on `token`, an empty one when `isNew`. True on OK,
    // with the result in `token`.
    virtual bool Run(CAccountToken& token, bool isNew) = 0;
};

} // namespace tw::access
