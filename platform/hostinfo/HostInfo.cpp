/*
 * Gathers facts about this computer through two replaceable functions, one for the name lookup and
 * one for the system facts, and lays the latter out as report lines. One constructor gathers at
 * once; the other leaves it to Collect, which PrintReport calls first. GetSocketInfo fills the
 * address and alias members, GetSystemInfo the rest and the report.
 */
#include "platform/hostinfo/HostInfo.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <unistd.h>

#include "common/text/StringArrayJoin.h"

namespace tw::hostinfo {

std::optional<HostEntry> HostInfoSources::lookUpLocalHost()
{
    char name[512] = {};
    // The last byte is held back and stays zero, so a name cut short still ends properly.
    if (::gethostname(name, sizeof name - 1) != 0)
        return std::nullopt;
    hostent entry {};
    hostent* found = nullptr;
    int error = 0;
    std::vector<char> buffer(8192);
    // The buffer doubles from 8 KiB while the answer does not fit, with a last try at 1 MiB.
    while (::gethostbyname_r(name, &entry, buffer.data(), buffer.size(), &found, &error) == ERANGE
        && buffer.size() < 1u << 20)
        buffer.resize(buffer.size() * 2);
    if (!found || found->h_addrtype != AF_INET)
        return std::nullopt;
    // The entry's strings and addresses lie in `buffer`, so they are copied out before it goes.
    HostEntry host;
    host.officialName = found->h_name ? found->h_name : "";
    for (char** alias = found->h_aliases; alias && *alias; ++alias)
        host.aliases.emplace_back(*alias);
    for (char** address = found->h_addr_list; address && *address; ++address) {
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, *address, text, sizeof text);
        host.addresses.emplace_back(text);
    }
    return host;
}

CHostInfo::CHostInfo(HostInfoSources sources)
    : m_sources(std::move(sources))
{
    GetSocketInfo();
    GetSystemInfo();
}

CHostInfo::CHostInfo(ProductRows productRows, HostInfoSources sources)
    : m_sources(std::move(sources))
    , m_productRows(std::move(productRows))
{
}

void CHostInfo::Collect()
{
    // Filled report lines mark a finished pass. A second one would append the aliases and
    // addresses again.
    if (!m_reportLines.empty())
        return;
    GetSocketInfo();
    GetSystemInfo();
}

void CHostInfo::PrintReport(const std::function<void(const std::string&)>& printLine)
{
    Collect();
    for (const std::string& line : m_reportLines)
        printLine(line);
    printLine("");
}

void CHostInfo::GetSocketInfo()
{
    const std::optional<HostEntry> host = m_sources.lookUpHost();
    if (!host)
        return;
    m_officialName = host->officialName;
    m_aliases.insert(m_aliases.end(), host->aliases.begin(), host->aliases.end());
    for (const std::string& address : host->addresses) {
        if (m_firstAddress.empty())
            m_firstAddress = address;
        else
            m_otherAddresses.push_back(address);
    }
}

void CHostInfo::GetSystemInfo()
{
    const SystemFacts facts = m_sources.systemFacts();
    text::CStringArrayEx labels;
    text::CStringArrayEx values;
    // Adds to both arrays at once, keeping each label at the same index as its value.
    const auto row = [&](std::string_view label, std::string value) {
        labels.emplace_back(label);
        values.push_back(std::move(value));
    };
    if (m_productRows) {
        row("Product name", m_productRows->productName);
        row("Display name", m_productRows->displayName);
        row("Service name", m_productRows->serviceName);
    }
    m_computerName = facts.computerName;
    m_userName = facts.userName;
    m_operatingSystem = facts.operatingSystem;
    m_processorArchitecture = architectureText(facts.processor.architecture);
    row("Computer name", m_computerName);
    row("User name", m_userName);
    row("Operating system", m_operatingSystem);
    row("Processor architecture", m_processorArchitecture);
    row("Processor level", processorLevelText(facts.processor.architecture, facts.processor.level));
    row("Number of processors", std::to_string(facts.processor.count));
    // Replaces the old lines, so a repeated call does not lengthen the report.
    m_reportLines = text::FormatLabelledLines(labels, values);
}

CHostInfo& GetHostInfo()
{
    static CHostInfo instance;
    return instance;
}

} // namespace tw::hostinfo
