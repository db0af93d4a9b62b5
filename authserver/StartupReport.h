#pragma once
// The blocks the server prints at start-up, after the log is opened.

namespace tw::security {
class CSecurityKeyStore;
}

namespace tw::authserver {

class ServerSettings;

// "<product> build <n>", the notice, an empty line, then the executable files
// mapped into the process under "DLLs and EXEs currently loaded".
void ReportLoadedModules();
// The host and system report with the product rows.
void PrintHostReport();
// "Security Keys": "Key n ...: <state>" for slots 0-9 (never the keys themselves).
void PrintSecurityKeys(const security::CSecurityKeyStore& store);
// "Configuration": the settings as read from the file.
void PrintConfiguration(const ServerSettings& settings);

} // namespace tw::authserver
