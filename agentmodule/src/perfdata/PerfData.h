#pragma once
// GetPerfDataEx: a list of performance counters read through the
// performance data library, rates computed against the raw samples that the
// previous call left in the script's raw sample file (40 bytes a counter,
// platform/pdh/RawSample.h; created 0600, never shortened).
//
// The library is chosen by the platform version: "QUENRA_pdh.dll" on 5.0 and
// earlier, else "pdh.dll", which the module builds in (platform/pdh). The
// lines of each step go to `output` (the failure lines always, the others
// with `diagnostics`). Use under the module lock.

#include <string>
#include <vector>

#include "agentmodule/src/core/OutputSink.h"
#include "agentmodule/src/loader/LibraryLoader.h"
#include "platform/hostinfo/PlatformIdentity.h"

namespace tw::quenra::perfdata {

// Four parallel lists; the objects give the count, and a shorter list reads
// its missing elements as empty texts.
struct CounterList {
    std::vector<std::string> objects;
    std::vector<std::string> counters;
    std::vector<std::string> instances;
    std::vector<std::string> instanceIndexes;
};

struct PerfData {
    bool collected = false; // the query data could be collected
    std::vector<std::string> valid; // "1"/"0" per counter whose path was made
    // Per counter, filled only when collected.
    std::vector<double> results;
    std::vector<double> scale;
    std::vector<double> scaled;
};

struct PerfSetup {
    tw::hostinfo::PlatformVersion version;
    const loader::LibraryLoader* loader = nullptr;
};

// `rawFile` keeps the samples of the last call, replaced whole by each one;
// old temporaries a killed call left beside it are removed first
// (removeStaleTemporaries).
PerfData GetPerfDataEx(
    const CounterList& list, bool diagnostics, const std::string& rawFile, const PerfSetup& setup, OutputSink& output);

// The loader that knows the built-in "pdh.dll".
const loader::LibraryLoader& PerfLibraryLoader();

} // namespace tw::quenra::perfdata
