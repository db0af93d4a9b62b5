// GetAccountsFast over 10,000 accounts of a private accounts root beside a
// plain fgetpwent scan of the same passwd file that keeps each name and
// full name. The fast list also reads shadow, group, the side store and the
// faillock settings, and builds each account's record.

#include "agentmodule/src/accounts/AccountQueries.h"
#include "testing/BenchRatios.h"
#include "testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <pwd.h>
#include <stdio.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kAccounts = 10000;

const tw::testsupport::TempFolder& root()
{
    static const auto folder = [] {
        auto created = std::make_unique<tw::testsupport::TempFolder>("tw-accounts-bench");
        std::string passwd = "root:x:0:0:root:/root:/bin/sh\n";
        std::string shadow = "root:*:19000:0:99999:7:::\n";
        for (int i = 1; i <= kAccounts - 1; ++i) {
            const std::string name = "user" + std::to_string(i);
            passwd += name + ":x:" + std::to_string(1000 + i) + ":100:User " + std::to_string(i) + ",,,:/home/" + name
                + ":/bin/sh\n";
            shadow += name + ":$6$salt$hash:19000:0:99999:7:::\n";
        }
        created->write("etc/passwd", passwd);
        created->write("etc/shadow", shadow);
        created->write("etc/group", "root:x:0:\nsudo:x:27:user1\nusers:x:100:\n");
        return created;
    }();
    return *folder;
}

void GetAccountsFast(benchmark::State& state)
{
    const tw::accounts::LocalAccounts accounts { tw::accounts::AccountsRoot(root().path()) };
    for (auto _ : state) {
        const tw::quenra::Records records = tw::quenra::accounts::GetAccountsFast(accounts, {}, 0, false);
        if (records.size() != kAccounts)
            state.SkipWithError("not every account was listed");
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["accounts"] = kAccounts;
}

void FgetpwentScan(benchmark::State& state)
{
    const std::string file = root().file("etc/passwd");
    for (auto _ : state) {
        FILE* stream = fopen(file.c_str(), "re");
        std::vector<std::pair<std::string, std::string>> accounts;
        while (const passwd* entry = stream ? fgetpwent(stream) : nullptr)
            accounts.emplace_back(entry->pw_name, entry->pw_gecos);
        if (stream)
            fclose(stream);
        if (accounts.size() != kAccounts)
            state.SkipWithError("not every account was read");
        benchmark::DoNotOptimize(accounts.data());
    }
    state.counters["accounts"] = kAccounts;
}

BENCHMARK(GetAccountsFast)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FgetpwentScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "GetAccountsFast/real_time", "FgetpwentScan/real_time", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
