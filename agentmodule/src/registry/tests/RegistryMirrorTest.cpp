/*
 * Checks the handle-based registry calls by driving them against a private registry and comparing
 * the Windows error codes they return, 0 being success. A test usually creates a key under the
 * local machine root, writes through the handle it gets, and reads back through the same calls or
 * through `tw::registry::Registry`, which sees the same keys by path. Subtrees also travel through
 * hive files in a temporary folder: saved, restored, loaded, unloaded and replaced, with refused
 * or interrupted calls expected to leave the key as it was. The last tests run several processes
 * on one registry to check that creating and deleting keys hold up under races.
 */
#include "agentmodule/src/registry/RegistryMirror.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/registry/Registry.h"
#include "platform/security/AccessMask.h"
#include "platform/security/Accounts.h"
#include "platform/security/SecurityDescriptor.h"
#include "testing/FileLockHolder.h"
#include "testing/PrivateRegistry.h"
#include "testing/ProcessesAtOnce.h"
#include "testing/TempFolder.h"
#include "testing/WriterlessFifo.h"

namespace tw::quenra::registry {
namespace registry_mirror_test {

// Held in 64 bits, so the root is the positive number 2147483650. The same root also arrives as a
// negative number when a script reads it as signed 32 bits, which HandlesAndRoots covers.
constexpr std::int64_t kLocalMachine = 0x80000002;

// Gives each test its own registry and handle table. Members are destroyed in reverse order, so
// the handles go before the registry they refer to.
class RegistryMirrorTest : public ::testing::Test {
protected:
    // The empty path is the root key itself. It has to exist before a test opens, flushes or lists
    // the root, and a failed assertion here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(tw::registry::Registry::localMachine().createKey("").isOk()); }

    testsupport::PrivateRegistry m_registry;
    RegistryHandles m_handles;
};

// Sends each type through the whole path: script data to bytes, bytes into the key, and the raw
// value back to script data.
TEST_F(RegistryMirrorTest, EveryTypeRoundTripsThroughHandles)
{
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    // Creates the missing parent "Software" along with the key. Disposition 1 means the key was
    // made by this call, 2 that it was already there.
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Software\\Tarnwell", key, disposition), 0U);
    EXPECT_EQ(disposition, 1);
    // One value to write and what a script should read back. The variant tells text from numbers,
    // so a number that came back as a string would not compare equal.
    struct Row {
        std::int64_t type;
        std::string text;
        std::int64_t number;
        std::variant<std::string, double> read;
    };
    // The numbers come back unsigned: -1 as type 4 is FFFFFFFF, read as 4294967295. Type 5 is the
    // big-endian form, and its four bytes are written in one order and read in the other, so 1
    // comes back as 0x01000000, which is 16777216. Strings with null bytes inside are built with
    // an explicit length, since a plain literal would end at the first null.
    const Row rows[] = {
        { 0, "none", 0, std::string() }, // REG_NONE is stored, not read back
        { 1, "abc", 0, std::string("abc") },
        { 1, "", 0, std::string() },
        { 2, "%PATH%", 0, std::string("%PATH%") },
        { 3, std::string("\0\x01\xFF", 3), 0, std::string("\0\x01\xFF", 3) },
        { 4, "", -1, 4294967295.0 },
        { 5, "", 1, 16777216.0 },
        { 7, std::string("a\0b\0", 4), 0, std::string("a\0b\0", 4) },
    };
    for (const Row& row : rows) {
        const std::optional<std::string> bytes = ScriptDataBytes(row.type, row.text, row.number);
        ASSERT_TRUE(bytes.has_value());
        // Every row writes the same value name, so each write must replace the type of the row
        // before it as well as the data.
        ASSERT_EQ(RegSetValueEx(m_handles, key, "v", static_cast<std::uint32_t>(row.type), *bytes), 0U) << row.type;
        RawValue value;
        // Asks for "V" where "v" was written: value names match without regard to case.
        ASSERT_EQ(RegQueryValueEx(m_handles, key, "V", value), 0U);
        EXPECT_EQ(value.type, static_cast<std::uint32_t>(row.type));
        const auto read = ScriptDataOf(value);
        if (row.type == 0) {
            EXPECT_FALSE(read.has_value());
        } else {
            // Stops the test before the next line dereferences an empty optional.
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(*read, row.read) << row.type;
        }
    }
    // Types that cannot be made from script data give no bytes at all, so a caller has to check
    // the optional before writing.
    EXPECT_FALSE(ScriptDataBytes(6, "x", 0).has_value());
    EXPECT_FALSE(ScriptDataBytes(-1, "x", 0).has_value());
    EXPECT_EQ(m_handles.Close(key), 0U);
}

// Builds one key with a subkey, a large value and a small one, then checks listing, the summary
// figures and the order in which things may be deleted.
TEST_F(RegistryMirrorTest, EnumerationsAndKeyInformation)
{
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Soft", key, disposition), 0U);
    // The second call opens the existing key, hence disposition 2, and `key` now holds the handle
    // from that call.
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Soft", key, disposition), 0U);
    EXPECT_EQ(disposition, 2);
    // This call names a subkey, not a value: it creates "Child" and stores the text as that key's
    // default value.
    ASSERT_EQ(RegSetValue(m_handles, key, "Child", "default"), 0U);
    ASSERT_EQ(RegSetValueEx(m_handles, key, "big", 3, std::string(3000, 'x')), 0U);
    ASSERT_EQ(RegSetValueEx(m_handles, key, "small", 1, std::string("s\0", 2)), 0U);

    std::string name;
    ASSERT_EQ(RegEnumKey(m_handles, key, 0, name), 0U);
    EXPECT_EQ(name, "Child");
    // 259 is the end-of-list code: index 1 is one past the only subkey. Loops over keys or values
    // stop on it.
    EXPECT_EQ(RegEnumKey(m_handles, key, 1, name), 259U);
    RawValue value;
    // Enumeration refuses a value this large with 234 (more data), yet index 1 still works, so a
    // caller can step over it. Querying the value by name below returns all 3000 bytes.
    EXPECT_EQ(RegEnumValue(m_handles, key, 0, value), 234U); // 3000 bytes
    ASSERT_EQ(RegEnumValue(m_handles, key, 1, value), 0U);
    EXPECT_EQ(value.name, "small");
    EXPECT_EQ(RegEnumValue(m_handles, key, 2, value), 259U);
    ASSERT_EQ(RegQueryValueEx(m_handles, key, "big", value), 0U);
    EXPECT_EQ(value.data.size(), 3000U);

    KeyInfo info;
    ASSERT_EQ(RegQueryInfoKey(m_handles, key, info), 0U);
    EXPECT_EQ(info.subKeys, 1U);
    // The maxima are taken separately over the names and the data: 5 is the length of "Child", the
    // next 5 that of "small", and 3000 the size of "big".
    EXPECT_EQ(info.maxSubKeyLength, 5U);
    EXPECT_EQ(info.values, 2U);
    EXPECT_EQ(info.maxValueNameLength, 5U);
    EXPECT_EQ(info.maxValueDataLength, 3000U);
    // A lower bound in seconds since 1970, falling in 2020. It catches a time left at zero.
    EXPECT_GT(info.lastWriteTime, 1600000000);

    // A key with subkeys is refused with 5 (access denied), so this check has to come before
    // "Child" is deleted.
    EXPECT_EQ(RegDeleteKey(m_handles, kLocalMachine, "Soft"), 5U); // it has a subkey
    EXPECT_EQ(RegDeleteKey(m_handles, key, "Child"), 0U);
    // Deletes "big" by another case of its name; the next line then gets 2 (not found), which
    // shows that it is gone.
    EXPECT_EQ(RegDeleteValue(m_handles, key, "BIG"), 0U);
    EXPECT_EQ(RegDeleteValue(m_handles, key, "big"), 2U);
    EXPECT_EQ(RegFlushKey(m_handles, key), 0U);
}

// ext4 keeps file times up to 2446, past the 2262 that nanoseconds since
// 1970 reach in 64 bits: a key written then gives its time all the same.
TEST_F(RegistryMirrorTest, KeyTimesPast2262AreGivenWhole)
{
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Later", key, disposition), 0U);
    ASSERT_EQ(RegSetValueEx(m_handles, key, "v", 1, std::string("s\0", 2)), 0U);
    // The test needs the key's place on disk, because it sets the file time directly instead of
    // waiting for a write.
    const auto folder = tw::registry::Registry::localMachine().folderOf("Later");
    ASSERT_TRUE(folder);
    // The middle number is the last whole second whose nanoseconds fit in a signed 64-bit count:
    // 2^63 / 10^9 is about 9223372036.85. The last one would need about 1.36 * 10^19 nanoseconds,
    // more than the 9.22 * 10^18 that fit.
    const std::int64_t seconds[] = { 1600000000, 9223372036, 13569465600 }; // 2020, 2262, 2400
    for (const std::int64_t second : seconds) {
        // The first entry is the access time and the second the modification time; both get the
        // same second.
        const timespec times[2] = { { second, 0 }, { second, 0 } };
        // The time a key reports is that of the ".key" file in its folder, so changing that file
        // is enough to move it.
        ASSERT_EQ(::utimensat(AT_FDCWD, (*folder / ".key").c_str(), times, 0), 0);
        KeyInfo info;
        ASSERT_EQ(RegQueryInfoKey(m_handles, key, info), 0U);
        EXPECT_EQ(info.lastWriteTime, second);
    }
}

TEST_F(RegistryMirrorTest, HandlesAndRoots)
{
    // Starts at a value no call would give, so the 0 checked below proves that a failed open
    // clears the handle.
    std::int64_t key = -7;
    EXPECT_EQ(RegOpenKey(m_handles, kLocalMachine, "Missing", key), 2U);
    EXPECT_EQ(key, 0);
    // An empty path opens the key behind the handle again. The new handle can be closed once;
    // after that it is refused with 6 (invalid handle), also by other calls.
    ASSERT_EQ(RegOpenKey(m_handles, kLocalMachine, "", key), 0U);
    EXPECT_EQ(m_handles.Close(key), 0U);
    EXPECT_EQ(m_handles.Close(key), 6U);
    EXPECT_EQ(RegFlushKey(m_handles, key), 6U);
    // Closing a predefined root succeeds without doing away with it: the flush on the next line
    // still works.
    EXPECT_EQ(m_handles.Close(kLocalMachine), 0U);
    EXPECT_EQ(RegFlushKey(m_handles, kLocalMachine), 0U);
    EXPECT_EQ(RegFlushKey(m_handles, 0x80000004), 2U); // performance data holds no keys
    EXPECT_EQ(RegFlushKey(m_handles, 0x80000000), 2U); // the classes key is not made yet
    // 0x80000002 less 2^32 is -2147483646, so both forms must lead to the same root.
    EXPECT_EQ(RegFlushKey(m_handles, -2147483646), 0U); // the local machine read as a signed 32-bit value

    std::int64_t root = -1;
    // An empty machine name means this machine and gives back the root that was passed in. Another
    // machine's name gets 53 (network path not found), and a number that is no root gets 6.
    EXPECT_EQ(RegConnectRegistry("", kLocalMachine, root), 0U);
    EXPECT_EQ(root, kLocalMachine);
    EXPECT_EQ(RegConnectRegistry("faraway", kLocalMachine, root), 53U);
    EXPECT_EQ(RegConnectRegistry("", 5, root), 6U);
}

// Reads the security of the root key with different selections and decodes the bytes to see which
// parts they hold.
TEST_F(RegistryMirrorTest, KeySecurityHoldsThePartsAskedFor)
{
    // The first column is a bit mask: 1 for the owner, 2 for the group, 4 for the access list. 7
    // is 1 + 2 + 4, so it asks for all three.
    const std::tuple<std::uint32_t, bool, bool, bool> rows[] = {
        { 1, true, false, false },
        { 2, false, true, false },
        { 4, false, false, true },
        { 7, true, true, true },
    };
    for (const auto& [information, owner, group, dacl] : rows) {
        std::string bytes;
        ASSERT_EQ(RegGetKeySecurity(m_handles, kLocalMachine, information, bytes), 0U);
        const auto descriptor = secdesc::SecurityDescriptor::decode(bytes);
        ASSERT_TRUE(descriptor.has_value()) << information;
        EXPECT_EQ(descriptor->owner.has_value(), owner) << information;
        EXPECT_EQ(descriptor->group.has_value(), group) << information;
        EXPECT_EQ(descriptor->dacl.has_value(), dacl) << information;
    }
    std::string bytes;
    // 42 was never handed out by this handle table, so the call fails before there is any security
    // to read.
    EXPECT_EQ(RegGetKeySecurity(m_handles, 42, 7, bytes), 6U);
}

// Adds an entry to the access list, writes it back, undoes it, and then tries writes that must be
// refused.
TEST_F(RegistryMirrorTest, KeySecurityWrittenBackReadsTheSame)
{
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Software\\Secured", key, disposition), 0U);
    std::string before;
    // Reads with mask 7 so that the decoded descriptor has an access list; `descriptor->dacl` is
    // dereferenced below without a check of its own.
    ASSERT_EQ(RegGetKeySecurity(m_handles, key, 7, before), 0U);
    auto descriptor = secdesc::SecurityDescriptor::decode(before);
    ASSERT_TRUE(descriptor.has_value());
    descriptor->dacl->push_back(
        secdesc::Ace { secdesc::kAccessAllowed, 0, secdesc::kFileRead, secdesc::everyoneSid() });
    const std::string changed = descriptor->encode().value();

    // Mask 4 applies the access list alone. The comparison that follows is byte for byte over all
    // three parts, so the owner and group must be unchanged and the encoding must come out the
    // same each time.
    EXPECT_EQ(RegSetKeySecurity(m_handles, key, 4, changed), 0U);
    std::string after;
    ASSERT_EQ(RegGetKeySecurity(m_handles, key, 7, after), 0U);
    EXPECT_EQ(after, changed);
    EXPECT_EQ(RegSetKeySecurity(m_handles, key, 7, before), 0U);
    ASSERT_EQ(RegGetKeySecurity(m_handles, key, 7, after), 0U);
    EXPECT_EQ(after, before);

    // Refused writes leave the key as it was.
    descriptor->owner = secdesc::everyoneSid();
    // Mask 5 is 1 + 4, owner and access list together. The descriptor still carries the added
    // entry, so the later comparison with `before` also shows that the access list was not written
    // when the owner was refused with 1307.
    EXPECT_EQ(RegSetKeySecurity(m_handles, key, 5, descriptor->encode().value()), 1307U);
    EXPECT_EQ(RegSetKeySecurity(m_handles, key, 4, "no descriptor"), 1338U);
    ASSERT_EQ(RegGetKeySecurity(m_handles, key, 7, after), 0U);
    EXPECT_EQ(after, before);
    EXPECT_EQ(RegSetKeySecurity(m_handles, 42, 7, before), 6U);
}

// Carries a subtree from one key to another through a hive file, then feeds the second key files
// it must refuse.
TEST_F(RegistryMirrorTest, SaveAndRestoreASubtree)
{
    testsupport::TempFolder folder;
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Saved", key, disposition), 0U);
    // The empty name is the key's default value. The length 4 counts the closing null, which is
    // part of the stored bytes.
    ASSERT_EQ(RegSetValueEx(m_handles, key, "", 1, std::string("top\0", 4)), 0U);
    ASSERT_EQ(RegSetValue(m_handles, key, "Child\\Grandchild", "deep"), 0U);
    // Null, space, percent sign, at sign and FF are bytes a text format could easily damage. Hive
    // files are text, so this checks that data passes through exactly.
    ASSERT_EQ(RegSetValueEx(m_handles, key, "bin", 3, std::string("\0 %@\xFF", 5)), 0U);
    ASSERT_EQ(RegSaveKey(m_handles, key, folder.file("hive")), 0U);
    EXPECT_EQ(RegSaveKey(m_handles, key, folder.file("hive")), 183U); // never over a file

    std::int64_t other = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Other", other, disposition), 0U);
    // "Stale" is not in the hive. That index 1 has no subkey after the restore shows that a
    // restore replaces the contents and does not merge into them.
    ASSERT_EQ(RegSetValue(m_handles, other, "Stale", "gone after the restore"), 0U);
    ASSERT_EQ(RegRestoreKey(m_handles, other, folder.file("hive")), 0U);
    RawValue value;
    ASSERT_EQ(RegQueryValueEx(m_handles, other, "bin", value), 0U);
    EXPECT_EQ(value.data, std::string("\0 %@\xFF", 5));
    std::int64_t deep = 0;
    // Opens the restored keys in lower case, while the listing below still gives the name as it
    // was first written, "Child".
    ASSERT_EQ(RegOpenKey(m_handles, other, "child\\grandchild", deep), 0U);
    ASSERT_EQ(RegQueryValueEx(m_handles, deep, "", value), 0U);
    EXPECT_EQ(value.data, std::string("deep\0", 5));
    std::string name;
    ASSERT_EQ(RegEnumKey(m_handles, other, 0, name), 0U);
    EXPECT_EQ(name, "Child");
    EXPECT_EQ(RegEnumKey(m_handles, other, 1, name), 259U);

    // Texts that must all be refused with 1009 (bad registry database). The query after the loop
    // checks that "bin" survived every attempt.
    const std::pair<const char*, std::string> broken[] = {
        { "empty", "" },
        { "other format", "TWREG 1\n" },
        { "value before a key", "TWHIVE 1\nvalue 1 61 62\n" },
        { "odd hex", "TWHIVE 1\nkey -\nvalue 1 6 62\n" },
        { "extra field", "TWHIVE 1\nkey - x\n" },
        { "no key itself", "TWHIVE 1\nkey 61\n" },
    };
    for (const auto& [what, text] : broken) {
        folder.write("broken", text);
        EXPECT_EQ(RegRestoreKey(m_handles, other, folder.file("broken")), 1009U) << what;
    }
    // A file that is not there gets 2, which lets a caller tell it from a file with bad contents.
    EXPECT_EQ(RegRestoreKey(m_handles, other, folder.file("missing")), 2U);
    ASSERT_EQ(RegQueryValueEx(m_handles, other, "bin", value), 0U); // a refused file changed nothing
}

// A hive whose every line is well formed can still hold what the registry
// refuses: such a file is refused as a whole before the key loses anything.
TEST_F(RegistryMirrorTest, AHiveTheRegistryCannotHoldIsRefusedBeforeTheKeyChanges)
{
    testsupport::TempFolder folder;
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Kept", key, disposition), 0U);
    ASSERT_EQ(RegSetValue(m_handles, key, "Child", "stays"), 0U);
    ASSERT_EQ(RegSetValueEx(m_handles, key, "bin", 3, std::string("\x01\x02", 2)), 0U);
    // Names in a hive are written in hex, two digits a byte. "6e" 256 times is 512 digits, a name
    // of 256 bytes.
    std::string longName;
    for (int i = 0; i < 256; ++i)
        longName += "6e";
    // The closing "end" line counts keys and values: "end 1 1" is one key with one value, "end 2
    // 0" two keys with none. The counts are right in each text, so what is left to refuse is the
    // content, such as a REG_DWORD whose data is not four bytes.
    const std::pair<const char*, std::string> unfit[] = {
        { "a REG_DWORD of one byte", "TWHIVE 2\nkey -\nvalue 4 76 01\nend 1 1\n" },
        { "a REG_DWORD of five bytes", "TWHIVE 2\nkey -\nvalue 4 76 0100000000\nend 1 1\n" },
        { "a key name of 256 bytes", "TWHIVE 2\nkey -\nkey " + longName + "\nend 2 0\n" },
    };
    for (const auto& [what, text] : unfit) {
        folder.write("unfit", text);
        EXPECT_EQ(RegRestoreKey(m_handles, key, folder.file("unfit")), 1009U) << what;
        std::int64_t child = 0;
        // Both the subkey and the value are looked up after each refusal, since a restore that
        // cleared the key first would lose them.
        EXPECT_EQ(RegOpenKey(m_handles, key, "Child", child), 0U) << what;
        RawValue value;
        ASSERT_EQ(RegQueryValueEx(m_handles, key, "bin", value), 0U) << what;
        EXPECT_EQ(value.data, std::string("\x01\x02", 2)) << what;
    }
}

// Opening a pipe for reading normally blocks until something opens it for writing, so a restore
// that simply opened the path could hang for good.
TEST_F(RegistryMirrorTest, AFifoIsNoHiveAndIsRefusedWithoutWaitingForAWriter)
{
    testsupport::TempFolder folder;
    const testsupport::WriterlessFifo fifo(folder.file("pipe"));
    ASSERT_TRUE(fifo.made());
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Kept", key, disposition), 0U);
    ASSERT_EQ(RegSetValue(m_handles, key, "Child", "stays"), 0U);
    std::uint32_t restored = 0;
    // The call must return by itself within five seconds. The result is checked apart, as
    // returning in time does not show that the file was refused.
    EXPECT_TRUE(
        fifo.ReturnsUnaided([&] { restored = RegRestoreKey(m_handles, key, fifo.path()); }, std::chrono::seconds(5)));
    EXPECT_EQ(restored, 1009U);
    std::int64_t child = 0;
    EXPECT_EQ(RegOpenKey(m_handles, key, "Child", child), 0U);
}

// Follows one hive file through load, change, unload and a second load, with the loads and unloads
// that must be refused in between.
TEST_F(RegistryMirrorTest, LoadedHivesAreWrittenBackWhenUnloaded)
{
    testsupport::TempFolder folder;
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Source", key, disposition), 0U);
    ASSERT_EQ(RegSetValue(m_handles, key, "Inner", "first"), 0U);
    ASSERT_EQ(RegSaveKey(m_handles, key, folder.file("hive")), 0U);

    ASSERT_EQ(RegLoadKey(m_handles, kLocalMachine, "Loaded", folder.file("hive")), 0U);
    // The name is taken, so this gets 183 (already exists), although the file is in use as well.
    EXPECT_EQ(RegLoadKey(m_handles, kLocalMachine, "Loaded", folder.file("hive")), 183U);
    // The file of a loaded hive is that hive's alone.
    EXPECT_EQ(RegLoadKey(m_handles, kLocalMachine, "Twin", folder.file("hive")), 32U);
    // Hives go directly under a root, so an ordinary key as the parent gives 87 (invalid
    // parameter). The file is in use here too, which shows that the parent is judged first.
    EXPECT_EQ(RegLoadKey(m_handles, key, "Nested", folder.file("hive")), 87U);
    EXPECT_EQ(RegLoadKey(m_handles, kLocalMachine, "Broken", folder.file("missing")), 2U);
    EXPECT_EQ(RegFlushKey(m_handles, kLocalMachine), 0U);
    std::int64_t loaded = 0;
    ASSERT_EQ(RegOpenKey(m_handles, kLocalMachine, "Loaded\\Inner", loaded), 0U);
    // Written through an ordinary handle: keys of a loaded hive are used like any others, and the
    // change reaches the file on unloading.
    ASSERT_EQ(RegSetValueEx(m_handles, loaded, "added", 1, std::string("later\0", 6)), 0U);

    EXPECT_EQ(RegUnLoadKey(m_handles, kLocalMachine, "Source"), 87U); // not a loaded hive
    ASSERT_EQ(RegUnLoadKey(m_handles, kLocalMachine, "Loaded"), 0U);
    EXPECT_EQ(RegOpenKey(m_handles, kLocalMachine, "Loaded", loaded), 2U);
    // The load from a missing file must not leave an empty "Broken" key behind.
    EXPECT_EQ(RegOpenKey(m_handles, kLocalMachine, "Broken", loaded), 2U);

    // The change made while loaded is in the file.
    ASSERT_EQ(RegLoadKey(m_handles, kLocalMachine, "Again", folder.file("hive")), 0U);
    ASSERT_EQ(RegOpenKey(m_handles, kLocalMachine, "Again\\Inner", loaded), 0U);
    RawValue value;
    ASSERT_EQ(RegQueryValueEx(m_handles, loaded, "added", value), 0U);
    EXPECT_EQ(value.data, std::string("later\0", 6));
    // Unloading writes to the hive file, so it has to happen while the temporary folder still
    // exists.
    EXPECT_EQ(RegUnLoadKey(m_handles, kLocalMachine, "Again"), 0U);
}

// A hive file another process holds as loaded (its flock) is refused as a
// file in use, whatever name reaches it, until that process lets go.
TEST_F(RegistryMirrorTest, AHiveFileAnotherProcessHoldsIsInUse)
{
    testsupport::TempFolder folder;
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Source", key, disposition), 0U);
    ASSERT_EQ(RegSaveKey(m_handles, key, folder.file("hive")), 0U);
    std::filesystem::create_symlink(folder.file("hive"), folder.file("hive.symlink"));
    testsupport::FileLockHolder other(folder.file("hive"));
    ASSERT_TRUE(other.IsLocked());
    // The symbolic link leads to the same locked file, so both names must get 32 (sharing
    // violation). Comparing paths alone would let the second one through.
    for (const std::string& name : { folder.file("hive"), folder.file("hive.symlink") }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RegLoadKey(m_handles, kLocalMachine, "Loaded", name), 32U);
        std::int64_t loaded = 0;
        // A refused load must leave no key; otherwise the load after the release would find the
        // name taken.
        EXPECT_EQ(RegOpenKey(m_handles, kLocalMachine, "Loaded", loaded), 2U);
    }
    other.Release();
    ASSERT_EQ(RegLoadKey(m_handles, kLocalMachine, "Loaded", folder.file("hive")), 0U);
    EXPECT_EQ(RegUnLoadKey(m_handles, kLocalMachine, "Loaded"), 0U);
}

// Key names compare without regard to case, so a hive unloads by its name
// in any case, and its changes go back to its file.
TEST_F(RegistryMirrorTest, AHiveUnloadsByItsNameInAnyCase)
{
    testsupport::TempFolder folder;
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Source", key, disposition), 0U);
    ASSERT_EQ(RegSaveKey(m_handles, key, folder.file("hive")), 0U);
    ASSERT_EQ(RegLoadKey(m_handles, kLocalMachine, "Loaded", folder.file("hive")), 0U);
    std::int64_t loaded = 0;
    ASSERT_EQ(RegOpenKey(m_handles, kLocalMachine, "loaded", loaded), 0U);
    // The saved hive had no subkeys, so "Inner" can be in the file later only if unloading under
    // the other case wrote it back.
    ASSERT_EQ(RegSetValue(m_handles, loaded, "Inner", "changed"), 0U);

    EXPECT_EQ(RegUnLoadKey(m_handles, kLocalMachine, "LOADED"), 0U);
    EXPECT_EQ(RegOpenKey(m_handles, kLocalMachine, "Loaded", loaded), 2U);
    ASSERT_EQ(RegLoadKey(m_handles, kLocalMachine, "Again", folder.file("hive")), 0U);
    EXPECT_EQ(RegOpenKey(m_handles, kLocalMachine, "Again\\Inner", loaded), 0U);
    EXPECT_EQ(RegUnLoadKey(m_handles, kLocalMachine, "again"), 0U);
}

// Swaps a key's contents for those of a hive file while the former contents go to a second file,
// then uses that second file to undo the swap.
TEST_F(RegistryMirrorTest, ReplaceKeepsTheOldSubtreeInAFile)
{
    testsupport::TempFolder folder;
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "New", key, disposition), 0U);
    // With an empty subkey name the text becomes the default value of the key itself.
    ASSERT_EQ(RegSetValue(m_handles, key, "", "new data"), 0U);
    ASSERT_EQ(RegSaveKey(m_handles, key, folder.file("new")), 0U);
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Current", key, disposition), 0U);
    ASSERT_EQ(RegSetValue(m_handles, key, "", "old data"), 0U);

    ASSERT_EQ(RegReplaceKey(m_handles, kLocalMachine, "Current", folder.file("new"), folder.file("old")), 0U);
    RawValue value;
    // The handle was opened before the replacement and must still reach the key, now with its new
    // contents.
    ASSERT_EQ(RegQueryValueEx(m_handles, key, "", value), 0U);
    EXPECT_EQ(value.data, std::string("new data\0", 9));
    // The file for the old contents is never overwritten: the earlier call made it, so this one
    // gets 183.
    EXPECT_EQ(RegReplaceKey(m_handles, kLocalMachine, "Current", folder.file("new"), folder.file("old")), 183U);
    EXPECT_EQ(RegReplaceKey(m_handles, kLocalMachine, "Missing", folder.file("new"), folder.file("other")), 2U);
    // A new file that cannot be restored makes no old file, which would stand
    // in the way of the call made again.
    EXPECT_EQ(RegReplaceKey(m_handles, kLocalMachine, "Current", folder.file("absent"), folder.file("kept")), 2U);
    // The appended string has a null byte in it. Passed on as a C string the path would end there
    // and name the existing file "new", so the call has to refuse it with 123 (invalid name).
    EXPECT_EQ(RegReplaceKey(m_handles, kLocalMachine, "Current", folder.file("new") + std::string("\0.txt", 5),
                  folder.file("kept")),
        123U);
    EXPECT_FALSE(std::filesystem::exists(folder.file("kept")));

    ASSERT_EQ(RegRestoreKey(m_handles, key, folder.file("old")), 0U);
    ASSERT_EQ(RegQueryValueEx(m_handles, key, "", value), 0U);
    EXPECT_EQ(value.data, std::string("old data\0", 9));
}

// A restore killed on the way, here by the file-size limit while it writes a
// large value, leaves the key wholly as it was, never half old and half new.
TEST_F(RegistryMirrorTest, ARestoreKilledOnTheWayLeavesTheKeyWhole)
{
    testsupport::TempFolder folder;
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Incoming", key, disposition), 0U);
    ASSERT_EQ(RegSetValue(m_handles, key, "Small", "new small key"), 0U);
    ASSERT_EQ(RegSetValueEx(m_handles, key, "", 1, std::string("new\0", 4)), 0U);
    std::int64_t large = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, key, "Zlarge", large, disposition), 0U);
    // 1 << 20 is 1048576 bytes, far above the limit of 65536 set in the child process, so writing
    // this value is sure to exceed it.
    ASSERT_EQ(RegSetValueEx(m_handles, large, "bulk", 3, std::string(1 << 20, 'x')), 0U);
    ASSERT_EQ(RegSaveKey(m_handles, key, folder.file("hive")), 0U);

    std::int64_t target = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Target", target, disposition), 0U);
    ASSERT_EQ(RegSetValue(m_handles, target, "Old", "old key"), 0U);
    ASSERT_EQ(RegSetValueEx(m_handles, target, "", 1, std::string("old\0", 4)), 0U);
    const tw::registry::Registry machine = tw::registry::Registry::localMachine();
    const auto place = machine.folderOf("Target");
    ASSERT_TRUE(place.isOk());
    // A mode set on purpose, so that the check at the end can tell whether the replaced key kept
    // its permissions.
    const auto kept = std::filesystem::perms(0750);
    std::filesystem::permissions(*place, kept);

    // The restore runs in a child process, because the signal ends the whole process and would
    // otherwise take the test with it.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Exceeding the file-size limit raises SIGXFSZ, which by default ends the process at once,
        // with no chance to tidy up.
        const rlimit limit { 64 * 1024, 64 * 1024 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        RegistryHandles handles;
        std::int64_t opened = 0;
        // If the restore does come back, the child leaves through `_exit`, so it does not run the
        // destructors of the registry and folder it shares with the parent.
        const bool restored = RegOpenKey(handles, kLocalMachine, "Target", opened) == 0
            && RegRestoreKey(handles, opened, folder.file("hive")) == 0;
        ::_exit(restored ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Checks that the child was really killed by the limit. Had it ended in any other way, the
    // checks below would say nothing about an interrupted restore.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

    // Gives a name no key here has when listing fails, so an unreadable key shows up as a failed
    // comparison and is not dereferenced.
    const auto subkeys = [&] {
        const auto names = machine.subKeys("Target");
        return names ? *names : std::vector<std::string> { "unreadable" };
    };
    RawValue value;
    EXPECT_EQ(subkeys(), std::vector<std::string> { "Old" });
    ASSERT_EQ(RegQueryValueEx(m_handles, target, "", value), 0U);
    EXPECT_EQ(value.data, std::string("old\0", 4));

    // The same restore unhindered replaces the whole key.
    ASSERT_EQ(RegRestoreKey(m_handles, target, folder.file("hive")), 0U);
    EXPECT_EQ(subkeys(), (std::vector<std::string> { "Small", "Zlarge" }));
    ASSERT_EQ(RegQueryValueEx(m_handles, target, "", value), 0U);
    EXPECT_EQ(value.data, std::string("new\0", 4));
    const auto bulk = machine.getBinary("Target\\Zlarge", "bulk");
    ASSERT_TRUE(bulk.isOk());
    // The full size shows that the large value, the one that stopped the first attempt, is now
    // complete.
    EXPECT_EQ(bulk->size(), std::size_t { 1 << 20 });
    EXPECT_EQ(std::filesystem::status(*place).permissions(), kept); // the key's security stays
}

// The machine root keeps its place, so a restore into it replaces its keys
// one by one: a step that fails half-way puts back what the root held.
TEST_F(RegistryMirrorTest, ARestoreOfTheRootThatFailsHalfWayLeavesTheRootAsItWas)
{
    testsupport::TempFolder folder;
    std::int64_t key = 0;
    std::int64_t disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(m_handles, kLocalMachine, "Incoming", key, disposition), 0U);
    ASSERT_EQ(RegSetValue(m_handles, key, "Arrives", "made first"), 0U);
    ASSERT_EQ(RegSetValue(m_handles, key, "Blocked", "cannot be made"), 0U);
    ASSERT_EQ(RegSaveKey(m_handles, key, folder.file("hive")), 0U);
    // A value on the root itself, to check that the values are put back as well as the keys.
    ASSERT_EQ(RegSetValueEx(m_handles, kLocalMachine, "kept", 1, std::string("root\0", 5)), 0U);

    // A file where the key "Blocked" belongs: the root cannot hold it.
    const tw::registry::Registry machine = tw::registry::Registry::localMachine();
    // Key folders are named in lower case on disk, so a plain file called "blocked" stands exactly
    // where the key "Blocked" would go.
    const std::filesystem::path blocker = machine.root() / "blocked";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the restore starts.
    std::ofstream(blocker) << "not a key";
    EXPECT_NE(RegRestoreKey(m_handles, kLocalMachine, folder.file("hive")), 0U);

    const auto names = machine.subKeys("");
    ASSERT_TRUE(names.isOk());
    // "Arrives" must be gone again and "Incoming" back, although the restore may already have
    // dealt with either before it failed.
    EXPECT_EQ(*names, std::vector<std::string> { "Incoming" });
    RawValue value;
    ASSERT_EQ(RegQueryValueEx(m_handles, kLocalMachine, "kept", value), 0U);
    EXPECT_EQ(value.data, std::string("root\0", 5));
    // Looks one level down, since a key put back without its subkeys would still pass the listing
    // above.
    const auto kept = machine.getString("Incoming\\Blocked", "");
    ASSERT_TRUE(kept.isOk()) << kept.status().message();

    // Unhindered, the same restore replaces what the root holds.
    std::filesystem::remove(blocker);
    ASSERT_EQ(RegRestoreKey(m_handles, kLocalMachine, folder.file("hive")), 0U);
    const auto after = machine.subKeys("");
    ASSERT_TRUE(after.isOk());
    // "Incoming" is not in the hive, which was saved from inside that key, so a successful restore
    // removes it.
    EXPECT_EQ(*after, (std::vector<std::string> { "Arrives", "Blocked" }));
}

// One script deletes a key again and again while another creates a subkey of
// it and looks for it: a key is deleted only while it has no subkeys, so a
// subkey just created is never deleted with it.
TEST_F(RegistryMirrorTest, ADeleteAtTheSameTimeNeverTakesASubkeyJustCreated)
{
    constexpr int kRounds = 400;
    EXPECT_TRUE(testsupport::RunsInProcessesAtOnce(2, [](int script) {
        RegistryHandles handles;
        for (int round = 0; round < kRounds; ++round) {
            // Script 0 only deletes. Its result is ignored because failure is normal here: the key
            // may have a subkey or not exist at that moment.
            if (script == 0) {
                (void)RegDeleteKey(handles, kLocalMachine, "Software\\Shared");
                continue;
            }
            std::int64_t child = 0;
            std::int64_t disposition = 0;
            // Also makes "Shared" again if the other script has just deleted it, so the create
            // must succeed in every round.
            if (RegCreateKeyEx(handles, kLocalMachine, "Software\\Shared\\Child", child, disposition) != 0)
                return false;
            (void)handles.Close(child);
            // Looks the key up by path, without the handle, so it sees what is really stored after
            // a possible delete.
            if (!tw::registry::Registry::localMachine().keyExists("Software\\Shared\\Child"))
                return false;
            // Removes the subkey so that "Shared" can be deleted again. Without this the other
            // script would be refused from then on and later rounds would test nothing.
            if (RegDeleteKey(handles, kLocalMachine, "Software\\Shared\\Child") != 0)
                return false;
        }
        return true;
    }));
}

// Scripts create one key at the same moment: exactly one of them hears
// that it made the key (disposition 1), the others that they opened it.
TEST_F(RegistryMirrorTest, AKeyCreatedByScriptsAtOnceIsNewForOneOfThem)
{
    constexpr int kRounds = 100;
    constexpr int kScripts = 4;
    // The scripts are separate processes and cannot add to a common counter, so each one that made
    // the key leaves an empty file here.
    testsupport::TempFolder marks("tw-registry-marks");
    for (int round = 0; round < kRounds; ++round) {
        // A new name each round, since a key left from an earlier round would be new to none of
        // them.
        const std::string path = "Software\\Made" + std::to_string(round);
        EXPECT_TRUE(testsupport::RunsInProcessesAtOnce(kScripts, [&](int script) {
            RegistryHandles handles;
            std::int64_t key = 0;
            std::int64_t disposition = 0;
            if (RegCreateKeyEx(handles, kLocalMachine, path, key, disposition) != 0)
                return false;
            // The name joins round and script, such as "7-2" for script 2 in round 7, so two
            // scripts that both claim the key leave two files.
            if (disposition == 1)
                marks.write(std::to_string(round) + "-" + std::to_string(script), "");
            return true;
        }));
        // `remove` returns true only for a file that was there, so this loop counts the marks and
        // clears them together. A count of 0 would mean that no script made the key, 2 or more
        // that several believed they had.
        int made = 0;
        for (int script = 0; script < kScripts; ++script)
            made += std::filesystem::remove(marks.file(std::to_string(round) + "-" + std::to_string(script))) ? 1 : 0;
        EXPECT_EQ(made, 1) << "round " << round;
    }
}

} // namespace registry_mirror_test
} // namespace tw::quenra::registry
