/*
 * Packs an operation, a path and, for a write, a text into one record, sends it over the
 * ClientLink and takes the reply apart into status, message, count and data. The public calls all
 * come down to Exchange, and a status of 0 stands for failure, whether the server, the link or the
 * path check caused it. Fetch first asks for the server's flags, then either stores the bytes of a
 * fetch reply or rebuilds a CR/LF text from Read.
 */
#include "libs/authclient/src/OptionsCacheClient.h"

#include "common/net/CompressedBuffer.h"
#include "common/net/WireFormat.h"
#include "libs/authclient/src/ClientLink.h"
#include "libs/authclient/src/FetchedFile.h"
#include "libs/authclient/src/RawMessage.h"

#include <algorithm>

namespace tw::authclient {
namespace {

using rawrequest::CacheOp;

constexpr std::uint32_t kFetchFlag = 4;
constexpr std::string_view kNoDataText
    = "No data was returned (file was empty, or not CR/LF-delimited text?); please upgrade Authorization Server.";

bool compressedOp(CacheOp op)
{
    return op == CacheOp::Read || op == CacheOp::Write || op == CacheOp::Fetch;
}

std::string_view upToNul(std::string_view bytes)
{
    // Without a NUL, find gives npos and the whole view is returned.
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace

CacheResult OptionsCacheClient::Exchange(CacheOp op, std::string_view path, std::string_view text)
{
    using namespace rawrequest;
    CacheResult result;
    // The path must leave room for its NUL in the fixed field, and a NUL inside it would end it
    // early.
    if (path.size() >= kCachePathSize || path.find('\0') != std::string_view::npos) {
        result.message = "The options cache path must be shorter than 260 bytes.";
        // A request that fails replaces the library's last error, here before any exchange would.
        m_link.SetLastError(result.message);
        return result;
    }
    const bool write = op == CacheOp::Write;
    // Zero filling ends the path with a NUL, and the extra byte of a write does the same for the
    // text.
    std::vector<std::uint8_t> record(kCacheMinRecordSize + (write ? text.size() + 1 : 0), 0);
    net::storeLe32(record.data() + kCacheOpOffset, static_cast<std::uint32_t>(op));
    // The count is the number of LF characters: "a\nb\n" gives 2, and "a\nb" gives 1 because its
    // last line is not ended.
    if (write)
        net::storeLe32(
            record.data() + kCacheCountOffset, static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n')));
    std::copy(path.begin(), path.end(), record.data() + kCachePathOffset);
    if (write)
        std::copy(text.begin(), text.end(), record.data() + kCacheDataOffset);
    std::size_t length = record.size();
    // The flag is true only when compression succeeded, so the head sent later agrees with the
    // bytes in the record.
    const bool compressed = compressedOp(op) && net::CompressBuffer(record.data(), length);
    record.resize(length);

    if (!m_link.IsConnected() && !m_link.AutoConnect()) {
        result.message = m_link.LastError();
        return result;
    }
    const auto reply = m_link.Exchange(BuildRawMessage(kOptionsCache, record, compressed));
    if (!reply) {
        result.message = m_link.LastError();
        return result;
    }
    RawReply read = ReadRawReply(*reply, Inflate::Optional);
    result.status = read.status;
    result.message = std::move(read.text);
    // Inflate::Optional always yields a record, if need be the bytes as received, so the optional
    // is never empty here.
    const std::vector<std::uint8_t>& replyRecord = *read.record;
    // A record too short for the count leaves it 0, which Read and listing take as nothing
    // returned.
    if (replyRecord.size() >= kCacheCountOffset + 4)
        result.count = net::loadLe32(replyRecord.data() + kCacheCountOffset);
    if (replyRecord.size() > kCacheDataOffset)
        result.data.assign(replyRecord.begin() + kCacheDataOffset, replyRecord.end());
    return result;
}

CacheResult OptionsCacheClient::Read(std::string_view path, std::string& text)
{
    CacheResult result = Exchange(CacheOp::Read, path);
    if (result.status != 0 && result.count != 0)
        text = upToNul(result.data);
    // A successful status without text is turned into a failure, so callers need to test the
    // status alone. The test looks at the caller's string, which is written only when the count is
    // not 0, so it should come in empty.
    if (result.status != 0 && text.empty()) {
        result.status = 0;
        result.message = kNoDataText;
    }
    return result;
}

CacheResult OptionsCacheClient::Write(std::string_view path, std::string_view text)
{
    return Exchange(CacheOp::Write, path, text);
}

CacheResult OptionsCacheClient::CreateFolder(std::string_view path)
{
    return Exchange(CacheOp::CreateFolder, path);
}

CacheResult OptionsCacheClient::DeleteFile(std::string_view path)
{
    return Exchange(CacheOp::DeleteFile, path);
}

CacheResult OptionsCacheClient::ListFiles(std::string& listing)
{
    // The parameter hides the method of the same name, hence this->. The empty path leaves the
    // path field all zeros.
    return this->listing(CacheOp::ListFiles, {}, listing);
}

CacheResult OptionsCacheClient::StatFile(std::string_view path, std::string& information)
{
    return listing(CacheOp::StatFile, path, information);
}

CacheResult OptionsCacheClient::listing(CacheOp op, std::string_view path, std::string& out)
{
    CacheResult result = Exchange(op, path);
    if (result.status != 0 && result.count != 0) {
        // The text, its NUL and the two bytes after it, as far as the record goes.
        const std::size_t length = upToNul(result.data).size() + 3;
        out = result.data.substr(0, length);
        // Pads a record that ended early, so the length is always the text plus 3: data "a\0" is
        // cut at 2 bytes and padded to 4.
        out.resize(length, '\0');
    }
    return result;
}

bool OptionsCacheClient::Fetch(std::string_view path, std::string& localFile, CacheResult& result)
{
    if (m_link.ConfigFlags(kFetchFlag) != 0) {
        result = Exchange(CacheOp::Fetch, path);
        if (result.status == 0)
            return false;
        // The server's count is limited to the bytes that came.
        const std::size_t count = std::min<std::size_t>(result.count, result.data.size());
        return WriteFetchedFile(std::string_view(result.data).substr(0, count), localFile, result.message);
    }
    std::string text;
    result = Read(path, text);
    // Read also reports an empty text as status 0, so no local file is written for one.
    if (result.status == 0)
        return false;
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 8 + 2);
    for (char c : text) {
        // Each LF gets a CR before it and a line end is added last, so "a\nb" becomes
        // "a\r\nb\r\n".
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    crlf += "\r\n";
    return WriteFetchedFile(crlf, localFile, result.message);
}

} // namespace tw::authclient
