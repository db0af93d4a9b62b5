// NWLibGetUserFields of a directory object holding 2,000 values over the 144
// attribute names of the field-type table, through the in-memory client,
// beside the same values rendered by the plain switch on their field type
// and packed into one list.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "agentlibs/common/ResultList.h"
#include "agentlibs/netware/CNetWareFieldTypes.h"
#include "agentlibs/netware/CNetWareLibrary.h"
#include "agentlibs/netware/NetWareAttributes.h"
#include "agentlibs/netware/NetWareValue.h"
#include "agentlibs/netware/tests/InMemoryNetWareClient.h"
#include "testing/BenchRatios.h"

namespace {

using namespace tw::agentlibs::netware;

constexpr std::size_t kValues = 2000;

// The bytes are in the client's raw layout, so the same value can be stored in the client's tree
// and passed to FormatTypedValue.
struct Value {
    std::string name;
    unsigned type;
    std::string bytes;
};

// A value of `type` in the client's layout.
std::string sample(unsigned type, std::size_t index)
{
    std::string bytes;
    switch (type) {
    case CNetWareFieldTypes::kCaseIgnoreList:
        AppendNumber(bytes, 2);
        AppendText(bytes, "en");
        AppendText(bytes, "de");
        break;
    case CNetWareFieldTypes::kNetAddress:
    case CNetWareFieldTypes::kOctetString:
        if (type == CNetWareFieldTypes::kNetAddress)
            AppendNumber(bytes, 0);
        AppendNumber(bytes, 6);
        bytes += "\x2F\x01\xAB\x10\x00\xFF";
        break;
    case CNetWareFieldTypes::kObjectAcl:
        AppendText(bytes, "[All Attributes Rights]");
        AppendText(bytes, "admin.corp");
        AppendNumber(bytes, 16 | 1 | 4);
        break;
    case CNetWareFieldTypes::kPath:
        AppendNumber(bytes, 0);
        AppendText(bytes, "VOL1");
        AppendText(bytes, "USERS\\JOE" + std::to_string(index));
        break;
    case CNetWareFieldTypes::kBoolean:
    case CNetWareFieldTypes::kCounter:
    case CNetWareFieldTypes::kInteger:
    case CNetWareFieldTypes::kInterval:
    case CNetWareFieldTypes::kTime:
        // The index keeps the numbers apart, and the largest, 1234567890 + 1999 = 1234569889,
        // still fits in 32 bits.
        AppendNumber(bytes, static_cast<std::uint32_t>(1234567890 + index));
        break;
    default:
        AppendText(bytes, "value " + std::to_string(index));
        break;
    }
    return bytes;
}

// Builds the input of both benchmarks from the same table, so they render the same names and
// bytes.
std::vector<Value> sampleValues(const CNetWareFieldTypes& types)
{
    // Copied into a vector because the loop below picks names by index.
    std::vector<std::pair<std::string, unsigned>> names(types.Types().begin(), types.Types().end());
    std::vector<Value> values;
    for (std::size_t i = 0; i < kValues; ++i) {
        // The names are dealt out in turn: with 144 names, 2000 = 13 * 144 + 128, so the first 128
        // names get 14 values and the other 16 get 13.
        const auto& [name, type] = names[i % names.size()];
        values.push_back({ name, type, sample(type, i) });
    }
    return values;
}

void BM_GetUserFields(benchmark::State& state)
{
    auto owned = std::make_unique<InMemoryNetWareClient>();
    // Taken before the client moves into the library, which owns it from then on; the reference
    // holds as long as the library lives.
    InMemoryNetWareClient& client = *owned;
    client.resources["TREE1"] = { 8, { { "admin", "pw" } } };
    // A read of all 144 attributes then comes back in three passes of 64, 64 and 16.
    client.entriesPerPass = 64;
    // Otherwise the call list would grow with each iteration and its cost would be part of the
    // timing.
    client.recordCalls = false;
    CNetWareLibrary library(std::move(owned));
    // The table comes from the library, so the tree is filled after the move. Values that share a
    // name collect under one attribute.
    for (const Value& value : sampleValues(library.FieldTypes()))
        client.tree["joe"].attributes[value.name].push_back(value.bytes);
    char error[256] = "";
    // Name type 1 opens TREE1 as a tree, matching the name format 8 it was registered with above.
    if (library.Init() != 0 || library.Login(1, true, 1, "TREE1", "admin", "pw", error) != 0)
        return state.SkipWithError("no login");
    for (auto _ : state) {
        char* list = nullptr;
        std::uint32_t pairs = 0;
        GetUserFields(library, "joe", &list, &pairs, error);
        benchmark::DoNotOptimize(list);
        // The caller owns the list, and both benchmarks release it inside the timed loop.
        std::free(list);
    }
}

void BM_SwitchRendering(benchmark::State& state)
{
    const CNetWareFieldTypes types;
    const std::vector<Value> values = sampleValues(types);
    for (auto _ : state) {
        // Built anew in each iteration, so the allocations of collecting the entries are part of
        // the baseline.
        std::vector<std::string> entries;
        for (const Value& value : values) {
            entries.push_back(value.name);
            entries.push_back(CNetWareFieldTypes::FormatTypedValue(value.type, value.bytes));
        }
        char* list = tw::agentlibs::BuildResultList(entries, tw::agentlibs::kNulList);
        benchmark::DoNotOptimize(list);
        std::free(list);
    }
}

} // namespace

BENCHMARK(BM_GetUserFields);
BENCHMARK(BM_SwitchRendering);

int main(int argc, char** argv)
{
    using tw::testsupport::BenchRatio;
    static constexpr BenchRatio kRatios[] = {
        { "BM_GetUserFields", "BM_SwitchRendering", 1.5,
            "the baseline neither looks names up nor reads the values from a client" },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
