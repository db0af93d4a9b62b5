#pragma once
// The helper libraries the module binds by name, each at its first use and
// kept for the life of the process (a failed load is tried again at the
// next call). Module state: one object for the process, used only under the
// module lock.

#include <array>
#include <string_view>

#include "agentmodule/src/loader/BoundLibrary.h"
#include "agentmodule/src/loader/LibraryLoader.h"
#include "agentmodule/src/loader/SnmpLibrary.h"

namespace tw::quenra::helperlibs {

// The size of the error buffer a helper library's entry point fills.
inline constexpr std::size_t kErrorBuffer = 1024;

class HelperLibraries {
public:
    enum SecureEntry : std::size_t { EncryptBlowfish, DecryptBlowfish, EncryptMD5, SecureEntryCount };
    static constexpr std::array<std::string_view, SecureEntryCount> kSecureEntries { "EncryptBlowfishBounded",
        "DecryptBlowfishBounded", "EncryptMD5Bounded" };

    enum FileSecurityEntry : std::size_t {
        GetRightsForUser,
        CheckValidAccountName,
        FileSecurityFree,
        FileSecurityEntryCount
    };
    static constexpr std::array<std::string_view, FileSecurityEntryCount> kFileSecurityEntries {
        "FileSecurityGetRightsForUser", "FileSecurityCheckValidAccountName", "FileSecurityFreeString"
    };

    enum SmtpEntry : std::size_t {
        SmtpInit,
        SmtpFrom,
        SmtpTo,
        SmtpCc,
        SmtpBcc,
        SmtpSubject,
        SmtpBody,
        SmtpConnect,
        SmtpSendMail,
        SmtpFree,
        SmtpEntryCount
    };
    static constexpr std::array<std::string_view, SmtpEntryCount> kSmtpEntries { "SMTPInit", "SMTPFrom", "SMTPTo",
        "SMTPCc", "SMTPBcc", "SMTPSubject", "SMTPBody", "SMTPConnect", "SMTPSendMail", "SMTPFreeString" };
    enum OpenFilesEntry : std::size_t { OpenFiles, OpenModules, OpenWindows, OpenFilesFree, OpenFilesEntryCount };
    static constexpr std::array<std::string_view, OpenFilesEntryCount> kOpenFilesEntries { "AllOpenFiles",
        "AllOpenModules", "AllOpenWindows", "FreeOpenFilesString" };

    // QUENRA_Exchange's functions (the Exchange 5.5 support library).
    enum Exchange55Entry : std::size_t {
        ExBatchExport,
        ExCreateMailbox,
        ExModifyMailbox,
        ExDeleteMailbox,
        ExReadAttribute,
        ExFree,
        Exchange55EntryCount
    };
    static constexpr std::array<std::string_view, Exchange55EntryCount> kExchange55Entries { "ExchangeBatchExport",
        "ExchangeCreateMailbox", "ExchangeModifyMailbox", "ExchangeDeleteMailbox", "ExchangeReadAttribute",
        "ExchangeFreeString" };

    // QUENRA_NetWare's functions, in the order NetwareInitialise checks them.
    enum NetwareEntry : std::size_t {
        NWAddUserToGroup,
        NWChangePassword,
        NWClearField,
        NWConnect,
        NWCreateGroup,
        NWCreateUser,
        NWDeleteGroup,
        NWDeleteUser,
        NWErrorText,
        NWFreeString,
        NWGetAllObjects,
        NWGetUserField,
        NWGetUserFields,
        NWInit,
        NWLogin,
        NWLogout,
        NWRemoveUserFromGroup,
        NWSetField,
        NWSetUserLoginStatus,
        NetwareEntryCount
    };
    static constexpr std::array<std::string_view, NetwareEntryCount> kNetwareEntries { "NWLibAddUserToGroup",
        "NWLibChangePassword", "NWLibClearField", "NWLibConnect", "NWLibCreateGroup", "NWLibCreateUser",
        "NWLibDeleteGroup", "NWLibDeleteUser", "NWLibErrorText", "NWLibFreeString", "NWLibGetAllObjects",
        "NWLibGetUserField", "NWLibGetUserFields", "NWLibInit", "NWLibLogin", "NWLibLogout", "NWLibRemoveUserFromGroup",
        "NWLibSetField", "NWLibSetUserLoginStatus" };
    struct NetwareTable {
        std::array<void*, NetwareEntryCount> entries {};
        bool ready = false; // the latest NetwareInitialise found every entry
    };

    // QUENRA_LotusNotes's functions, in the order NotesInitialise checks them.
    enum NotesEntry : std::size_t {
        NotesConnectEntry,
        NotesCreateGroupEntry,
        NotesCreateUserEntry,
        NotesDeleteUserEntry,
        NotesDeleteUsersEntry,
        NotesFreeStringEntry,
        NotesGetListEntry,
        NotesListAllUsersEntry,
        NotesListUserEntry,
        NotesModifyUserEntry,
        NotesRemoteConsoleEntry,
        NotesTerminateEntry,
        NotesEntryCount
    };
    static constexpr std::array<std::string_view, NotesEntryCount> kNotesEntries { "NotesConnect", "NotesCreateGroup",
        "NotesCreateUser", "NotesDeleteUser", "NotesDeleteUsers", "NotesFreeString", "NotesGetList",
        "NotesListAllUsers", "NotesListUser", "NotesModifyUser", "NotesRemoteConsole", "NotesTerminate" };
    struct NotesTable {
        std::array<void*, NotesEntryCount> entries {};
        bool ready = false; // the latest NotesInitialise found every entry
    };

    HelperLibraries();
    HelperLibraries(const HelperLibraries&) = delete;
    HelperLibraries& operator=(const HelperLibraries&) = delete;

    const loader::LibraryLoader& loader() const { return m_loader; }
    // QUENRA_Secure with kSecureEntries.
    loader::BoundLibrary& secure() { return m_secure; }
    // QUENRA_FileSecurity with kFileSecurityEntries.
    loader::BoundLibrary& fileSecurity() { return m_fileSecurity; }
    // QUENRA_SMTP with kSmtpEntries.
    loader::BoundLibrary& smtp() { return m_smtp; }
    // QUENRA_OpenFiles with kOpenFilesEntries.
    loader::BoundLibrary& openFiles() { return m_openFiles; }
    // QUENRA_Exchange with kExchange55Entries.
    loader::BoundLibrary& exchange55() { return m_exchange55; }
    // QUENRA_SNMP and its six entry points.
    loader::SnmpLibrary& snmp() { return m_snmp; }
    // QUENRA_SAP once a call loaded it; kept for the process.
    loader::LoadedLibrary& sap() { return m_sap; }
    // DefragCount of the last load of QUENRA_Defrag that found it; null
    // otherwise. The library is loaded at every call and never closed.
    void*& defragEntry() { return m_defragEntry; }
    // QUENRA_NetWare's functions as the latest NetwareInitialise found them;
    // the library is loaded at every such call and kept for the process.
    NetwareTable& netware() { return m_netware; }
    // QUENRA_LotusNotes's functions as the latest NotesInitialise found them;
    // the library is loaded at every such call and kept for the process.
    NotesTable& notes() { return m_notes; }

private:
    loader::LibraryLoader m_loader;
    loader::BoundLibrary m_secure;
    loader::BoundLibrary m_fileSecurity;
    loader::BoundLibrary m_smtp;
    loader::BoundLibrary m_openFiles;
    loader::BoundLibrary m_exchange55;
    loader::SnmpLibrary m_snmp;
    loader::LoadedLibrary m_sap;
    void* m_defragEntry = nullptr;
    NetwareTable m_netware;
    NotesTable m_notes;
};

// The module's one object.
HelperLibraries& ModuleHelperLibraries();

} // namespace tw::quenra::helperlibs
