# Every registered name answers its usage check with its usage text; names
# whose function this build lacks then die saying so.
use strict;
use warnings;
use FindBin;
use Test::More;
use Quenra;

my %built = map { $_ => 1 } qw(Hello),
    qw(ODBCDefineDSNAccess ODBCCreateTable ODBCAddRecord ODBCCopyDatabase ODBCListDataSources ODBCListTables
       ODBCListColumns ODBCSQLGetTypeInfo ODBCExecuteSQL ODBCDeleteAllRecordsFromTable ODBCDeleteFromTableByField
       ODBCUpdateRecords ODBCUpdateAllRecords ODBCUpdateFirstRecord ODBCRecordExists ODBCGetDSNInfo
       ODBCAllRecords ODBCAllRecordsEx),
    qw(KORAuthSvrAddrPort KORAuthSvrDisconnect KORAuthSvrOptionsCacheWrite KORAuthSvrOptionsCacheRead
       KORAuthSvrOptionsCreateFolder KORAuthSvrOptionsDeleteFile KORAuthSvrOptionsListFiles
       KORAuthSvrOptionsStatFile KORAuthSvrOptionsCacheFetch),
    qw(GetEventLogInfo FindEventRecords FindEventRecordsEx FindEventRecordsEx2 WriteEventLog ReadEventLog
       BackupEventLog CloseEventLog DeregisterEventSource GetNumberOfEventLogRecords GetOldestEventLogRecord
       OpenBackupEventLog OpenEventLog RegisterEventSource ClearEventLog),
    qw(GetClusterName GetClusterResources LoggedOnUsers AllScheduledJobs DeleteJob AddJob
       GetPerfDataEx WTSCheckSupport WTSQueryUserConfig WTSSetUserConfig GetAllTerminalServerSessions
       WTSDisconnectSession WTSLogoffSession WTSSendMessage GetAllPrinters GetAllPrintersEx GetAllPrinterJobs
       GetAllPrinterJobsEx SetJob SetPrinterStatus),
    qw(AllLogicalDrives GetDriveInfo FileAttributes ChecksumFile BuildFileList GetFileVersionInfo
       GetFileVersionInfoOther ExpandEnvironmentStrings GetShortPathName CurrentDirectory GetExecutableDirectory
       GetApplicationPath),
    qw(GetComputerName GetUserName GetOSVersionEx GetServerType GetServerName GetNumProcessors GetPDC DsGetDc
       ExitWindowsEx StartIntervalTimer EndIntervalTimer ElapsedMilliseconds CreateTimestamp CreateString64
       MultiByteToUTF8 PingICMP),
    qw(GetProcesses GetAllModules TerminateProcess SetPriorityClass),
    qw(RegEnumAllValues RegGetValue OwnRegEnumKeys OwnRegEnumValues OwnRegCreateKey OwnRegSetValue OwnRegSetValueEx
       OwnRegDeleteValue),
    qw(GetAllSharedResources DeleteShare AddShare ModifyShare GetShareInfo),
    qw(EnumServicesStatus EnumServicesStatusEx QueryServiceConfig CreateService SetServiceStatus SetServiceStatusEx),
    qw(RegCloseKey RegConnectRegistry RegCreateKeyEx RegDeleteKey RegDeleteValue RegEnumKey RegEnumValue RegFlushKey
       RegOpenKey RegOpenKeyEx RegQueryInfoKey RegQueryValueEx RegSetValue RegSetValueEx RegGetKeySecurity
       RegSetKeySecurity OwnRegGetSecurity RegSaveKey RegRestoreKey RegLoadKey RegUnLoadKey RegNotifyChangeKeyValue
       RegReplaceKey);
# Accounts, groups, user rights, dial-in settings and policies.
$built{$_} = 1 for qw(GetAccountsFast GetComputerAccounts GetAccountInfo GetAccountInfoEx GetAccountDates
    SetAccountFlag SetAccountFlagEx SetAccountPassword SetAccountPasswordEx DeleteUserAccount DeleteUserAccountEx
    SetAccountInfoLevel0 GetAllLocalGroups GetAllGlobalGroups GetLocalGroup GetGlobalGroup SetAccountGlobalGroups
    SetAccountLocalGroups GetAccountLocalGroups GetAccountGlobalGroups DeleteUserFromGroup AddUserToGroup
    EnumerateAccountsWithUserRight AllUserRights AllUserRightsFull SetAccountRights GetKnownRights GetAccountRights
    WorldSIDToName GetRasInfo SetRasUserInfo SetPasswordPreexpired CreateUserAccountLevel1 CreateUserAccountLevel3
    SetAccountInfoLevel3 GetFileSecurity GetAuditedEvents GetAuditLogSettings SetAuditedEvent SetAuditMode
    GetOSVersion GetNTPolicy SetNTPolicy);
# Helper libraries: Blowfish and MD5, SNMP, extents, file rights, mail, web, open files, SAP.
$built{$_} = 1 for qw(EncryptMD5 EncryptBlowfish DecryptBlowfish),
    qw(SNMPGetData SNMPGetDataEx SNMPGetDataAndOIDs SNMPSetData SNMPAllMIBs SNMPConfigure DefragCount),
    qw(FileSecurityCheckValidAccountName FileSecurityGetRightsForUser SMTPSendMail ReadURL AllOpenFiles AllOpenModules
       AllOpenWindows SAPCall);
# LDAP and Active Directory through QUENRA_LDAP.
$built{$_} = 1 for qw(LDAPGetGroupMembers LDAPSetGroupMembers LDAPGetEntries LDAPGetEntriesEx LDAPSearchForest
    LDAPSearchContainer LDAPSetOU LDAPCreateObject LDAPCreateUser LDAPDeleteUser LDAPModifyUser LDAPCanConnect
    ActiveDirectoryReplicate ActiveDirectoryGrantExtendedRight ActiveDirectoryRevokeExtendedRight
    ActiveDirectoryWhoHasExtendedRight);
$built{$_} = 1 for qw(Exchange2000Read Exchange2000Tree Exchange2000Action ExchangeBatchExport ExchangeCreateMailbox
    ExchangeCreateMailboxEx ExchangeModifyMailbox ExchangeDeleteMailbox ExchangeReadAttribute);
$built{$_} = 1 for qw(NetwareInitialise NetwareLibConnect NetwareLibLogin NetwareLibLogout NetwareLibInit
    NetwareLibGetAllObjects NetwareLibGetUserField NetwareLibGetUserFields NetwareLibCreateUser NetwareLibChangePassword
    NetwareLibEnable NetwareLibDeleteUser NetwareLibCreateGroup NetwareLibAddUserToGroup NetwareLibRemoveUserFromGroup
    NetwareLibDeleteGroup NetwareLibSetField NetwareLibClearField);
$built{$_} = 1 for qw(NotesInitialise NotesTerminate NotesConnect NotesRemoteConsole NotesGetAllUsers NotesGetUser
    NotesGetAllGroups NotesCreateUser NotesCreateGroup NotesModifyUser NotesDeleteUser NotesDeleteUsers);

open(my $table, '<', "$FindBin::Bin/data/usage.txt") or die "usage.txt: $!";
my $names = 0;
while (my $line = <$table>) {
    next if $line =~ /^#/;
    chomp $line;
    my ($name, $count, $usage) = split /\t/, $line;
    ++$names;
    no strict 'refs';
    my $function = \&{"Quenra::$name"};
    ok(defined &{"Quenra::$name"}, "$name is defined");
    my @wrong = $name eq 'RegRestoreKey' ? (0) : (0) x ($count + 1);
    eval { $function->(@wrong) };
    like($@, qr/^\Q$usage\E at /, "$name dies with its usage text");
    next if $built{$name};
    eval { $function->((0) x $count) };
    like($@, qr/^Quenra::\Q$name\E is not available in this build at /, "$name is not in this build");
}
is($names, 253, 'all names are listed');

# Two or more arguments for RegRestoreKey; the aliased names carry the bare
# name they were called under.
ok(!eval { Quenra::RegRestoreKey(1, 'file', 0, 'more', 'still more') }, 'RegRestoreKey takes more arguments');
is($@, '', 'and passes its usage check');
for my $alias (qw(ODBCUpdateRecords ODBCUpdateAllRecords ODBCUpdateFirstRecord)) {
    no strict 'refs';
    eval { &{"Quenra::$alias"}(1, 2, 3, 4, 5, 6) };
    like($@, qr/^Usage: \Q$alias\E\(dsn, connect, table, filter, fields, values, error\) at /, "$alias usage");
}

done_testing();
