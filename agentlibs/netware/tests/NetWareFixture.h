/*
 * Builds the library under test on a client that the tests can script and inspect. The constructor
 * hands the client to the library and keeps a plain pointer to it, then runs Init; a test picks
 * bindery or directory mode by calling one of the two login helpers first. What the library prints
 * goes to a temporary file that Printed reads back.
 */
#pragma once
// A library over an in-memory client with one server and one tree, logged
// in to either.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "agentlibs/netware/CNetWareLibrary.h"
#include "agentlibs/netware/NetWareErrorText.h"
#include "agentlibs/netware/NetWareValue.h"
#include "agentlibs/netware/tests/InMemoryNetWareClient.h"

namespace tw::agentlibs::netware {

class NetWareFixture : public testing::Test {
protected:
    NetWareFixture()
    {
        auto owned = std::make_unique<InMemoryNetWareClient>();
        // Taken before the move, which leaves the unique_ptr empty. The pointer owns nothing and
        // is valid only while the library keeps the client.
        client = owned.get();
        client->resources["SERVER1"] = { 2, { { "ADMIN", "secret" } } };
        client->resources["TREE1"] = { 8, { { "admin", "pw" } } };
        library = std::make_unique<CNetWareLibrary>(std::move(owned), output);
        // GoogleTest's ASSERT macros cannot be used in a constructor, hence EXPECT.
        EXPECT_EQ(library->Init(), kSuccess);
    }
    ~NetWareFixture() override
    {
        if (output != nullptr)
            std::fclose(output);
    }

    // A failing ASSERT leaves only this helper; the calling test runs on.
    void LoginBindery() { ASSERT_EQ(library->Login(0, true, 0, "SERVER1", "ADMIN", "secret", error), kSuccess); }
    void LoginDirectory() { ASSERT_EQ(library->Login(1, true, 1, "TREE1", "admin", "pw", error), kSuccess); }

    static std::string Text(std::string_view text)
    {
        std::string value;
        AppendText(value, text);
        return value;
    }
    // What the library printed on its output.
    std::string Printed()
    {
        // The stream was being written, so it is flushed and repositioned before reading. Each
        // call starts at the beginning and returns the whole output so far.
        std::fflush(output);
        std::rewind(output);
        std::string text;
        // The int keeps EOF distinct from a byte of 0xFF.
        for (int c; (c = std::fgetc(output)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

    std::FILE* output = std::tmpfile();
    InMemoryNetWareClient* client = nullptr;
    std::unique_ptr<CNetWareLibrary> library;
    // The preset text lets a test see whether a call wrote an error at all.
    char error[kErrorBufferSize] = "untouched";
};

} // namespace tw::agentlibs::netware
