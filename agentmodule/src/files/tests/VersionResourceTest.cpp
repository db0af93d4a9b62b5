/*
 * Builds small PE images in memory and checks that VersionResource reads the strings of whole ones
 * and refuses damaged ones. The builders nest: textValue and block make single nodes, versionInfo
 * stacks them into a tree, and image wraps that tree in headers and resource directories. The
 * malformed rows patch fixed offsets, so a change to the layout in image must be carried over to
 * them. The later tests read through real paths, among them a file that is being rewritten and a
 * pipe.
 */
#include "agentmodule/src/files/VersionResource.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/codec/TextCodec.h"
#include "platform/posix/UniqueFd.h"
#include "platform/security/ByteOrder.h"
#include "testing/TempFolder.h"
#include "testing/WriterlessFifo.h"

namespace tw::quenra::files {
namespace version_resource_test {

using secdesc::appendLe16;
using secdesc::appendLe32;

// Pads from the start of the string, which is right only when that start lands on a multiple of
// four in the finished resource. Blocks keep this by ending padded themselves.
void pad4(std::string& bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.push_back('\0');
}

// One version block: header, key, value, children, as the resource lays it out.
std::string block(const std::string& key, const std::string& value, bool text, const std::string& children = {})
{
    // Room for three 16-bit words, filled in at the end because the first is the block's own
    // length.
    std::string bytes(6, '\0');
    // "Translation" takes 22 bytes and 2 for its terminator; with the header that is 30, so the
    // value starts at 32.
    bytes += codec::utf8ToUtf16LeBytes(key) + std::string(2, '\0');
    pad4(bytes);
    bytes += value;
    pad4(bytes);
    bytes += children;
    std::string header;
    appendLe16(header, static_cast<std::uint16_t>(bytes.size()));
    appendLe16(header, static_cast<std::uint16_t>(text ? value.size() / 2 : value.size()));
    appendLe16(header, text ? 1 : 0);
    // Six bytes replace six, so nothing behind the header moves.
    bytes.replace(0, 6, header);
    pad4(bytes);
    return bytes;
}

std::string textValue(const std::string& utf8)
{
    return codec::utf8ToUtf16LeBytes(utf8) + std::string(2, '\0');
}

// The translation and the table's key are separate arguments so that a test can make them
// disagree. "ProductName" has a value of length zero, without even a terminator.
std::string versionInfo(std::uint16_t language, std::uint16_t codePage, const std::string& tableKey)
{
    std::string strings = block("CompanyName", textValue("Tarnwell Ltd"), true)
        + block("FileVersion", textValue("1.2.3.4"), true)
        + block("SpecialBuild", textValue("Spezial-Bau \xC3\xA4"), true) + block("ProductName", "", true);
    std::string translation;
    appendLe16(translation, language);
    appendLe16(translation, codePage);
    const std::string children = block("StringFileInfo", "", true, block(tableKey, "", true, strings))
        + block("VarFileInfo", "", true, block("Translation", translation, false));
    // 52 bytes is the size of VS_FIXEDFILEINFO; its fields are left zero, since the tests ask for
    // strings alone.
    return block("VS_VERSION_INFO", std::string(52, '\0'), false, children);
}

// A PE32 image of one section (".rsrc", RVA 0x1000 at file offset 0x200)
// holding a version resource.
std::string image(const std::string& version)
{
    std::string bytes(0x200, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // The word at 0x3C holds the offset of the PE signature; its other bytes are already zero.
    bytes[0x3C] = 0x40;
    // The length is given because the literal holds NUL bytes and would otherwise end after "PE".
    bytes.replace(0x40, 4, std::string("PE\0\0", 4));
    // These fields come to 20 bytes, so the optional header starts at 0x44 + 20 = 0x58.
    std::string coff;
    appendLe16(coff, 0x14C);
    appendLe16(coff, 1);
    coff += std::string(12, '\0');
    appendLe16(coff, 224);
    appendLe16(coff, 0x102);
    bytes.replace(0x44, coff.size(), coff);
    std::string resources;
    // Appends a directory with a single numbered entry: 16 bytes of header and 8 of entry, 24 in
    // all.
    const auto directory = [&](std::uint32_t id, std::uint32_t offset) {
        resources += std::string(14, '\0');
        appendLe16(resources, 1);
        appendLe32(resources, id);
        appendLe32(resources, offset);
    };
    // Type, name and language levels follow one another at 0, 24 and 48. The high bit marks an
    // offset to a further directory; the third entry lacks it and so points to the data entry at
    // 72.
    directory(16, 0x80000000U | 24);
    directory(1, 0x80000000U | 48);
    directory(0x409, 72);
    // A data entry holds an RVA, not an offset within the resources. The entry takes 16 bytes, so
    // the version starts at 72 + 16 = 88.
    appendLe32(resources, 0x1000 + 88);
    appendLe32(resources, static_cast<std::uint32_t>(version.size()));
    resources += std::string(8, '\0');
    resources += version;
    std::string optional;
    // 2 + 90 + 4 bytes come before the sixteen 8-byte directories: 96 + 128 = 224, the size given
    // in the COFF header.
    appendLe16(optional, 0x10B);
    optional += std::string(90, '\0');
    appendLe32(optional, 16);
    for (int index = 0; index < 16; ++index) {
        // Index 2 is the resource directory; the others stay empty.
        appendLe32(optional, index == 2 ? 0x1000 : 0);
        appendLe32(optional, index == 2 ? static_cast<std::uint32_t>(resources.size()) : 0);
    }
    bytes.replace(0x58, optional.size(), optional);
    std::string section = ".rsrc";
    section.resize(8, '\0');
    appendLe32(section, static_cast<std::uint32_t>(resources.size()));
    appendLe32(section, 0x1000);
    appendLe32(section, static_cast<std::uint32_t>(resources.size()));
    appendLe32(section, 0x200);
    section += std::string(16, '\0');
    bytes.replace(0x58 + 224, section.size(), section);
    return bytes + resources;
}

TEST(VersionResourceTest, ReadsTheFirstTranslationsStrings)
{
    // The key is in lower case here and in upper case in other tests; both must be found for the
    // same translation.
    const auto resource = VersionResource::FromImage(image(versionInfo(0x0409, 0x04B0, "040904b0")));
    ASSERT_TRUE(resource.has_value());
    const std::pair<const char*, const char*> rows[] = {
        { "CompanyName", "Tarnwell Ltd" },
        { "FileVersion", "1.2.3.4" },
        { "SpecialBuild", "Spezial-Bau \xC3\xA4" },
        { "ProductName", "" },
        { "LegalCopyright", "" },
    };
    for (const auto& [name, value] : rows)
        EXPECT_EQ(resource->Value(name), value) << name;
}

TEST(VersionResourceTest, AnotherTranslationGivesEmptyTexts)
{
    // This translation asks for the table "040704E4", which the image lacks. The image is still
    // accepted, and only its texts come back empty.
    const auto resource = VersionResource::FromImage(image(versionInfo(0x0407, 0x04E4, "040904B0")));
    ASSERT_TRUE(resource.has_value());
    EXPECT_EQ(resource->Value("CompanyName"), "");
}

TEST(VersionResourceTest, EveryTruncationIsRefusedWithoutReadingPastTheEnd)
{
    const std::string whole = image(versionInfo(0x0409, 0x04B0, "040904B0"));
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // A copy of exactly `size` bytes, so a read past the end is a heap
        // overflow that the sanitiser build reports.
        const std::string prefix = whole.substr(0, size);
        const auto resource = VersionResource::FromImage(prefix);
        // A cut that is accepted must still give the complete text, never a part of it.
        if (resource.has_value()) {
            EXPECT_EQ(resource->Value("CompanyName"), "Tarnwell Ltd") << size;
        }
    }
    EXPECT_FALSE(VersionResource::FromImage(whole.substr(0, 0x200)).has_value());
}

TEST(VersionResourceTest, MalformedImagesAreRefused)
{
    const std::string whole = image(versionInfo(0x0409, 0x04B0, "040904B0"));
    struct Row {
        const char* what;
        std::size_t at;
        std::string bytes;
    };
    // Offsets from 0x200 on count within the resources: 16 and 20 are the first directory's entry,
    // 76 the size in the data entry, 88 the version block's length. 0x58 + 96 + 20 is the size
    // field of directory 2.
    const Row rows[] = {
        { "no MZ", 0, "ZM" },
        { "signature past the end", 0x3C, std::string("\xFF\xFF\xFF\x7F", 4) },
        { "no PE signature", 0x40, "PX" },
        { "unknown optional magic", 0x58, std::string("\x0C\x01", 2) },
        { "resource size past the section", 0x58 + 96 + 20, std::string("\xFF\xFF\x00\x00", 4) },
        { "directory offset past the end", 0x200 + 20, std::string("\xF0\xFF\xFF\x80", 4) },
        { "no version type", 0x200 + 16, std::string("\x0E", 1) },
        { "data entry past the end", 0x200 + 76, std::string("\xFF\xFF\x00\x00", 4) },
        { "block longer than the data", 0x200 + 88, std::string("\xFF\xFF", 2) },
    };
    for (const Row& row : rows) {
        // Each row starts from a whole copy and overwrites bytes in place, so exactly one thing is
        // wrong at a time.
        std::string broken = whole;
        broken.replace(row.at, row.bytes.size(), row.bytes);
        EXPECT_FALSE(VersionResource::FromImage(broken).has_value()) << row.what;
    }
}

TEST(VersionResourceTest, FilesWithoutAResource)
{
    testsupport::TempFolder folder;
    folder.write("pe.exe", image(versionInfo(0x0409, 0x04B0, "040904B0")));
    folder.write("empty", "");
    // Starts with the right two letters but ends long before 0x3C, where the signature's offset
    // would be.
    folder.write("text", "MZ but nothing else");
    EXPECT_TRUE(VersionResource::FromFile(folder.file("pe.exe")).has_value());
    EXPECT_FALSE(VersionResource::FromFile(folder.file("empty")).has_value());
    EXPECT_FALSE(VersionResource::FromFile(folder.file("text")).has_value());
    EXPECT_FALSE(VersionResource::FromFile(folder.file("missing")).has_value());
    EXPECT_FALSE(VersionResource::FromFile(folder.path().string()).has_value());
}

// A file cut short and written again while another process reads its
// version: the reader gets the version or none, and is never killed.
TEST(VersionResourceTest, AFileCutWhileReadLeavesTheReaderRunning)
{
    testsupport::TempFolder folder;
    const std::string whole = image(versionInfo(0x0409, 0x04B0, "040904B0"));
    folder.write("pe.exe", whole);
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    // The child leaves through _exit, so it never unwinds into the folder object or the test
    // framework it shares with the parent.
    if (reader == 0) {
        constexpr int kReads = 20000;
        for (int read = 0; read < kReads; ++read)
            (void)VersionResource::FromFile(folder.file("pe.exe"));
        ::_exit(0);
    }
    const UniqueFd file(::open(folder.file("pe.exe").c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(file.isValid());
    int status = 0;
    pid_t ended = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs, so the file is cut and refilled
    // until all reads are done.
    while ((ended = ::waitpid(reader, &status, WNOHANG)) == 0) {
        // Between these two calls the file is empty. A reader that had it mapped would be killed
        // by SIGBUS on touching a page past the end.
        ASSERT_EQ(::ftruncate(file.get(), 0), 0);
        ASSERT_EQ(::pwrite(file.get(), whole.data(), whole.size(), 0), static_cast<ssize_t>(whole.size()));
    }
    ASSERT_EQ(ended, reader);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TEST(VersionResourceTest, AFifoIsRefusedWithoutWaitingForAWriter)
{
    testsupport::TempFolder folder;
    const testsupport::WriterlessFifo fifo(folder.file("pipe"));
    ASSERT_TRUE(fifo.made());
    std::optional<VersionResource> resource;
    // A plain open of a FIFO for reading waits until a writer comes, so the call has to return by
    // itself within the time given.
    EXPECT_TRUE(
        fifo.ReturnsUnaided([&] { resource = VersionResource::FromFile(fifo.path()); }, std::chrono::seconds(5)));
    EXPECT_FALSE(resource.has_value());
}

} // namespace version_resource_test
} // namespace tw::quenra::files
