/*
 * Keeps domains as registry values, with the id in the value's name and the domain name in its
 * data. Reading parses the names back into ids, while writing and removing build the name from the
 * id through one helper, so both address the same value.
 */
#include "common/security/DomainList.h"

#include <charconv>
#include <cstdio>

#include "common/security/SecurityKeyPaths.h"

namespace tw::security {
namespace {

std::string hexName(std::uint32_t id, const char* format)
{
    // Eight digits and the closing zero.
    char text[9];
    std::snprintf(text, sizeof text, format, id);
    return text;
}

} // namespace

CDomainList::CDomainList(registry::Registry registry)
    : m_registry(std::move(registry))
{
}

bool CDomainList::Read(std::string_view identity, std::string_view subKey, std::vector<std::string>& names,
    std::vector<std::uint32_t>& ids) const
{
    names.clear();
    ids.clear();
    auto values = m_registry.values(securityKeyPath(identity, subKey));
    if (!values)
        return false;
    for (const registry::RegistryValue& value : *values) {
        const std::string& name = value.name;
        std::uint32_t id = 0;
        // Parsing must consume the whole name, so "2a" gives 42 and "2a-old" is skipped.
        // from_chars takes no "0x" prefix.
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id, 16);
        if (value.type != registry::ValueType::String || name.empty() || name.size() > 8 || error != std::errc()
            || end != name.data() + name.size())
            continue;
        // Both vectors grow together: names[i] belongs to ids[i].
        ids.push_back(id);
        names.push_back(value.data);
    }
    return true;
}

bool CDomainList::Write(
    std::string_view identity, std::string_view subKey, std::string_view name, std::uint32_t id) const
{
    const std::string path = securityKeyPath(identity, subKey);
    // Writing an id again replaces its name, since the value name is the same.
    return m_registry.createKey(path) && m_registry.setString(path, hexName(id, "%08x"), name);
}

bool CDomainList::Remove(std::string_view identity, std::string_view subKey, std::uint32_t id) const
{
    return m_registry.deleteValue(securityKeyPath(identity, subKey), hexName(id, "%08x")).isOk();
}

std::string CDomainList::FormatSubKey(std::string_view pattern, std::uint32_t id)
{
    std::string path(pattern);
    // A pattern without the placeholder comes back unchanged.
    if (const std::size_t at = path.find("%08X"); at != std::string::npos)
        path.replace(at, 4, hexName(id, "%08X"));
    return path;
}

} // namespace tw::security
