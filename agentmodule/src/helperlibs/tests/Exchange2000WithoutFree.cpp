// A QUENRA_Exchange2000 that lacks Exchange2000FreeString, for the tests of
// the module's checks: its one export answers with a list nobody may free,
// which the module therefore must not call.
extern "C" __attribute__((visibility("default"))) int Exchange2000Tree(
    char* root, char** fields, char** urls, char** status)
{
    static char list[] = "x\x01";
    root[0] = '\0';
    *fields = list;
    *urls = list;
    *status = list;
    return 1;
}
