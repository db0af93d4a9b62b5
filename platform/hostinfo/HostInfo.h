#pragma once
// CHostInfo: facts about the local computer (host name and IPv4 addresses,
// computer name, user name, operating system, processor) and the labelled
// two-column report of the system facts.
//
// Two revisions share the class. The console's instance gathers everything
// when it is built. The server's instance (built with product rows) gathers
// nothing until Collect, which fills the report only once, and its report
// begins with the rows "Product name", "Display name" and "Service name".
//
// Report rows after the product rows: "Computer name", "User name",
// "Operating system", "Processor architecture", "Processor level",
// "Number of processors"; each line is the label, dots to the longest label,
// "..: " and the value.
//
// One thread at a time per object; GetHostInfo's instance is only read once built.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hostinfo/SystemFacts.h"

namespace tw::hostinfo {

// The name lookup's answer for this computer's host name.
struct HostEntry {
    std::string officialName;
    std::vector<std::string> aliases;
    std::vector<std::string> addresses; // IPv4, "%u.%u.%u.%u", in the resolver's order
};

struct ProductRows {
    std::string productName;
    std::string displayName;
    std::string serviceName;
};

// Where the facts come from; the defaults ask this computer.
struct HostInfoSources {
    std::function<std::optional<HostEntry>()> lookUpHost = lookUpLocalHost;
    std::function<SystemFacts()> systemFacts = SystemFacts::local;

    // gethostname and a lookup of that name; nullopt when either fails.
    static std::optional<HostEntry> lookUpLocalHost();
};

class CHostInfo {
public:
    // Console revision: GetSocketInfo and GetSystemInfo now.
    explicit CHostInfo(HostInfoSources sources = {});
    // Server revision: facts gathered by Collect.
    explicit CHostInfo(ProductRows productRows, HostInfoSources sources = {});

    // When the report is still empty: GetSocketInfo and GetSystemInfo.
    void Collect();
    // Collect, then every report line and an empty line through `printLine`.
    void PrintReport(const std::function<void(const std::string&)>& printLine);

    // Host name, aliases and addresses; leaves them empty when the lookup fails.
    void GetSocketInfo();
    // Builds the report lines and keeps the computer name, user name,
    // operating system and processor architecture.
    void GetSystemInfo();

    const std::string& GetComputerName() const { return m_computerName; }
    const std::string& GetUserName() const { return m_userName; }
    const std::string& FirstAddress() const { return m_firstAddress; }
    const std::vector<std::string>& OtherAddresses() const { return m_otherAddresses; }
    const std::string& OfficialName() const { return m_officialName; }
    const std::vector<std::string>& Aliases() const { return m_aliases; }
    const std::string& OperatingSystem() const { return m_operatingSystem; }
    const std::string& ProcessorArchitecture() const { return m_processorArchitecture; }
    const std::vector<std::string>& ReportLines() const { return m_reportLines; }

private:
    HostInfoSources m_sources;
    std::optional<ProductRows> m_productRows;
    std::string m_firstAddress;
    std::string m_processorArchitecture;
    std::string m_computerName;
    std::string m_userName;
    std::string m_operatingSystem;
    std::vector<std::string> m_otherAddresses;
    std::string m_officialName;
    std::vector<std::string> m_aliases;
    std::vector<std::string> m_reportLines;
};

// The console's process-wide instance, built on first use.
CHostInfo& GetHostInfo();

} // namespace tw::hostinfo
