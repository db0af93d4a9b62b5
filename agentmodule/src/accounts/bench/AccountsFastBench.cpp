// GetAccountsFast over 10,000 accounts of a private accounts root beside the
// same files read with libc's plain calls into the same records.

#include "agentmodule/src/accounts/AccountQueries.h"
#include "agentmodule/src/accounts/UserInfo.h"
#include "testing/BenchRatios.h"
#include "testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <grp.h>
#include <pwd.h>
#include <shadow.h>
#include <stdio.h>

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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

// The fast list's work in plain libc calls: passwd, shadow and group read
// with fgetpwent, fgetspent and fgetgrent, each account joined with its
// shadow entry, and the same record built (full name from the GECOS field,
// the flags the list shows). The private root holds no side store, faillock
// settings or login history, so neither list has more to read.
tw::quenra::Records plainAccounts(const std::string& folder, std::int64_t today)
{
    using namespace tw::quenra::accounts;
    struct Shadow {
        std::string hash;
        long expire = -1; // days since 1970; -1: never
        long maximum = -1; // days; -1: none
    };
    std::unordered_map<std::string, Shadow> shadows;
    if (FILE* stream = fopen((folder + "/etc/shadow").c_str(), "re")) {
        while (const spwd* entry = fgetspent(stream))
            shadows.emplace(entry->sp_namp, Shadow { entry->sp_pwdp, entry->sp_expire, entry->sp_max });
        fclose(stream);
    }
    // The administrators, as the module reads them for each account's privilege.
    std::unordered_set<std::string> administrators;
    if (FILE* stream = fopen((folder + "/etc/group").c_str(), "re")) {
        while (const group* entry = fgetgrent(stream)) {
            if (std::string_view(entry->gr_name) != "sudo" && std::string_view(entry->gr_name) != "wheel")
                continue;
            for (char** member = entry->gr_mem; *member != nullptr; ++member)
                administrators.emplace(*member);
        }
        fclose(stream);
    }
    tw::quenra::Records records;
    FILE* stream = fopen((folder + "/etc/passwd").c_str(), "re");
    while (const passwd* entry = stream ? fgetpwent(stream) : nullptr) {
        std::uint32_t flags = kScript | kNormalAccount;
        const auto shadow = shadows.find(entry->pw_name);
        if (shadow != shadows.end()) {
            const Shadow& kept = shadow->second;
            if ((!kept.hash.empty() && kept.hash.front() == '!') || (kept.expire >= 0 && kept.expire <= today))
                flags |= kDisabled;
            if (kept.hash.empty())
                flags |= kPasswordNotRequired;
        }
        if (shadow == shadows.end() || shadow->second.maximum < 0 || shadow->second.maximum >= 99999)
            flags |= kDontExpirePassword;
        const std::string_view gecos(entry->pw_gecos);
        records.push_back({ entry->pw_name,
            { { "full_name", std::string(gecos.substr(0, gecos.find(','))) }, { "comment", std::string() },
                { "flags", static_cast<std::int64_t>(static_cast<std::int32_t>(flags)) } } });
    }
    if (stream)
        fclose(stream);
    benchmark::DoNotOptimize(administrators.size());
    return records;
}

void PlainFilesScan(benchmark::State& state)
{
    const std::string folder = root().path();
    for (auto _ : state) {
        const tw::quenra::Records records = plainAccounts(folder, std::time(nullptr) / 86400);
        if (records.size() != kAccounts)
            state.SkipWithError("not every account was read");
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["accounts"] = kAccounts;
}

BENCHMARK(GetAccountsFast)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainFilesScan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "GetAccountsFast/real_time", "PlainFilesScan/real_time", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
