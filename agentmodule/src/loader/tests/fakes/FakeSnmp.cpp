// A stand-in for the SNMP helper library: its entry points by name, one of
// them left out when built with TW_FAKE_WITHOUT_ALLMIBS.

#define TW_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

TW_FAKE_EXPORT int SNMPFreeString();
TW_FAKE_EXPORT int SNMPGetData();
TW_FAKE_EXPORT int SNMPGetDataAndOIDs();
TW_FAKE_EXPORT int SNMPSetData();
TW_FAKE_EXPORT int SNMPConfigure();

int SNMPFreeString()
{
    return 1;
}
int SNMPGetData()
{
    return 2;
}
int SNMPGetDataAndOIDs()
{
    return 3;
}
int SNMPSetData()
{
    return 5;
}
int SNMPConfigure()
{
    return 6;
}

#ifndef TW_FAKE_WITHOUT_ALLMIBS
TW_FAKE_EXPORT int SNMPAllMIBs();
int SNMPAllMIBs()
{
    return 4;
}
#endif
