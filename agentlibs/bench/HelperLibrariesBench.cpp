// The helper libraries beside plain calls doing the same work:
// EncryptBlowfishBounded against OpenSSL's Blowfish-CBC with a kept key
// schedule and the same hexadecimal text, and a walk of all objects of a
// private snmpd through SNMPAllMIBs against `snmpwalk -v1` of the same
// objects (started as a program each time, as a script would run it).

#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "agentlibs/snmp/tests/SnmpdServer.h"
#include "testing/BenchRatios.h"
#include "testing/ChildProcess.h"
#include "testing/EnvironmentOverride.h"
#include "testing/SharedLibrary.h"
#include "testing/TempFolder.h"

namespace {

// sizeof counts the terminating NUL, so BF_set_key gets 16 bytes for these 15 characters.
constexpr char kKey[] = "secret key text";
constexpr std::array<unsigned char, 8> kIv { 0x3A, 0x71, 0xC4, 0x0E, 0x9B, 0x52, 0xE8, 0x6D };

// The snmpd both walks read; started by main, on its thread.
tw::testsupport::SnmpdServer* g_snmpd = nullptr;

void BM_EncryptBlowfishExport(benchmark::State& state)
{
    using Encrypt = std::size_t (*)(const char*, const char*, char*, std::size_t);
    const tw::testsupport::SharedLibrary secure(QUENRA_SECURE_LIBRARY);
    const auto encrypt = secure.entry<Encrypt>("EncryptBlowfishBounded");
    if (encrypt == nullptr)
        return state.SkipWithError(secure.error().c_str());
    const std::string plain(static_cast<std::size_t>(state.range(0)), 'p');
    // Padding adds 1 to 8 bytes and each byte becomes two digits, with one char more for the end:
    // 64 characters need 9 blocks of 16 digits, so 145 chars.
    std::vector<char> output((plain.size() + 8) / 8 * 16 + 1);
    for (auto _ : state) {
        encrypt(kKey, plain.c_str(), output.data(), output.size());
        benchmark::DoNotOptimize(output.data());
    }
}

// The key schedule is made once, outside the timed loop, while the block and the text are
// allocated anew in each round.
void BM_RawBlowfishCbc(benchmark::State& state)
{
    BF_KEY key;
    BF_set_key(&key, sizeof kKey, reinterpret_cast<const unsigned char*>(kKey));
    const std::string plain(static_cast<std::size_t>(state.range(0)), 'p');
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (auto _ : state) {
        // A length that is a multiple of 8 still gains a whole block, so 64 bytes become 72; the
        // tail past the text stays zero.
        std::vector<unsigned char> block((plain.size() + 8) / 8 * 8, 0);
        std::memcpy(block.data(), plain.data(), plain.size());
        // BF_cbc_encrypt writes the last cipher block back into the vector, so without a fresh
        // copy each round would start from the one before.
        std::array<unsigned char, 8> iv = kIv;
        BF_cbc_encrypt(block.data(), block.data(), static_cast<long>(block.size()), &key, iv.data(), BF_ENCRYPT);
        std::string hex;
        hex.reserve(block.size() * 2);
        for (const unsigned char byte : block) {
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 15];
        }
        benchmark::DoNotOptimize(hex.data());
    }
}

void BM_AllMibsExport(benchmark::State& state)
{
    using Walk = int (*)(const char*, const char*, const char*, char**, char**, char**, char**, char*);
    const tw::testsupport::SharedLibrary snmp(QUENRA_SNMP_LIBRARY);
    const auto walk = snmp.entry<Walk>("SNMPAllMIBs");
    const auto release = snmp.entry<void (*)(char*)>("SNMPFreeString");
    if (walk == nullptr || release == nullptr)
        return state.SkipWithError(snmp.error().c_str());
    const std::string agent = g_snmpd->address();
    for (auto _ : state) {
        // Null at the start of each round, so a list the walk did not set is not passed on as a
        // stray pointer.
        std::array<char*, 4> lists {};
        char error[1024] = "";
        // SkipWithError does not leave the loop body, so the lists of a failed round still reach
        // release below.
        if (walk(agent.c_str(), "public", "standard private", &lists[0], &lists[1], &lists[2], &lists[3], error) != 1)
            state.SkipWithError(error);
        for (char* list : lists)
            release(list);
    }
}

void BM_SnmpwalkV1(benchmark::State& state)
{
    const tw::testsupport::ChildSpec walk {
        { "/usr/bin/snmpwalk", "-v1", "-c", "public", "-On", g_snmpd->address(), ".0" }, {}, {}, {}, "/dev/null"
    };
    // Starting the program is inside the timed loop and counts towards each round.
    for (auto _ : state)
        if (tw::testsupport::runToEnd(walk) != 0)
            state.SkipWithError("snmpwalk failed");
}

} // namespace

BENCHMARK(BM_EncryptBlowfishExport)->Arg(64)->Arg(2000);
BENCHMARK(BM_RawBlowfishCbc)->Arg(64)->Arg(2000);
// Both walks wait on other processes, whose work this process's CPU time would miss, so wall time
// is measured.
BENCHMARK(BM_AllMibsExport)->UseRealTime();
BENCHMARK(BM_SnmpwalkV1)->UseRealTime();

int main(int argc, char** argv)
{
    // net-snmp's certificate index and MIB search stay private to the run.
    const tw::testsupport::TempFolder persistent("tw-snmp-bench");
    // Set before snmpd starts and before a benchmark loads the SNMP library. Locals are destroyed
    // in reverse order, so snmpd goes first, then the environment, and the folder last.
    tw::testsupport::EnvironmentOverride environment;
    environment.set("MIBS", "");
    environment.set("SNMP_PERSISTENT_DIR", persistent.path().string());
    tw::testsupport::SnmpdServer snmpd;
    if (!snmpd.start())
        return 1;
    // Points at a local of main, which is valid because the benchmarks run before main returns.
    g_snmpd = &snmpd;
    using tw::testsupport::BenchRatio;
    // The names must match the registered ones with their suffixes: Arg adds "/64" or "/2000",
    // UseRealTime adds "/real_time".
    static constexpr BenchRatio kRatios[] = {
        { "BM_EncryptBlowfishExport/64", "BM_RawBlowfishCbc/64", 0 },
        { "BM_EncryptBlowfishExport/2000", "BM_RawBlowfishCbc/2000", 0 },
        { "BM_AllMibsExport/real_time", "BM_SnmpwalkV1/real_time", 0 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
