#pragma once
// The options-cache requests (kind 1) of the client library: one exchange per
// operation, and what each export makes of the reply.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/net/RawRequestLayout.h"

namespace tw::authclient {

class ClientLink;

struct CacheResult {
    // The server's status, 0 when no reply arrived or the request was refused here.
    std::uint32_t status = 0;
    // The server's text, or the library's failure text.
    std::string message;
    // The reply record's count (0 without a record).
    std::uint32_t count = 0;
    // The record's bytes from the data offset on (empty without a record).
    std::string data;
};

class OptionsCacheClient {
public:
    explicit OptionsCacheClient(ClientLink& link)
        : m_link(link)
    {
    }

    CacheResult Read(std::string_view path, std::string& text);
    CacheResult Write(std::string_view path, std::string_view text);
    CacheResult CreateFolder(std::string_view path);
    CacheResult DeleteFile(std::string_view path);
    // The listing or line with its NUL and the two bytes after it, when the
    // status and the count are not 0.
    CacheResult ListFiles(std::string& listing);
    CacheResult StatFile(std::string_view path, std::string& information);
    // True when the file was copied into a new local file named `localFile`.
    bool Fetch(std::string_view path, std::string& localFile, CacheResult& result);

    // One request: connects with the stored address when not connected,
    // builds and sends the record (compressed for read, write and fetch) and
    // reads the reply.
    CacheResult Exchange(rawrequest::CacheOp op, std::string_view path, std::string_view text = {});

private:
    CacheResult listing(rawrequest::CacheOp op, std::string_view path, std::string& out);

    ClientLink& m_link;
};

} // namespace tw::authclient
