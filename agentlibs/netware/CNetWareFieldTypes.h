#pragma once
// The field types of directory attributes, by attribute name (exact,
// case-sensitive): how NWLibGetUserFields renders each value as text.

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tw::agentlibs::netware {

class CNetWareFieldTypes {
public:
    // Field types 0 (Back Link) to 23 (Timestamp).
    enum FieldType : unsigned {
        kBackLink = 0,
        kBoolean = 1,
        kCaseExactString = 2,
        kCaseIgnoreList = 3,
        kCaseIgnoreString = 4,
        kClassName = 5,
        kCounter = 6,
        kDistinguishedName = 7,
        kEMailAddress = 8,
        kFacsimileTelephoneNumber = 9,
        kHold = 10,
        kInteger = 11,
        kInterval = 12,
        kNetAddress = 13,
        kNumericString = 14,
        kObjectAcl = 15,
        kOctetString = 16,
        kPath = 17,
        kPostalAddress = 18,
        kPrintableString = 19,
        kStream = 20,
        kTelephoneNumber = 21,
        kTime = 22,
        kTimestamp = 23,
    };

    // `output` receives the lines for names not in the table; it is flushed
    // after each, so they keep their place among the script's output.
    explicit CNetWareFieldTypes(std::FILE* output = stdout);

    // Whether `name` has a field type; when not, prints
    // "# Field [<name>] is not supported".
    bool IsSupported(std::string_view name) const;
    // One value (NetWareValue.h layout) rendered by the name's field type; an
    // empty text for a name not in the table.
    std::string FormatValue(std::string_view name, std::string_view value) const;
    // The same by field type; "Unknown field type %u" above 23.
    static std::string FormatTypedValue(unsigned type, std::string_view value);

    // The names of the table (144).
    std::size_t Size() const { return m_types.size(); }
    // The field type of `name`, or -1.
    int TypeOf(std::string_view name) const;
    // Every name of the table with its field type, in no particular order.
    const std::unordered_map<std::string_view, unsigned>& Types() const { return m_types; }

private:
    std::unordered_map<std::string_view, unsigned> m_types;
    std::FILE* m_output;
};

} // namespace tw::agentlibs::netware
