/*
 * Checks how LibraryLoader turns a Windows-style library name into files to try, built-in tables
 * or a refusal. The search folders come from an environment variable, which each test that depends
 * on them sets through an EnvironmentOverride before it asks the loader. Failed loads are expected
 * to carry code 126, whether the name is refused, unknown or simply not found.
 */
#include "agentmodule/src/loader/LibraryLoader.h"

#include <gtest/gtest.h>

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

namespace library_loader_test {

using namespace tw::quenra::loader;

int echoProbe()
{
    return 99;
}

TEST(LibraryLoaderTest, ProjectLibrariesAreSearchedInTheFoldersInOrder)
{
    tw::testsupport::EnvironmentOverride environment;
    environment.set("TARNWELL_AGENTLIB_PATH", "/first:relative::/second/");
    const LibraryLoader loader;
    const auto folder = LibraryLoader::moduleFolder();
    EXPECT_EQ(folder, std::filesystem::canonical("/proc/self/exe").parent_path());
    const std::vector<std::filesystem::path> expected { "/first/libQUENRA_X.so", "/second/libQUENRA_X.so",
        folder / "libQUENRA_X.so" };
    // The relative and the empty folder entries are dropped, the trailing slash of "/second/"
    // makes no difference, and the module's own folder comes last. The suffix may be absent or in
    // capitals.
    EXPECT_EQ(loader.candidates("QUENRA_X.dll"), expected);
    EXPECT_EQ(loader.candidates("QUENRA_X"), expected);
    EXPECT_EQ(loader.candidates("QUENRA_X.DLL"), expected);
    environment.unset("TARNWELL_AGENTLIB_PATH");
    // The same loader object now gives a shorter list, so the variable has to be read at each call
    // and not once at construction.
    EXPECT_EQ(loader.candidates("QUENRA_X.dll"), std::vector<std::filesystem::path> { folder / "libQUENRA_X.so" });
}

TEST(LibraryLoaderTest, NamesWithPathsAreRefused)
{
    const LibraryLoader loader;
    // The last name holds no separator, so a check for slashes and backslashes alone would not
    // pass this test.
    for (const char* name :
        { "", "../QUENRA_X.dll", "QUENRA_X/../../evil", "/tmp/QUENRA_X", "sub\\QUENRA_X.dll", "QUENRA_..dll" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(loader.candidates(name).empty());
        EXPECT_EQ(loader.load(name, LibraryLifetime::Call).status().code(), 126);
    }
}

TEST(LibraryLoaderTest, PlatformNamesResolveToBuiltInTablesOrNothing)
{
    const EntryPoint entries[] = { { "IcmpSendEcho", reinterpret_cast<void*>(&echoProbe) } };
    const BuiltinLibrary builtins[] = { { "ICMP.DLL", entries } };
    const LibraryLoader loader(builtins);
    // Case and the ".dll" suffix do not count in the match with the table's "ICMP.DLL".
    for (const char* name : { "ICMP.DLL", "icmp.dll", "Icmp" }) {
        auto library = loader.load(name, LibraryLifetime::Call);
        ASSERT_TRUE(library) << name;
        EXPECT_EQ(library->entryPoint("IcmpSendEcho"), reinterpret_cast<void*>(&echoProbe));
        EXPECT_EQ(library->entryPoint("IcmpCreateFile"), nullptr);
        // A built-in table has no file behind it, hence the empty path.
        EXPECT_TRUE(library->path().empty());
    }
    EXPECT_EQ(loader.load("pdh.dll", LibraryLifetime::Process).status().code(), 126);
    EXPECT_TRUE(loader.candidates("pdh.dll").empty());
}

TEST(LibraryLoaderTest, LibrariesOfOneCallStayMappedAfterRelease)
{
    tw::testsupport::EnvironmentOverride environment;
    environment.set("TARNWELL_AGENTLIB_PATH", TW_FAKE_SNMP_COMPLETE);
    const LibraryLoader loader;
    auto library = loader.load("QUENRA_SNMP.dll", LibraryLifetime::Call);
    ASSERT_TRUE(library) << library.status().message();
    EXPECT_EQ(library->path(), std::filesystem::path(TW_FAKE_SNMP_COMPLETE) / "libQUENRA_SNMP.so");
    auto* configure = reinterpret_cast<int (*)()>(library->entryPoint("SNMPConfigure"));
    ASSERT_NE(configure, nullptr);
    // Moving the handle out and then overwriting it with an empty one releases the library while
    // `configure` still points into it. The call at the end would crash if the release unmapped
    // the code; the fake's SNMPConfigure returns 6.
    LoadedLibrary released = std::move(*library);
    released = LoadedLibrary();
    EXPECT_FALSE(released.isLoaded());
    EXPECT_EQ(configure(), 6);
}

TEST(LibraryLoaderTest, MissingLibrariesFailWithTheReason)
{
    tw::testsupport::TempFolder empty("tw-loader");
    tw::testsupport::EnvironmentOverride environment;
    environment.set("TARNWELL_AGENTLIB_PATH", empty.path().string());
    const LibraryLoader loader;
    const auto library = loader.load("QUENRA_Nothing.dll", LibraryLifetime::Process);
    ASSERT_FALSE(library);
    EXPECT_EQ(library.status().code(), 126);
    // The message must name the file that was searched for, not the ".dll" name of the request.
    EXPECT_NE(library.status().message().find("libQUENRA_Nothing.so"), std::string::npos);
}

} // namespace library_loader_test
