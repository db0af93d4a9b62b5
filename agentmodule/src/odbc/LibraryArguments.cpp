/*
 * Builds the NUL-framed lists and joined texts that the ODBC wrappers hand to the library, and
 * checks or cuts texts on their way in and out. Callers run wholeTexts first, because a NUL inside
 * an entry would break the framing.
 */
#include "agentmodule/src/odbc/LibraryArguments.h"

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "common/text/StringArrayJoin.h"
#include "common/text/StringUtilities.h"

#include <cstdlib>

namespace tw::quenra::odbc {

namespace {

void appendEntry(std::string& list, std::string_view entry)
{
    list += entry;
    list += '\0';
}

// Needs as many values as fields, since values are read by the fields' index without a check. The
// fields "a" and "" with the values "1" and "" give the entries "a=1" and "@" with the flag set,
// "a=1" and "=" without it.
std::string pairText(const Texts& fields, const Texts& values, bool separatorForEmptyPair)
{
    // Two extra bytes per pair for '=' and NUL, and one for the closing NUL.
    std::size_t size = 1;
    for (std::size_t i = 0; i < fields.size(); ++i)
        size += fields[i].size() + values[i].size() + 2;
    std::string list;
    list.reserve(size);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (separatorForEmptyPair && fields[i].empty() && values[i].empty()) {
            appendEntry(list, "@");
            continue;
        }
        list += fields[i];
        list += '=';
        appendEntry(list, values[i]);
    }
    list += '\0';
    return list;
}

} // namespace

std::string errorArgument(std::string_view text)
{
    return tw::text::CutAtCharacter(std::string(text), kErrorTextLimit);
}

bool wholeTexts(
    std::initializer_list<std::string_view> texts, std::initializer_list<const Texts*> arrays, std::string& error)
{
    // On success `error` keeps what it held before.
    if (ArePathTexts(texts, arrays))
        return true;
    error = kNulInText;
    return false;
}

std::string recordText(const Texts& fields, const Texts& values)
{
    return pairText(fields, values, true);
}

std::string updateText(const Texts& fields, const Texts& values)
{
    return pairText(fields, values, false);
}

std::string valueList(const Texts& values)
{
    std::string list;
    for (const std::string& value : values)
        appendEntry(list, value);
    list += '\0';
    return list;
}

std::string columnSpecification(const Texts& columns)
{
    return text::Join(columns, " ");
}

long decimalNumber(const std::string& text)
{
    // A number beyond the range of long gives LONG_MAX or LONG_MIN.
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace tw::quenra::odbc
