#pragma once
// The real server in a private folder, with its options cache folder
// ("Tarnwell OptionsCache" beside the program folder), and the client library
// pointed at it. Temporary files of the library go to the test's folder.

#include <gtest/gtest.h>

#include <filesystem>

#include "authserver/tests/ServerProcess.h"
#include "libs/authclient/include/KORAuthSvr001.h"
#include "libs/authclient/tests/LibraryText.h"
#include "testing/EnvironmentOverride.h"

namespace tw::authclient::testing {

class ClientServerFixture : public ::testing::Test {
protected:
    explicit ClientServerFixture(std::vector<std::string> configLines = {})
        : m_server(std::move(configLines))
    {
    }

    void SetUp() override
    {
        std::filesystem::create_directories(CacheFolder());
        std::filesystem::create_directories(m_server.Folder().path() / "tmp");
        m_environment.set("TMPDIR", m_server.Folder().file("tmp"));
        ASSERT_TRUE(StartServer()) << m_server.Output();
    }

    void TearDown() override { KORAuthSvrDisconnect(); }

    // Starts the server (stopping one started before) and points the client
    // library, disconnected, at the port it listens on: a fresh one when
    // another program took the port meanwhile.
    bool StartServer()
    {
        if (!m_server.Start())
            return false;
        KORAuthSvrDisconnect();
        KORAuthSvrAddrPort("127.0.0.1", m_server.Port());
        return true;
    }

    std::filesystem::path CacheFolder() const { return m_server.Folder().path() / "Tarnwell OptionsCache"; }
    std::string CacheFile(const std::string& name) const
    {
        return m_server.Folder().read("Tarnwell OptionsCache/" + name);
    }
    void PutCacheFile(const std::string& name, const std::string& content) const
    {
        m_server.Folder().write("Tarnwell OptionsCache/" + name, content);
    }

    authserver::testing::ServerProcess m_server;
    // Environment changes of the test, undone with the fixture.
    testsupport::EnvironmentOverride m_environment;
};

} // namespace tw::authclient::testing
