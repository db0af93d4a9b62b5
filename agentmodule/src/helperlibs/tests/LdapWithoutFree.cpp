// A QUENRA_LDAP that lacks LDAPFreeString, for the tests of the module's
// checks: its one export answers with a list nobody may free, which the
// module therefore must not call.
extern "C" __attribute__((visibility("default"))) int LDAPGetGroupMembers(
    const char* /*group*/, char** members, char* /*error*/)
{
    static char list[] = "LDAP://cn=x\0";
    *members = list;
    return 1;
}
