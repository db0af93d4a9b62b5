#pragma once
// OptionsCache: the small file store that opcode-1000 kind-1 requests read
// and write. It is the folder "Tarnwell OptionsCache" beside the server
// folder (in the server folder's parent); the server never creates it.
//
// Request paths are relative to the cache, with '/' or '\' between parts. An
// absolute path, a ".." part, or a path that resolves outside the cache
// (symbolic links included) is refused with status 0 and kOutsideText.
// Symbolic links are not followed while listing. A listing line cannot hold
// a line end or a tab: ops 1, 2 and 5 refuse a path with one (status 0 and
// kLineText), and the listing leaves out a file or folder named with one.
// A folder whose listing fails part way fails op 4: status 0, the system's
// error text and no files.
//
// Listing line (ops 4 and 5): "%s\t%llu\t%llu\t" with the file's path written as
// "<server folder>/../Tarnwell OptionsCache/<relative path>", its size in
// bytes and its modification time in seconds since 1970 (UTC), both unsigned
// decimal and whole, a time before 1970 given as 0; the last field, the
// owner, is always empty.
//
// An object is used by one thread at a time (requests run under the request lock).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/net/RawRequestLayout.h"

namespace tw::authserver {

inline constexpr std::string_view kOptionsCacheFolderName = "Tarnwell OptionsCache";

class OptionsCache {
public:
    static constexpr std::string_view kOutsideText = "The supplied path is outside the KOR options cache folder.";
    static constexpr std::string_view kLineText
        = "The supplied path holds a line end or tab, which a listing line cannot show.";
    // Largest file that op 6 sends.
    static constexpr std::uintmax_t kMaxFetchBytes = 64u << 20;

    // What an operation gives for the reply.
    struct Outcome {
        std::uint32_t status = 0;
        std::string text;
        // Ops 0, 4, 5, 6: a reply record of `recordLength` bytes with `count`
        // at offset 12 and `data` at offset 276. Ops 1-3: none (a 552-byte reply).
        bool hasRecord = false;
        std::uint32_t count = 0;
        std::string data;
        std::size_t recordLength = 0;
    };

    // `serverFolder`: the folder of the server's program, without a trailing
    // '/'; `replyRoom`: the bytes a reply may hold (ReplyMemory::Room). Op 6
    // refuses a file whose reply would not fit, before it reads it, with
    // status 0 and kReplyMemoryText.
    OptionsCache(std::string serverFolder, std::size_t replyRoom);

    // `text` is the write request's text (op 1 only).
    Outcome Run(rawrequest::CacheOp op, std::string_view path, std::string_view text);

private:
    Outcome read(const std::filesystem::path& file) const;
    Outcome write(const std::filesystem::path& file, std::string_view text) const;
    Outcome createFolder(const std::filesystem::path& folder) const;
    Outcome deleteFile(const std::filesystem::path& file) const;
    Outcome listFiles() const;
    Outcome statFile(const std::filesystem::path& file, std::string_view path) const;
    Outcome fetch(const std::filesystem::path& file) const;

    // "<server folder>/../Tarnwell OptionsCache/<relative>".
    std::string shownPath(std::string_view relative) const;
    // The listing line of a file, or empty when its status cannot be read.
    std::string listingLine(const std::filesystem::path& file, const std::string& shown) const;

    std::string m_serverFolder;
    std::filesystem::path m_folder;
    std::size_t m_replyRoom;
};

} // namespace tw::authserver
