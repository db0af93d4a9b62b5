/*
 * Passes C++ texts to the KORAuthSvr client library and turns the texts it returns into arrays,
 * records and strings. The cache calls run alike: outputs are emptied, a file name is checked by
 * wholeTexts(), the library is called once, its text is unpacked, and finish() stores the message
 * and turns the int result into a bool. Listing and stat share lineFields() for their
 * TAB-separated lines. Returned texts belong to AuthText objects local to each call, so whatever
 * is cut from them has to be copied out before the call returns.
 */
#include "agentmodule/src/odbc/OptionsCache.h"

#include "agentmodule/src/odbc/LibraryArguments.h"
#include "agentmodule/src/odbc/LibraryText.h"
#include "common/text/DecimalText.h"
#include "common/text/StringArrayJoin.h"
#include "libs/authclient/include/KORAuthSvr001.h"
#include "platform/codec/CharClass.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tw::quenra::odbc {

namespace {

using AuthText = LibraryText<::KORAuthSvrFreeString>;

// The order is that of the fields in a list line: lineFields() pairs the first field with the
// first name, and so on.
constexpr std::array<const char*, 4> kFileFields = { "filename", "size", "date", "owner" };

// The fields of one list line: up to four, each up to the next TAB.
std::vector<Field> lineFields(std::string_view line)
{
    // The values are views into `line`, so the result must not outlive the text behind it.
    std::vector<Field> fields;
    std::size_t start = 0;
    for (const char* name : kFileFields) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view field = line.substr(start, tab == std::string_view::npos ? line.npos : tab - start);
        // Without a further TAB this is the last field. "a\t5\t" gives filename "a" and size "5"
        // and stops at the empty rest, while "a\t\tx" keeps an empty size because a TAB closes it.
        if (tab == std::string_view::npos) {
            if (!field.empty())
                fields.push_back({ name, field });
            break;
        }
        // A fourth TAB ends "owner" and with it the loop, so text after that TAB is dropped.
        fields.push_back({ name, field });
        start = tab + 1;
    }
    return fields;
}

// The common tail of every cache call: the returned error text stored.
bool finish(int result, const AuthText& message, std::string& error)
{
    error = errorArgument(message.view());
    return result != 0;
}

} // namespace

bool KORAuthSvrAddrPort(const std::string& host, const std::string& port)
{
    // Leading digits or a cut to 16 bits would name another port ("12x" port
    // 12, "72500" port 6964): such a text stores none, and connects fail.
    const std::optional<std::uint16_t> number = text::ParsePort(text::TrimWhiteSpace(port));
    ::KORAuthSvrAddrPort(host.c_str(), number ? *number : 0);
    return true;
}

bool KORAuthSvrDisconnect()
{
    ::KORAuthSvrDisconnect();
    return true;
}

bool KORAuthSvrOptionsCacheWrite(const std::string& file, const Texts& data, std::string& error)
{
    error.clear();
    if (!wholeTexts({ file }, { &data }, error))
        return false;
    // { "a", "" } becomes "a\n", which KORAuthSvrOptionsCacheRead cuts back into the same two
    // elements; an element that itself holds an LF comes back as several.
    const std::string joined = text::Join(data, "\n");
    AuthText message;
    // Both texts go over as C strings, which end at the first NUL byte; the check above keeps a
    // shortened text from being written.
    const int result = ::KORAuthSvrOptionsCacheWrite(file.c_str(), joined.c_str(), message.out());
    return finish(result, message, error);
}

bool KORAuthSvrOptionsCacheRead(const std::string& file, Texts& data, std::string& error)
{
    data.clear();
    error.clear();
    if (!wholeTexts({ file }, {}, error))
        return false;
    AuthText text;
    AuthText message;
    const int result = ::KORAuthSvrOptionsCacheRead(file.c_str(), text.out(), message.out());
    // A null text leaves `data` empty, whereas an empty text gives one empty element through the
    // last emplace_back.
    if (!text.isNull()) {
        const std::string_view all = text.view();
        std::size_t start = 0;
        for (std::size_t lf = all.find('\n'); lf != all.npos; lf = all.find('\n', start)) {
            data.emplace_back(all.substr(start, lf - start));
            start = lf + 1;
        }
        data.emplace_back(all.substr(start));
    }
    return finish(result, message, error);
}

bool KORAuthSvrOptionsCreateFolder(const std::string& file, std::string& error)
{
    error.clear();
    if (!wholeTexts({ file }, {}, error))
        return false;
    AuthText message;
    const int result = ::KORAuthSvrOptionsCacheCreateFolder(file.c_str(), message.out());
    return finish(result, message, error);
}

bool KORAuthSvrOptionsDeleteFile(const std::string& file, std::string& error)
{
    error.clear();
    if (!wholeTexts({ file }, {}, error))
        return false;
    AuthText message;
    const int result = ::KORAuthSvrOptionsCacheDeleteFile(file.c_str(), message.out());
    return finish(result, message, error);
}

bool KORAuthSvrOptionsListFiles(RecordHash& values, std::string& error)
{
    // Emptied before the library is asked, so a RecordsCollector passed here reports cleared()
    // even when the listing fails.
    values.clear();
    error.clear();
    AuthText listing;
    AuthText message;
    const int result = ::KORAuthSvrOptionsCacheListFiles(listing.out(), message.out());
    const std::string_view all = listing.view();
    int lineNumber = 0;
    // An LF at the very end adds no record, unlike in KORAuthSvrOptionsCacheRead. An empty line in
    // between still uses up its number and stores a record without fields.
    for (std::size_t start = 0; start < all.size(); ++lineNumber) {
        const std::size_t lf = all.find('\n', start);
        const std::size_t end = lf == all.npos ? all.size() : lf;
        values.storeRecord(std::to_string(lineNumber), lineFields(all.substr(start, end - start)));
        start = end + 1;
    }
    return finish(result, message, error);
}

bool KORAuthSvrOptionsStatFile(const std::string& filename, Record& values, std::string& error)
{
    values.clear();
    error.clear();
    if (!wholeTexts({ filename }, {}, error))
        return false;
    AuthText information;
    AuthText message;
    const int result = ::KORAuthSvrOptionsCacheStatFile(filename.c_str(), information.out(), message.out());
    // The text is taken as a single line, so an LF in it would stay inside a field. The copies are
    // needed because the views end with `information`.
    for (const Field& field : lineFields(information.view()))
        values.push_back({ std::string(field.name), std::string(field.value) });
    return finish(result, message, error);
}

bool KORAuthSvrOptionsCacheFetch(const std::string& file, std::string& localfile, std::string& error)
{
    localfile.clear();
    error.clear();
    if (!wholeTexts({ file }, {}, error))
        return false;
    AuthText local;
    AuthText message;
    const int result = ::KORAuthSvrOptionsCacheFetch(file.c_str(), local.out(), message.out());
    localfile = local.view();
    return finish(result, message, error);
}

} // namespace tw::quenra::odbc
