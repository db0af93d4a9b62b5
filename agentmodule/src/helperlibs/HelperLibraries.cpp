#include "agentmodule/src/helperlibs/HelperLibraries.h"

namespace tw::quenra::helperlibs {

HelperLibraries::HelperLibraries()
    : m_secure(m_loader, "QUENRA_Secure.dll", kSecureEntries)
    , m_fileSecurity(m_loader, "QUENRA_FileSecurity.dll", kFileSecurityEntries)
    , m_smtp(m_loader, "QUENRA_SMTP.dll", kSmtpEntries)
    , m_openFiles(m_loader, "QUENRA_OpenFiles.dll", kOpenFilesEntries)
    , m_exchange55(m_loader, "QUENRA_Exchange.dll", kExchange55Entries)
    , m_snmp(m_loader)
{
}

HelperLibraries& ModuleHelperLibraries()
{
    // The libraries stay bound until the process ends, as scripts expect.
    static HelperLibraries libraries;
    return libraries;
}

} // namespace tw::quenra::helperlibs
