#pragma once
// A running server with standard keys 0 ("alpha key") and 2 ("gamma key"),
// set with -K before it starts, for tests that talk to it.

#include <gtest/gtest.h>

#include <memory>

#include "authserver/tests/AuthTestClient.h"
#include "authserver/tests/ServerProcess.h"

namespace tw::authserver::testing {

inline const std::vector<std::string> kServerKeys = { "alpha key", "gamma key" };

class ServerFixture : public ::testing::Test {
protected:
    explicit ServerFixture(std::vector<std::string> configLines = {})
        : m_server(std::move(configLines))
    {
    }

    void SetUp() override
    {
        ASSERT_EQ(m_server.Run({ "-K0", kServerKeys[0] }), 0);
        ASSERT_EQ(m_server.Run({ "-K2", kServerKeys[1] }), 0);
        ASSERT_TRUE(m_server.Start()) << m_server.Output();
    }

    std::unique_ptr<AuthTestClient> Connect()
    {
        auto client = std::make_unique<AuthTestClient>(m_server.Port());
        EXPECT_TRUE(client->IsConnected());
        return client;
    }

    // A client that is authenticated in mode 3 and registered as `user`.
    std::unique_ptr<AuthTestClient> LogOn(const std::string& user, const std::string& computer = "PC")
    {
        auto client = Connect();
        EXPECT_TRUE(client->LogOn({ kServerKeys[1] }, user, computer));
        return client;
    }

    ServerProcess m_server;
};

} // namespace tw::authserver::testing
