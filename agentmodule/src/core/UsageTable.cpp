/*
 * Holds a fixed table of the module's functions, each with its argument list as text and the
 * number of arguments it takes, and answers from it whether a call has a fitting number of
 * arguments and what its usage line says. A caller gets an entry by name from FindUsage, or goes
 * through all of them with UsageTable, and passes it to AcceptsCount, UsageTextParts or UsageText.
 * The table is constant, so no call changes anything or has to come before another, and entries
 * handed out stay valid for the whole run of the program.
 */
#include "agentmodule/src/core/UsageTable.h"

#include <algorithm>
#include <array>

namespace tw::quenra {
namespace {

// The 253 names grouped by topic, each group in registration order. Argument
// lists are copied exactly from the functions' documentation.
constexpr std::array kTable = std::to_array<UsageEntry>({
    // Drives, files and paths
    { "AllLogicalDrives", "(Names, Types, Sizes, Frees)", 4, UsageRule::Exact, 0, {} },
    { "GetFileVersionInfo",
        "(filename, companyName, fileDescription, fileVersion, internalName, legalCopyright, originalFilename, "
        "productName, productVersion)",
        9, UsageRule::Exact, 0, {} },
    { "GetFileVersionInfoOther", "(filename, specialBuild)", 2, UsageRule::Exact, 0, {} },
    { "BuildFileList", "(root, subDirs, filetypes, filenames)", 4, UsageRule::Exact, 0, {} },
    { "ExpandEnvironmentStrings", "(input, output)", 2, UsageRule::Exact, 0, {} },
    { "GetExecutableDirectory", "(directory)", 1, UsageRule::Exact, 0, {} },
    { "ChecksumFile", "(filename, checksum)", 2, UsageRule::Exact, 0, {} },
    { "FileAttributes", "(filename, attributes, creation, lastAccess, lastWrite, size)", 6, UsageRule::Exact, 0, {} },
    { "GetDriveInfo", "(myComputer, local, sysdisk, winnt, system32)", 5, UsageRule::Exact, 0, {} },
    { "GetApplicationPath", "(company, product, path)", 3, UsageRule::Exact, 0, {} },
    { "CurrentDirectory", "(directory)", 1, UsageRule::Exact, 0, {} },
    { "GetShortPathName", "(in, out, error)", 3, UsageRule::Exact, 0, {} },
    // Machine, user and domain information; timers, text utilities and ping
    { "Hello", "()", 0, UsageRule::Exact, 0, {} },
    { "StartIntervalTimer", "()", 0, UsageRule::Exact, 0, {} },
    { "EndIntervalTimer", "()", 0, UsageRule::Exact, 0, {} },
    { "ElapsedMilliseconds", "()", 0, UsageRule::Exact, 0, {} },
    { "GetComputerName", "(directory)", 1, UsageRule::Exact, 0, {} },
    { "GetOSVersionEx", "(version)", 1, UsageRule::Exact, 0, {} },
    { "GetUserName", "(directory)", 1, UsageRule::Exact, 0, {} },
    { "GetServerType", "(type, error)", 2, UsageRule::Exact, 0, {} },
    { "GetServerName", "(name)", 1, UsageRule::Exact, 0, {} },
    { "CreateTimestamp", "(output)", 1, UsageRule::Exact, 0, {} },
    { "ExitWindowsEx", "(option, force, error)", 3, UsageRule::Exact, 0, {} },
    { "GetNumProcessors", "()", 0, UsageRule::Exact, 0, {} },
    { "GetPDC", "(name)", 1, UsageRule::Exact, 0, {} },
    { "PingICMP", "(host, timeout, packets, size, ttl, results)", 6, UsageRule::Exact, 0, {} },
    { "CreateString64", "(high,low,result)", 3, UsageRule::Exact, 0, {} },
    { "DsGetDc", "(dcn,dca,dcat,dn,dfn,csn,error)", 7, UsageRule::Exact, 0, {} },
    { "MultiByteToUTF8", "(string, error)", 2, UsageRule::Exact, 0, {} },
    // Network shares
    { "GetAllSharedResources", "(shareRef)", 1, UsageRule::Exact, 0, {} },
    { "DeleteShare", "(share, error)", 2, UsageRule::Exact, 0, {} },
    { "AddShare", "(name, password, path, remark, type, max_uses, permissions, error)", 8, UsageRule::Exact, 0, {} },
    { "ModifyShare", "(name, new_name, new_path, new_remark, error)", 5, UsageRule::Exact, 0, {} },
    { "GetShareInfo", "(server, name, path, remark, error)", 5, UsageRule::Exact, 0, {} },
    // Processes and modules
    { "GetProcesses", "(processRef, numProcessors)", 2, UsageRule::Exact, 0, {} },
    { "GetAllModules", "(modules)", 1, UsageRule::Exact, 0, {} },
    { "TerminateProcess", "(process, exit_code, error)", 3, UsageRule::Exact, 0, {} },
    { "SetPriorityClass", "(process, priority, error)", 3, UsageRule::Exact, 0, {} },
    // Printers and print jobs
    { "GetAllPrinters", "(printerRef)", 1, UsageRule::Exact, 0, {} },
    { "GetAllPrintersEx", "(printerRef, serverName)", 2, UsageRule::Exact, 1, "GetAllPrinters" },
    { "GetAllPrinterJobs", "(jobRef)", 1, UsageRule::Exact, 0, {} },
    { "GetAllPrinterJobsEx", "(jobRef, serverName)", 2, UsageRule::Exact, 1, "GetAllPrinterJobs" },
    { "SetJob", "(printer, job_id, option)", 3, UsageRule::Exact, 0, {} },
    { "SetPrinterStatus", "(printer, status, error)", 3, UsageRule::Exact, 0, {} },
    // Performance counters
    { "GetPerfDataEx",
        "(objects, counters, instances, instanceIndexes, bDiagnostics, pszFilename, valid, results, scale, scaled)", 10,
        UsageRule::Exact, 0, {} },
    // Terminal server sessions and user configuration
    { "WTSCheckSupport", "(error)", 1, UsageRule::Exact, 0, {} },
    { "WTSQueryUserConfig", "(servername, username, option, buffer, error)", 5, UsageRule::Exact, 0, {} },
    { "WTSSetUserConfig", "(servername, username, option, buffer, error)", 5, UsageRule::Exact, 0, {} },
    { "GetAllTerminalServerSessions", "(data, error)", 2, UsageRule::Exact, 0, {} },
    { "WTSDisconnectSession", "(session, error)", 2, UsageRule::Exact, 0, {} },
    { "WTSLogoffSession", "(session, error)", 2, UsageRule::Exact, 0, {} },
    { "WTSSendMessage", "(session, title, message, style, error)", 5, UsageRule::Exact, 0, {} },
    // Scheduled jobs
    { "AllScheduledJobs", "(all, jobs, systems, error)", 4, UsageRule::Exact, 0, {} },
    { "DeleteJob", "(computer, id, error)", 3, UsageRule::Exact, 0, {} },
    { "AddJob", "(server, command, time, weekdays, monthdays, interactive, periodically, error)", 8, UsageRule::Exact,
        0, {} },
    // Cluster name and resources
    { "GetClusterName", "(clusterName)", 1, UsageRule::Exact, 0, {} },
    { "GetClusterResources", "(cluster, types, resources, error)", 4, UsageRule::Exact, 0, {} },
    // Logged-on users of the domain's systems
    { "LoggedOnUsers", "(local, session, error)", 3, UsageRule::Exact, 0, {} },
    // Registry mirror functions
    { "RegCloseKey", "(handle)", 1, UsageRule::Exact, 0, {} },
    { "RegConnectRegistry", "(machine,hkey,ohandle)", 3, UsageRule::Exact, 0, {} },
    { "RegCreateKeyEx", "(hkey,subkey,res,kclass,options,sam,security,ohandle,disposition)", 9, UsageRule::Exact, 0,
        {} },
    { "RegDeleteKey", "(hkey,subkey)", 2, UsageRule::Exact, 0, {} },
    { "RegDeleteValue", "(hkey,valname)", 2, UsageRule::Exact, 0, {} },
    { "RegEnumKey", "(hkey,idx,subkey)", 3, UsageRule::Exact, 0, {} },
    { "RegEnumValue", "(hkey,idx,name,reserved,type,value)", 6, UsageRule::Exact, 0, {} },
    { "RegFlushKey", "(hkey)", 1, UsageRule::Exact, 0, {} },
    { "RegGetKeySecurity", "(hkey,sec_info,sec_desc)", 3, UsageRule::Exact, 0, {} },
    { "RegLoadKey", "(hkey,subkey,filename)", 3, UsageRule::Exact, 0, {} },
    { "RegNotifyChangeKeyValue", "(hkey, watch_subtree, notify_filt, evt, async_flag)", 5, UsageRule::Exact, 0, {} },
    { "RegOpenKey", "(hkey,subkey,ohandle)", 3, UsageRule::Exact, 0, {} },
    { "RegOpenKeyEx", "(hkey,subkey,res,sam,ohandle)", 5, UsageRule::Exact, 0, {} },
    { "RegQueryInfoKey",
        "(hkey,kclass,classsz,reserved,numsubkeys,maxsubkeylen,maxclasslen,numvalues,maxvalnamelen,maxvaldatalen,"
        "secdesclen,lastwritetime)",
        12, UsageRule::Exact, 0, {} },
    { "RegQueryValueEx", "(hkey, valuename, reserved, type, data)", 5, UsageRule::Exact, 0, {} },
    { "RegReplaceKey", "(hkey,subkey,newfile,oldfile)", 4, UsageRule::Exact, 0, {} },
    { "RegRestoreKey", "(hkey,filename, ...)", 2, UsageRule::AtLeast, 0, {} },
    { "RegSaveKey", "(hkey,filename)", 2, UsageRule::Exact, 0, {} },
    { "RegSetKeySecurity", "(hkey,sec_info,sec_desc)", 3, UsageRule::Exact, 0, {} },
    { "RegSetValue", "(hkey,subkey,type,data)", 4, UsageRule::Exact, 0, {} },
    { "RegSetValueEx", "(hkey,valname,reserved,type,data)", 5, UsageRule::Exact, 0, {} },
    { "RegUnLoadKey", "(hkey, subkey)", 2, UsageRule::Exact, 0, {} },
    // Registry convenience functions
    { "RegEnumAllValues", "(hKey, pszSubkey, bExpand, hash)", 4, UsageRule::Exact, 0, {} },
    { "RegGetValue", "(hKey, pszSubkey, bExpand, pszName, pszValue, pszType)", 6, UsageRule::Exact, 0, {} },
    { "OwnRegEnumKeys", "(handle, subKey, names)", 3, UsageRule::Exact, 0, {} },
    { "OwnRegEnumValues", "(handle, subKey, names)", 3, UsageRule::Exact, 0, {} },
    { "OwnRegCreateKey", "(hkey,subkey,newkey,error)", 4, UsageRule::Exact, 0, {} },
    { "OwnRegSetValue", "(handle, subKey, name, type, value)", 5, UsageRule::Exact, 0, {} },
    { "OwnRegSetValueEx", "(handle, subKey, name, type, value, error)", 6, UsageRule::Exact, 0, {} },
    { "OwnRegDeleteValue", "(handle, subKey, name)", 3, UsageRule::Exact, 0, {} },
    { "OwnRegGetSecurity", "(handle, subKey, security, error)", 4, UsageRule::Exact, 0, {} },
    // Event-log search
    { "GetEventLogInfo", "(eventLogs, data)", 2, UsageRule::Exact, 0, {} },
    { "FindEventRecords", "(eventLogs, timeRange, source, type, category, event, user, computer, recordsRef)", 9,
        UsageRule::Exact, 0, {} },
    { "FindEventRecordsEx", "(eventLogs, timeRange, source, type, category, event, user, computer, max, recordsRef)",
        10, UsageRule::Exact, 1, "FindEventRecords" },
    { "FindEventRecordsEx2", "(eventLog, timeRange, remaining, max, oldest, first, records, status)", 8,
        UsageRule::Exact, 0, {} },
    // Event-log handles, reading, writing and clearing
    { "WriteEventLog", "(pszServer, pszSource, pszEventType, category, eventID, strings)", 6, UsageRule::Exact, 0, {} },
    { "ReadEventLog", "(handle,Flags,Record,evtHeader,sourceName,computerName,sid,data,strings)", 9, UsageRule::Exact,
        0, {} },
    { "BackupEventLog", "(hEventLog,lpszBackupFileName)", 2, UsageRule::Exact, 0, {} },
    { "CloseEventLog", "(hEventLog)", 1, UsageRule::Exact, 0, {} },
    { "DeregisterEventSource", "(hEventLog)", 1, UsageRule::Exact, 0, {} },
    { "GetNumberOfEventLogRecords", "(hEventLog,dwRecords)", 2, UsageRule::Exact, 0, {} },
    { "GetOldestEventLogRecord", "(hEventLog,dwOldestRecord)", 2, UsageRule::Exact, 1, "GetNumberOfEventLogRecords" },
    { "OpenBackupEventLog", "(hEventLog,lpszUNCServerName,lpszFileName)", 3, UsageRule::Exact, 1, "OpenEventLog" },
    { "OpenEventLog", "(hEventLog,lpszUNCServerName,lpszSourceName)", 3, UsageRule::Exact, 0, {} },
    { "RegisterEventSource", "(lpszUNCServerName,lpszSource)", 2, UsageRule::Exact, 0, {} },
    { "ClearEventLog", "(eventLog, backupFile, error)", 3, UsageRule::Exact, 0, {} },
    // Services
    { "EnumServicesStatus", "(machineName, databaseName, drivers, filter, serviceStatus)", 5, UsageRule::Exact, 0, {} },
    { "EnumServicesStatusEx", "(machineName, databaseName, drivers, processes, filter, serviceStatus)", 6,
        UsageRule::Exact, 0, {} },
    { "CreateService", "(service, display, start, exe, depends, error)", 6, UsageRule::Exact, 0, {} },
    { "QueryServiceConfig", "(machineName, databaseName, serviceName, config)", 4, UsageRule::Exact, 0, {} },
    { "SetServiceStatus", "(machineName, databaseName, serviceName, status)", 4, UsageRule::Exact, 0, {} },
    { "SetServiceStatusEx", "(machineName, databaseName, serviceName, status, error)", 5, UsageRule::Exact, 0, {} },
    // Account queries
    { "GetAccountsFast", "(names, field, exact, accountRef)", 4, UsageRule::Exact, 0, {} },
    { "GetComputerAccounts", "(data, error)", 2, UsageRule::Exact, 0, {} },
    { "GetAccountInfo", "(accounts, infoRef)", 2, UsageRule::Exact, 0, {} },
    { "GetAccountInfoEx", "(accounts, flags, infoRef)", 3, UsageRule::Exact, 0, {} },
    { "GetAccountDates", "(accounts, infoRef)", 2, UsageRule::Exact, 0, {} },
    // Account flags, passwords, renaming and deletion
    { "SetAccountFlag", "(account, flag)", 2, UsageRule::Exact, 0, {} },
    { "SetAccountFlagEx", "(account, flag, error)", 3, UsageRule::Exact, 0, {} },
    { "SetAccountPassword", "(account, password)", 2, UsageRule::Exact, 0, {} },
    { "SetAccountPasswordEx", "(account, password, error)", 3, UsageRule::Exact, 0, {} },
    { "DeleteUserAccount", "(username)", 1, UsageRule::Exact, 0, {} },
    { "DeleteUserAccountEx", "(username, error)", 2, UsageRule::Exact, 0, {} },
    { "SetAccountInfoLevel0", "(account, new_name, error)", 3, UsageRule::Exact, 0, {} },
    // Groups and group membership
    { "GetAllLocalGroups", "(members, hash)", 2, UsageRule::Exact, 0, {} },
    { "GetAllGlobalGroups", "(members, hash)", 2, UsageRule::Exact, 0, {} },
    { "GetLocalGroup", "(group, members, hash)", 3, UsageRule::Exact, 0, {} },
    { "GetGlobalGroup", "(group,members, hash)", 3, UsageRule::Exact, 0, {} },
    { "SetAccountGlobalGroups", "(account, groups, error)", 3, UsageRule::Exact, 0, {} },
    { "SetAccountLocalGroups", "(account, groups, error)", 3, UsageRule::Exact, 0, {} },
    { "GetAccountLocalGroups", "(account, groups, error)", 3, UsageRule::Exact, 0, {} },
    { "GetAccountGlobalGroups", "(account, groups, error)", 3, UsageRule::Exact, 0, {} },
    { "DeleteUserFromGroup", "(group, type, user, error)", 4, UsageRule::Exact, 0, {} },
    { "AddUserToGroup", "(group, type, user, error)", 4, UsageRule::Exact, 0, {} },
    // User rights
    { "EnumerateAccountsWithUserRight", "(pszServer, pszRight, domains, accounts, types)", 5, UsageRule::Exact, 0, {} },
    { "AllUserRights", "(rights, short, long, advanced)", 4, UsageRule::Exact, 0, {} },
    { "AllUserRightsFull", "(hash)", 1, UsageRule::Exact, 0, {} },
    { "SetAccountRights", "(account, enable, disable, error)", 4, UsageRule::Exact, 0, {} },
    { "GetKnownRights", "(rights)", 1, UsageRule::Exact, 0, {} },
    { "GetAccountRights", "(account, rights, error)", 3, UsageRule::Exact, 0, {} },
    { "WorldSIDToName", "(domain, name, type, error)", 4, UsageRule::Exact, 0, {} },
    // Dial-in (remote access) settings of accounts
    { "GetRasInfo", "(accounts, data)", 2, UsageRule::Exact, 0, {} },
    { "SetRasUserInfo", "(account, admin, caller, none, perm, number, error)", 7, UsageRule::Exact, 0, {} },
    // Account creation and level-3 field changes
    { "SetPasswordPreexpired", "(account, flag, error)", 3, UsageRule::Exact, 0, {} },
    { "CreateUserAccountLevel1", "(username, password, homeDirectory, scriptPath, comment, accountType, flags)", 7,
        UsageRule::Exact, 0, {} },
    { "CreateUserAccountLevel3", "(fields, values, flags, error)", 4, UsageRule::Exact, 0, {} },
    { "SetAccountInfoLevel3", "(account, fields, values, error)", 4, UsageRule::Exact, 0, {} },
    // Audit policy, account policy, OS version and file security
    { "GetFileSecurity", "(filename, security)", 2, UsageRule::Exact, 0, {} },
    { "GetAuditedEvents", "(pszServer, mode, eventNames, eventSuccess, eventFailure)", 5, UsageRule::Exact, 0, {} },
    { "GetAuditLogSettings", "(pszServer, percentFull, maxSizeKb, retentionPeriod, shutdownInProgress, timeToShutdown)",
        6, UsageRule::Exact, 0, {} },
    { "SetAuditedEvent", "(pszServer, pszEvent, pszOptions)", 3, UsageRule::Exact, 0, {} },
    { "SetAuditMode", "(pszServer, pszMode)", 2, UsageRule::Exact, 0, {} },
    { "GetOSVersion", "()", 0, UsageRule::Exact, 0, {} },
    { "GetNTPolicy",
        "(minPasswdLen, maxPasswdAge, minPasswdAge, forceLogoff, passwordHistLen, lockoutDuration, "
        "lockoutObservationWindow, lockoutThreshold)",
        8, UsageRule::Exact, 0, {} },
    { "SetNTPolicy", "(fields, values, error)", 3, UsageRule::Exact, 0, {} },
    // ODBC database wrappers
    { "ODBCDefineDSNAccess", "(dsn, description, filename, error)", 4, UsageRule::Exact, 0, {} },
    { "ODBCCreateTable", "(dsn, connect, table, columns, error, sql)", 6, UsageRule::Exact, 0, {} },
    { "ODBCAddRecord", "(dsn, connect, table, fields, values, error)", 6, UsageRule::Exact, 0, {} },
    { "ODBCCopyDatabase", "(source, destination, overwrite, error)", 4, UsageRule::Exact, 0, {} },
    { "ODBCListDataSources", "(type, results, error)", 3, UsageRule::Exact, 0, {} },
    { "ODBCListTables", "(dsn, connect, hash, error)", 4, UsageRule::Exact, 0, {} },
    { "ODBCListColumns", "(dsn, connect, table, hash, error)", 5, UsageRule::Exact, 0, {} },
    { "ODBCSQLGetTypeInfo", "(dsn, connect, report)", 3, UsageRule::Exact, 0, {} },
    { "ODBCExecuteSQL", "(dsn, connect, sql, error)", 4, UsageRule::Exact, 0, {} },
    { "ODBCDeleteAllRecordsFromTable", "(dsn, connect, table, filter, error)", 5, UsageRule::Exact, 0, {} },
    { "ODBCDeleteFromTableByField", "(dsn, connect, table, field, values, error)", 6, UsageRule::Exact, 0, {} },
    { "ODBCUpdateRecords", "(dsn, connect, table, filter, fields, values, error)", 7, UsageRule::BareName, 0,
        "ODBCUpdateRecords" },
    { "ODBCUpdateAllRecords", "(dsn, connect, table, filter, fields, values, error)", 7, UsageRule::BareName, 2,
        "ODBCUpdateRecords" },
    { "ODBCUpdateFirstRecord", "(dsn, connect, table, filter, fields, values, error)", 7, UsageRule::BareName, 1,
        "ODBCUpdateRecords" },
    { "ODBCRecordExists", "(dsn, connect, table, filter, error)", 5, UsageRule::Exact, 0, {} },
    { "ODBCGetDSNInfo", "(dsn, fields, values, error)", 4, UsageRule::Exact, 0, {} },
    // ODBC record reading
    { "ODBCAllRecords", "(dsn, connect, table, filter, key_field, values, error)", 7, UsageRule::Exact, 0, {} },
    { "ODBCAllRecordsEx", "(dsn, connect, table, filter, key_field, max, values, error)", 8, UsageRule::Exact, 0, {} },
    // Options cache and authorization-server wrappers
    { "KORAuthSvrAddrPort", "(host, port)", 2, UsageRule::Exact, 0, {} },
    { "KORAuthSvrDisconnect", "()", 0, UsageRule::Exact, 0, {} },
    { "KORAuthSvrOptionsCacheWrite", "(file, data, error)", 3, UsageRule::Exact, 0, {} },
    { "KORAuthSvrOptionsCacheRead", "(file, data, error)", 3, UsageRule::Exact, 0, {} },
    { "KORAuthSvrOptionsCreateFolder", "(file, error)", 2, UsageRule::Exact, 0, {} },
    { "KORAuthSvrOptionsDeleteFile", "(file, error)", 2, UsageRule::Exact, 0, {} },
    { "KORAuthSvrOptionsListFiles", "(values, error)", 2, UsageRule::Exact, 0, {} },
    { "KORAuthSvrOptionsStatFile", "(filename, values, error)", 3, UsageRule::Exact, 0, {} },
    { "KORAuthSvrOptionsCacheFetch", "(file, localfile, error)", 3, UsageRule::Exact, 0, {} },
    // Blowfish and MD5 wrappers
    { "EncryptMD5", "(input, output)", 2, UsageRule::Exact, 0, {} },
    { "EncryptBlowfish", "(key, input, output)", 3, UsageRule::Exact, 0, {} },
    { "DecryptBlowfish", "(key, input, output)", 3, UsageRule::Exact, 0, {} },
    // SNMP and extent-count wrappers
    { "DefragCount", "(filename, error)", 2, UsageRule::Exact, 0, {} },
    { "SNMPGetData", "(ip, community, table, mibs, data, errors, error)", 7, UsageRule::Exact, 0, {} },
    { "SNMPConfigure", "(timeout, retries)", 2, UsageRule::Exact, 0, {} },
    { "SNMPGetDataEx", "(ip, community, table, mibs, data, raw, errors, error)", 8, UsageRule::Exact, 0, {} },
    { "SNMPGetDataAndOIDs", "(ip, community, table, mibs, data, raw, oids, errors, error)", 9, UsageRule::Exact, 0,
        {} },
    { "SNMPSetData", "(ip, community, oid, value, type, error)", 6, UsageRule::Exact, 0, {} },
    { "SNMPAllMIBs", "(ip, community, flags, oids, strings, data, raw, error)", 8, UsageRule::Exact, 0, {} },
    // SAP function calls
    { "SAPCall", "(function, fields, values, output, errors, error)", 6, UsageRule::Exact, 0, {} },
    // Mail, web page, open-files and file-rights wrappers
    { "SMTPSendMail", "(subject, from, host, to, cc, bcc, body, errors)", 8, UsageRule::Exact, 0, {} },
    { "ReadURL", "(url, page, error)", 3, UsageRule::Exact, 0, {} },
    { "AllOpenFiles", "(hash)", 1, UsageRule::Exact, 0, {} },
    { "AllOpenModules", "(hash)", 1, UsageRule::Exact, 0, {} },
    { "AllOpenWindows", "(hash)", 1, UsageRule::Exact, 0, {} },
    { "FileSecurityCheckValidAccountName", "(account, error)", 2, UsageRule::Exact, 0, {} },
    { "FileSecurityGetRightsForUser", "(file, account, rights_mask, rights_text, error)", 5, UsageRule::Exact, 0, {} },
    // LDAP and Active Directory wrappers
    { "LDAPGetGroupMembers", "(group, members, error)", 3, UsageRule::Exact, 0, {} },
    { "LDAPSetGroupMembers", "(group, add, remove, error)", 4, UsageRule::Exact, 0, {} },
    { "LDAPGetEntries", "(filter, verbose, fields, values, error)", 5, UsageRule::Exact, 0, {} },
    { "LDAPGetEntriesEx", "(filter, list, fields, values, error)", 5, UsageRule::Exact, 0, {} },
    { "LDAPSearchForest", "(filter, list, fields, values, error)", 5, UsageRule::Exact, 0, {} },
    { "LDAPSearchContainer", "(container, filter, list, fields, values, error)", 6, UsageRule::Exact, 0, {} },
    { "LDAPSetOU", "(ou, ac, error)", 3, UsageRule::Exact, 0, {} },
    { "LDAPCreateObject", "(path, common, class, sam, error)", 5, UsageRule::Exact, 0, {} },
    { "LDAPCreateUser", "(path, common, sam, error)", 4, UsageRule::Exact, 0, {} },
    { "LDAPDeleteUser", "(path, name, error)", 3, UsageRule::Exact, 0, {} },
    { "LDAPModifyUser", "(user, fields, values, actions, error)", 5, UsageRule::Exact, 0, {} },
    { "LDAPCanConnect", "(error)", 1, UsageRule::Exact, 0, {} },
    { "ActiveDirectoryReplicate", "(pullChanges, servers, error)", 3, UsageRule::Exact, 0, {} },
    { "ActiveDirectoryGrantExtendedRight", "(onUser, forUser, rightGUID, denyAccess, error)", 5, UsageRule::Exact, 0,
        {} },
    { "ActiveDirectoryRevokeExtendedRight", "(onUser, forUser, rightGUID, error)", 4, UsageRule::Exact, 0, {} },
    { "ActiveDirectoryWhoHasExtendedRight", "(onUser, rightGUID, granted, denied, error)", 5, UsageRule::Exact, 0, {} },
    // Exchange 2000 wrappers
    { "Exchange2000Read", "(path,account,match,inludeIfEmpty,mailboxOnly,paranoid,fields,values,status)", 9,
        UsageRule::Exact, 0, {} },
    { "Exchange2000Tree", "(root, fields, urls, status)", 4, UsageRule::Exact, 0, {} },
    { "Exchange2000Action", "(path,option,argument,paranoid,fields,values,status)", 7, UsageRule::Exact, 0, {} },
    // NetWare wrappers
    { "NetwareInitialise", "(error)", 1, UsageRule::Exact, 0, {} },
    { "NetwareLibConnect", "(connect, error)", 2, UsageRule::Exact, 0, {} },
    { "NetwareLibLogin", "(loginType, nameType, resourceName, loginName, password, error)", 6, UsageRule::Exact, 0,
        {} },
    { "NetwareLibLogout", "(error)", 1, UsageRule::Exact, 0, {} },
    { "NetwareLibInit", "(error)", 1, UsageRule::Exact, 0, {} },
    { "NetwareLibGetAllObjects", "(object, list, error)", 3, UsageRule::Exact, 0, {} },
    { "NetwareLibGetUserField", "(username, attribute, value, error)", 4, UsageRule::Exact, 0, {} },
    { "NetwareLibGetUserFields", "(username, names, values, error)", 4, UsageRule::Exact, 0, {} },
    { "NetwareLibCreateUser", "(username, surname, enable, password, error)", 5, UsageRule::Exact, 0, {} },
    { "NetwareLibChangePassword", "(username, password, error)", 3, UsageRule::Exact, 0, {} },
    { "NetwareLibEnable", "(username, enable, error)", 3, UsageRule::Exact, 0, {} },
    { "NetwareLibDeleteUser", "(username, error)", 2, UsageRule::Exact, 0, {} },
    { "NetwareLibCreateGroup", "(group, error)", 2, UsageRule::Exact, 0, {} },
    { "NetwareLibAddUserToGroup", "(group, user, error)", 3, UsageRule::Exact, 0, {} },
    { "NetwareLibRemoveUserFromGroup", "(group, user, error)", 3, UsageRule::Exact, 0, {} },
    { "NetwareLibDeleteGroup", "(group, error)", 2, UsageRule::Exact, 0, {} },
    { "NetwareLibSetField", "(username, field, value, error)", 4, UsageRule::Exact, 0, {} },
    { "NetwareLibClearField", "(username, field, error)", 3, UsageRule::Exact, 0, {} },
    // Lotus Notes wrappers
    { "NotesInitialise", "(error)", 1, UsageRule::Exact, 0, {} },
    { "NotesTerminate", "()", 0, UsageRule::Exact, 0, {} },
    { "NotesConnect", "(server, config, identity, password, error)", 5, UsageRule::Exact, 0, {} },
    { "NotesRemoteConsole", "(server, command, output, error)", 4, UsageRule::Exact, 0, {} },
    { "NotesGetAllUsers", "(fields, values, error)", 3, UsageRule::Exact, 0, {} },
    { "NotesGetUser", "(user, fields, values, error)", 4, UsageRule::Exact, 0, {} },
    { "NotesGetAllGroups", "(fields, values, error)", 3, UsageRule::Exact, 0, {} },
    { "NotesCreateUser", "(fields, values, user, status, error)", 5, UsageRule::Exact, 0, {} },
    { "NotesCreateGroup", "(group, description, members, status, error)", 5, UsageRule::Exact, 0, {} },
    { "NotesModifyUser", "(user, fields, values, status, error)", 5, UsageRule::Exact, 0, {} },
    { "NotesDeleteUser", "(user, error)", 2, UsageRule::Exact, 0, {} },
    { "NotesDeleteUsers", "(users, status, error)", 3, UsageRule::Exact, 0, {} },
    // Exchange 5.5 mailbox wrappers
    { "ExchangeBatchExport", "(server, names, count, hash, errors)", 5, UsageRule::Exact, 0, {} },
    { "ExchangeCreateMailbox",
        "(server, fields, values, create_account, random_password, base_point, account, password, errors)", 9,
        UsageRule::Exact, 0, {} },
    { "ExchangeCreateMailboxEx",
        "(server, container, fields, values, create_account, random_password, base_point, account, password, errors)",
        10, UsageRule::Exact, 0, {} },
    { "ExchangeModifyMailbox", "(server, base_point, container, name, fields, values, errors)", 7, UsageRule::Exact, 0,
        {} },
    { "ExchangeDeleteMailbox", "(server, base_point, container, name, account, delete_account, errors)", 7,
        UsageRule::Exact, 0, {} },
    { "ExchangeReadAttribute", "(server, distname, field, value, error)", 5, UsageRule::Exact, 0, {} },
});

} // namespace

// Hands out a read-only view of the whole table, without a copy. The entries come in the order of
// the topic groups, not sorted by name, so a caller must not search the span by halving it. An
// entry's position is no lasting id either: adding a function to a group shifts all entries after
// it.
std::span<const UsageEntry> UsageTable()
{
    // The span takes its length from the array, and std::to_array takes that from the list itself,
    // so a new entry needs no count changed here. The array has static storage, which is why a
    // view of it may be returned.
    return kTable;
}

// Looks the name up from the front of the table and returns the table's own entry, or null when
// there is none; callers must test for null before they pass the entry on by reference. The name
// is given as the table has it, without the package: "Hello" is found, while "Quenra::Hello",
// "hello" and an empty name are not. The entry belongs to the table and is not to be freed.
const UsageEntry* FindUsage(std::string_view name)
{
    // Whole names are compared, with case, so "RegOpenKey" does not stop at "RegOpenKeyEx" or the
    // other way round. The search is linear because the table is not sorted; a miss compares the
    // name with every entry. Were a name entered twice, the first entry would win and the second
    // would never be seen.
    const auto found = std::find_if(kTable.begin(), kTable.end(), [&](const UsageEntry& e) { return e.name == name; });
    // The end is tested first because it refers to no entry and must not be dereferenced.
    // `&*found` turns the array's iterator, which need not be a pointer, into the address of the
    // element in kTable.
    return found == kTable.end() ? nullptr : &*found;
}

// Compares only numbers; the argument text is not parsed. The count and the text of an entry must
// therefore be changed together: adding a third name to "(filename, checksum)" while the count
// stays 2 would refuse calls with three arguments and show a usage line that asks for three.
bool AcceptsCount(const UsageEntry& entry, std::size_t count)
{
    // Brought to the type of `count`, so that both sides of the comparison are unsigned and of one
    // width. The counts in the table run from 0 to 12; a negative one would turn into a huge
    // number here and refuse every real call.
    const auto wanted = static_cast<std::size_t>(entry.count);
    // AtLeast sets a lower bound only: RegRestoreKey, with a count of 2 and "..." in its text,
    // takes 2, 3 or more arguments but not 1. Both other rules in the table, Exact and BareName,
    // need the very number, so ChecksumFile takes 2 and nothing else, and ODBCUpdateRecords takes
    // 7. Hello, with a count of 0, refuses any argument. A further rule added to UsageRule would
    // count as exact until it got a case here.
    return entry.rule == UsageRule::AtLeast ? count >= wanted : count == wanted;
}

// Gives the usage line in three pieces to be written one after the other, so that a caller can
// pass them on without building a string. The pieces are views: the first is of a literal, the
// others are of the entry's own texts and are valid as long as those. For an entry of the table
// that is the whole run; for an entry a caller made itself, its texts must outlive the result.
std::array<std::string_view, 3> UsageTextParts(const UsageEntry& entry)
{
    // BareName changes just the first piece, by leaving out the package. Hello gives "Usage:
    // Quenra::Hello()", while ODBCUpdateFirstRecord gives "Usage: ODBCUpdateFirstRecord" and then
    // its argument list. The name shown is the entry's own, also where its last value names
    // another function, as it does for ODBCUpdateFirstRecord. No piece adds a space or a
    // parenthesis, so the argument text has to bring its own parentheses, as "()" does for a
    // function without arguments.
    return { entry.rule == UsageRule::BareName ? "Usage: " : "Usage: Quenra::", entry.name, entry.arguments };
}

// Joins the pieces of UsageTextParts into a string the caller owns, so the wording is decided in
// one place and both forms always agree. The text ends with the argument list, without a line end;
// a caller that writes it as a line adds that itself. ChecksumFile, for one, gives "Usage:
// Quenra::ChecksumFile(filename, checksum)".
std::string UsageText(const UsageEntry& entry)
{
    std::string text;
    // The array returned by the call lives until the loop ends, since the range of a for statement
    // is bound to a reference for that long. The order of the pieces is the order of the text, so
    // they must be appended from first to last.
    for (const std::string_view part : UsageTextParts(entry))
        text += part;
    return text;
}

} // namespace tw::quenra
