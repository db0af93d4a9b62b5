/*
 * Supplies the rows of data that make the generic Add dialog serve one kind each. A row joins a
 * number and a title to a captureless lambda that builds an entry's comment text from the parsed
 * store. The dialogs hold their row by reference, which works because these are namespace-scope
 * constants.
 */
#include "console/definitions/ui/AddDefinitionsKinds.h"

namespace tw::definitions {

namespace add_definitions_kinds {

QString FirstLine(const QStringList& lines)
{
    // An entry without comment lines gives an empty string here, where at(0) would be out of
    // range.
    return lines.value(0);
}

} // namespace add_definitions_kinds

using namespace add_definitions_kinds;

const AddKindRow<access::CUserAccounts> kAddUserAccounts { 0, "User Accounts", false,
    [](const access::CUserAccounts& store, int index) {
        return QStringLiteral("Profile = ") + store.GetProfileName(store.GetAt(index).GetUserName());
    },
    nullptr };

const AddKindRow<access::CAccessProfiles> kAddAccountProfiles { 5, "Account Profiles", false,
    [](const access::CAccessProfiles& store, int index) {
        return store.GetAt(index).HasAllPrivileges() ? QStringLiteral("*** Full Access ***") : QString();
    },
    nullptr };

// Of these rows, this one alone enables the third conflict mode.
const AddKindRow<CIncludeFiles> kAddIncludeFiles { 10, "Include Files", true,
    [](const CIncludeFiles& store, int index) {
        return QStringLiteral("%1 lines").arg(store.GetEntries().at(std::size_t(index)).GetLines().size());
    },
    nullptr };

const AddKindRow<CIntegrationClasses> kAddIntegrationClasses { 11, "Integration Classes", false,
    [](const CIntegrationClasses& store, int index) { return FirstLine(store.GetAt(index)->GetComment()); }, nullptr };

const AddKindRow<access::CAccountTokens> kAddAccountTokens { 12, "Account Tokens", false,
    [](const access::CAccountTokens& store, int index) { return FirstLine(store.GetAt(index).GetComment()); },
    nullptr };

} // namespace tw::definitions
