/*
 * Reads a list of performance counters through a library chosen at run time and turns each one
 * into a value, a scale and their product. GetPerfDataEx loads the library, fills a table of entry
 * points and hands it to a PerfQuery, which is opened, given its counters, collected, calculated
 * and closed in that order. The place of a counter in the list ties the steps together: handles,
 * scales, new samples, old samples, results and the records of the sample file share that index.
 * The old samples are read before the counters are calculated, and the new ones replace them in
 * the file afterwards.
 */
#include "agentmodule/src/perfdata/PerfData.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "common/text/DecimalText.h"
#include "platform/pdh/PdhApi.h"
#include "platform/pdh/RawSample.h"
#include "platform/posix/AtomicFile.h"
#include "platform/posix/OwnFile.h"
#include "platform/posix/ReadAll.h"
#include "platform/posix/UniqueFd.h"

namespace tw::quenra::perfdata {
namespace {

using namespace tw::pdh;

using OpenQueryFn = decltype(&PdhOpenQueryA);
using MakePathFn = decltype(&PdhMakeCounterPathA);
using AddCounterFn = decltype(&PdhAddCounterA);
using CounterInfoFn = decltype(&PdhGetCounterInfoA);
using CollectFn = decltype(&PdhCollectQueryData);
using RawValueFn = decltype(&PdhGetRawCounterValue);
using CalculateFn = decltype(&PdhCalculateCounterFromRawValue);
using RemoveFn = decltype(&PdhRemoveCounter);
using CloseFn = decltype(&PdhCloseQuery);

// The missing-entry lines carry this name whichever of the two libraries was loaded; the line for
// a failed load spells out the same name on its own.
constexpr std::string_view kReportedLibrary = "QUENRA_pdh.dll";
constexpr std::size_t kPathBuffer = 1024;

// The names are those that lookUpAll asks for: a further entry point needs a row here, a field in
// PdhEntries and a line in lookUpAll. The casts of function addresses to void* are not constant
// expressions, so the table is const and not constexpr.
const std::array kBuiltinEntries = std::to_array<loader::EntryPoint>({
    { "PdhAddCounterA", reinterpret_cast<void*>(&PdhAddCounterA) },
    { "PdhCalculateCounterFromRawValue", reinterpret_cast<void*>(&PdhCalculateCounterFromRawValue) },
    { "PdhCloseQuery", reinterpret_cast<void*>(&PdhCloseQuery) },
    { "PdhCollectQueryData", reinterpret_cast<void*>(&PdhCollectQueryData) },
    { "PdhGetCounterInfoA", reinterpret_cast<void*>(&PdhGetCounterInfoA) },
    { "PdhGetRawCounterValue", reinterpret_cast<void*>(&PdhGetRawCounterValue) },
    { "PdhMakeCounterPathA", reinterpret_cast<void*>(&PdhMakeCounterPathA) },
    { "PdhOpenQueryA", reinterpret_cast<void*>(&PdhOpenQueryA) },
    { "PdhRemoveCounter", reinterpret_cast<void*>(&PdhRemoveCounter) },
});
const std::array kBuiltins = std::to_array<loader::BuiltinLibrary>({ { "pdh.dll", kBuiltinEntries } });

// The entry points, in the order of the missing-entry lines.
struct PdhEntries {
    // The fields stay null until lookUpAll fills them. PerfQuery calls through them without a null
    // check, so it may be built only after lookUpAll has returned true.
    AddCounterFn addCounter = nullptr;
    CalculateFn calculate = nullptr;
    CloseFn closeQuery = nullptr;
    CollectFn collect = nullptr;
    CounterInfoFn counterInfo = nullptr;
    RawValueFn rawValue = nullptr;
    MakePathFn makePath = nullptr;
    OpenQueryFn openQuery = nullptr;
    RemoveFn removeCounter = nullptr;
};

// Formats in two passes: the first snprintf measures, the second writes into a string of that
// size. The values go through C varargs, so a std::string has to be passed as c_str() and a
// string_view as a length and a pointer for %.*s.
template <typename... Values> std::string format(const char* pattern, Values... values)
{
    const int size = std::snprintf(nullptr, 0, pattern, values...);
    // A negative size, snprintf's sign of an error, gives an empty text instead of a huge
    // allocation.
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    // The extra byte is the terminator, which lands on the string's own closing NUL.
    std::snprintf(text.data(), text.size() + 1, pattern, values...);
    return text;
}

// Fills `function` from the library, or leaves it null and writes a failure line straight to
// `output`, whatever the diagnostics setting.
template <typename Fn>
bool lookUp(const loader::LoadedLibrary& library, std::string_view name, Fn& function, OutputSink& output)
{
    function = reinterpret_cast<Fn>(library.entryPoint(name));
    if (function != nullptr)
        return true;
    // The line gives the name without the ANSI suffix: "PdhOpenQueryA" is shown as "PdhOpenQuery".
    // The test is for a capital A, so "PdhCollectQueryData" keeps its last letter.
    std::string_view shown = name;
    if (shown.ends_with('A'))
        shown.remove_suffix(1);
    output.Write(format("# Unable to load %.*s from %.*s\n", int(shown.size()), shown.data(),
        int(kReportedLibrary.size()), kReportedLibrary.data()));
    return false;
}

bool lookUpAll(const loader::LoadedLibrary& library, PdhEntries& entries, OutputSink& output)
{
    // &= does not short-circuit as && would, so the look-up goes on after a miss and a library
    // that lacks three entries gets three lines.
    bool all = true;
    all &= lookUp(library, "PdhAddCounterA", entries.addCounter, output);
    all &= lookUp(library, "PdhCalculateCounterFromRawValue", entries.calculate, output);
    all &= lookUp(library, "PdhCloseQuery", entries.closeQuery, output);
    all &= lookUp(library, "PdhCollectQueryData", entries.collect, output);
    all &= lookUp(library, "PdhGetCounterInfoA", entries.counterInfo, output);
    all &= lookUp(library, "PdhGetRawCounterValue", entries.rawValue, output);
    all &= lookUp(library, "PdhMakeCounterPathA", entries.makePath, output);
    all &= lookUp(library, "PdhOpenQueryA", entries.openQuery, output);
    all &= lookUp(library, "PdhRemoveCounter", entries.removeCounter, output);
    return all;
}

// Makes the four lists behave as if they were equally long: an index past the end reads as an
// empty text.
std::string element(const std::vector<std::string>& list, std::size_t i)
{
    return i < list.size() ? list[i] : std::string();
}

// One call's query, its counters and their samples.
class PerfQuery {
public:
    // The entry points and the sink are held by reference and the message table by pointer, so
    // they must outlive the query. `messages` may be null, for a library without a table of its
    // own.
    PerfQuery(const PdhEntries& pdh, const tw::winerror::MessageTable* messages, bool diagnostics, OutputSink& output)
        : m_pdh(pdh)
        , m_messages(messages)
        , m_diagnostics(diagnostics)
        , m_output(output)
    {
    }
    PerfQuery(const PerfQuery&) = delete;
    PerfQuery& operator=(const PerfQuery&) = delete;
    // A query still open here was left by a die in the write of a line:
    // its counters and the query are released without a word.
    ~PerfQuery()
    {
        // Close() clears this flag, so after a normal run the destructor has nothing left to
        // release.
        if (!m_opened)
            return;
        for (PdhCounterHandle counter : m_counters) {
            if (counter != nullptr)
                m_pdh.removeCounter(counter);
        }
        m_pdh.closeQuery(m_query);
    }

    // Drops the line when diagnostics are off, but the argument has been built by then: a library
    // call placed inside it, such as closeQuery in Close(), runs either way.
    void Say(const std::string& line) const
    {
        if (m_diagnostics)
            m_output.Write(line);
    }

    std::string StatusText(PdhStatus status, std::string_view context) const
    {
        if (status == kOk)
            return "OK";
        return FormatErrorTextFrom(status, m_messages, context).text;
    }

    bool Open()
    {
        // The flag is set before the line is written, so that if the write does not return
        // normally the destructor still closes the query.
        const PdhStatus status = m_pdh.openQuery(nullptr, 0, &m_query);
        m_opened = status == kOk;
        Say(format("# ::PdhOpenQuery(), handle = %08X status = %u, %s\n",
            static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(m_query)), status,
            StatusText(status, "PdhOpenQuery").c_str()));
        return m_opened;
    }

    // Makes a path for each list place and adds the counter it names. A place whose path cannot be
    // made is skipped without an entry in data.valid, so that list can be shorter than the others
    // and its indexes need not match theirs. A path that is made but not added gives "0".
    void AddCounters(const CounterList& list, PerfData& data)
    {
        const std::size_t n = list.objects.size();
        // Null handles and zero scales are the state of a counter that was not added; the later
        // steps rely on finding them at such places.
        m_counters.assign(n, nullptr);
        m_scales.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string object = element(list.objects, i);
            const std::string counter = element(list.counters, i);
            const std::string instance = element(list.instances, i);
            const std::string index = element(list.instanceIndexes, i);
            // The elements only point into the strings above, so they are good for this pass of
            // the loop alone. An empty text becomes a null pointer, which says that the part is
            // absent.
            CounterPathElements elements;
            elements.objectName = object.empty() ? nullptr : object.c_str();
            elements.counterName = counter.empty() ? nullptr : counter.c_str();
            elements.instanceName = instance.empty() ? nullptr : instance.c_str();
            // Held at the 32-bit limits: cut to its low bits, 4294967296
            // would name the first instance.
            elements.instanceIndex
                = index.empty() ? kNoInstanceIndex : static_cast<std::uint32_t>(text::DecimalNumber(index));
            Say("# ::PdhMakeCounterPath()\n");
            Say(format("#   Object ...........: %s\n", object.c_str()));
            Say(format("#   Counter ..........: %s\n", counter.c_str()));
            Say(format("#   Instance .........: %s\n", instance.c_str()));
            Say(format("#   Instance index ...: %s\n", index.c_str()));
            Say("# \n");
            char path[kPathBuffer] = {};
            // In and out: the room in `path` goes in, so it has to be set afresh for each counter.
            std::uint32_t size = kPathBuffer;
            PdhStatus status = m_pdh.makePath(&elements, path, &size, 0);
            Say(format("# ::PdhMakeCounterPath() status = %u, %s\n", status,
                StatusText(status, "PdhMakeCounterPath").c_str()));
            if (status != kOk)
                continue;
            Say("# ::PdhAddCounter()\n");
            Say(format("#   Path ...: %s\n", path));
            Say("# \n");
            // The library read a name with a NUL byte only up to the NUL: the
            // path names another counter, which is not added.
            status = ArePathTexts({ object, counter, instance }) ? m_pdh.addCounter(m_query, path, 0, &m_counters[i])
                                                                 : kInvalidArgument;
            // A null handle is the mark that Collect, Calculate and the destructor test for, so
            // whatever a failed call may have stored is wiped.
            if (status != kOk)
                m_counters[i] = nullptr;
            Say(format("# ::PdhAddCounter() status = %u, %s\n", status, StatusText(status, "PdhAddCounter").c_str()));
            data.valid.emplace_back(status == kOk ? "1" : "0");
            if (status == kOk) {
                ++m_added;
                readScale(i);
            }
        }
    }

    std::size_t Added() const { return m_added; }

    // Takes one sample of the whole query and then fetches the raw value of each added counter. It
    // returns false, with `samples` untouched, only when the collection itself fails; a failed
    // read of one counter is reported in the diagnostics and does not stop the rest.
    bool Collect(std::vector<RawCounter>& samples)
    {
        const PdhStatus status = m_pdh.collect(m_query);
        Say(format(
            "# ::PdhCollectQueryData() status = %u, %s\n", status, StatusText(status, "PdhCollectQueryData").c_str()));
        if (status != kOk)
            return false;
        // One sample for each list place, added or not, so that sample i belongs to counter i here
        // and in the file. A place without a counter keeps an empty sample.
        samples.assign(m_counters.size(), RawCounter {});
        for (std::size_t i = 0; i < m_counters.size(); ++i) {
            if (m_counters[i] == nullptr)
                continue;
            const PdhStatus read = m_pdh.rawValue(m_counters[i], nullptr, &samples[i]);
            const int at = static_cast<int>(i);
            Say(format("# ::PdhGetRawCounterValue(%d) status = %u, %s\n", at, read, StatusText(read, "").c_str()));
            Say(format("# ::PdhGetRawCounterValue(%d) CStatus ......: %u\n", at, samples[i].status));
            Say(format("# ::PdhGetRawCounterValue(%d) FirstValue ...: %lld\n", at,
                static_cast<long long>(samples[i].firstValue)));
            Say(format("# ::PdhGetRawCounterValue(%d) SecondValue ..: %lld\n", at,
                static_cast<long long>(samples[i].secondValue)));
            Say(format("# ::PdhGetRawCounterValue(%d) MultiCount ...: %u\n", at, samples[i].multiCount));
        }
        return true;
    }

    // Both sample lists must be at least as long as the counter list, as they are indexed by it.
    // One result, scale and scaled value is appended for each place, which keeps the three lists
    // level with the caller's objects.
    void Calculate(const std::vector<RawCounter>& newer, const std::vector<RawCounter>& older, PerfData& data) const
    {
        const std::size_t n = m_counters.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Zeros stand for a counter that was not added or could not be calculated. The scale
            // is copied only on success, so a failed calculation reports scale 0 even where the
            // counter's own scale is known.
            double value = 0;
            double scale = 0;
            const int at = static_cast<int>(i);
            // Counted from 0: the second of two counters is "Path 1 of 2".
            Say(format("# Path %d of %d\n", at, int(n)));
            if (m_counters[i] != nullptr) {
                FormattedValue formatted;
                const PdhStatus status
                    = m_pdh.calculate(m_counters[i], kFormatDouble, &newer[i], &older[i], &formatted);
                Say(format("# ::PdhCalculateCounterFromRawValue(%d) status = %u, %s\n", at, status,
                    StatusText(status, "PdhCalculateCounterFromRawValue").c_str()));
                sayRaw("pRawNew", newer[i]);
                sayRaw("pRawOld", older[i]);
                if (status == kOk) {
                    value = formatted.doubleValue;
                    scale = m_scales[i];
                    Say(format("# ::PdhCalculateCounterFromRawValue(%d) value = %f.\n", at, value));
                    Say(format("# ::PdhCalculateCounterFromRawValue(%d) scale = %f.\n", at, scale));
                }
            }
            data.results.push_back(value);
            data.scale.push_back(scale);
            data.scaled.push_back(value * scale);
        }
    }

    // Releases the counters and then the query, with a line for each step. A second call does
    // nothing.
    void Close()
    {
        if (!m_opened)
            return;
        Say("# Freeing storage\n");
        Say("# Freed storage\n");
        // Each one is forgotten as it goes, so a die in a line between
        // leaves the destructor only what is still open.
        for (PdhCounterHandle& counter : m_counters) {
            Say(format("# Removing counter %08X\n", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(counter))));
            // A place that was never added has no handle to remove; its line reports
            // kInvalidHandle without a call to the library.
            const PdhStatus status = counter != nullptr ? m_pdh.removeCounter(counter) : kInvalidHandle;
            counter = nullptr;
            Say(format("# ::PdhRemoveCounter() status = %u.\n", status));
        }
        Say(format("# Closing query %08X\n", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(m_query))));
        // Cleared before the query is closed: closeQuery runs while the line is being built, and a
        // write that does not return must not lead the destructor to close the query again.
        m_opened = false;
        Say(format("# ::PdhCloseQuery() status = %u.\n", m_pdh.closeQuery(m_query)));
    }

private:
    // Asks for the counter's information twice, first for its size and then for its content. If
    // either call fails the scale stays 0.
    void readScale(std::size_t i)
    {
        std::uint32_t size = 0;
        PdhStatus status = m_pdh.counterInfo(m_counters[i], 0, &size, nullptr);
        Say(format(
            "# ::PdhGetCounterInfo() status = %u, %s\n", status, StatusText(status, "PdhGetCounterInfo").c_str()));
        // kMoreData is the expected answer to a call without a buffer, so it is no failure here.
        if (status != kOk && status != kMoreData)
            return;
        // Allocated in units of max_align_t, so that the storage is aligned for a CounterInfo, and
        // rounded up: with 32-byte units, 100 bytes take (100 + 31) / 32 = 4 units. The larger of
        // the two sizes is used so that the fixed part fits even if the library reports less.
        std::vector<std::max_align_t> buffer(
            (std::max<std::size_t>(size, sizeof(CounterInfo)) + sizeof(std::max_align_t) - 1)
            / sizeof(std::max_align_t));
        auto* info = reinterpret_cast<CounterInfo*>(buffer.data());
        status = m_pdh.counterInfo(m_counters[i], 0, &size, info);
        const int at = static_cast<int>(i);
        Say(format("# ::PdhGetCounterInfo(%d) status ..........: %u, %s\n", at, status,
            StatusText(status, "PdhGetCounterInfo").c_str()));
        Say(format("# ::PdhGetCounterInfo(%d) Counter status ..: %u\n", at, status == kOk ? info->status : 0U));
        if (status != kOk)
            return;
        // The library gives the scale as a power of ten: -6 becomes 0.000001 and 0 becomes 1.
        m_scales[i] = std::pow(10.0, info->defaultScale);
        Say(format("# ::PdhGetCounterInfo(%d) scale ...........: %f\n", at, m_scales[i]));
    }

    void sayRaw(const char* name, const RawCounter& raw) const
    {
        Say(format("# %s CStatus ......: %u\n", name, raw.status));
        Say(format("# %s FirstValue ...: %lld\n", name, static_cast<long long>(raw.firstValue)));
        Say(format("# %s SecondValue ..: %lld\n", name, static_cast<long long>(raw.secondValue)));
        Say(format("# %s MultiCount ...: %u\n", name, raw.multiCount));
    }

    const PdhEntries& m_pdh;
    const tw::winerror::MessageTable* m_messages;
    bool m_diagnostics;
    OutputSink& m_output;
    PdhQueryHandle m_query = nullptr;
    // True exactly while m_query needs closing; both Close() and the destructor go by it.
    bool m_opened = false;
    std::vector<PdhCounterHandle> m_counters;
    // Factors, not exponents: readScale has already raised ten to the library's power.
    std::vector<double> m_scales;
    std::size_t m_added = 0;
};

// The old samples from the file, or the new ones when it holds fewer.
std::vector<RawCounter> oldSamples(
    const PerfQuery& query, int fd, const std::string& path, const std::vector<RawCounter>& newer)
{
    // Records are matched to counters by place alone, as the file holds no names. It is therefore
    // meant to be used with the same list from call to call.
    const std::size_t wanted = newer.size() * kRawSampleSize;
    std::string bytes(wanted, '\0');
    // A file that cannot be read holds no old samples.
    const ssize_t got = readFullAt(fd, bytes.data(), wanted, 0);
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    query.Say(format("# Read %d / %d bytes of old data from %s\n", int(bytes.size()), int(wanted), path.c_str()));
    // All or nothing: with 40 bytes in the file and two counters, 80 are wanted, so even the first
    // counter is calculated against its new sample.
    if (bytes.size() < wanted)
        return newer;
    std::vector<RawCounter> older;
    for (std::size_t i = 0; i < newer.size(); ++i)
        older.push_back(DecodeRawSample(std::string_view(bytes).substr(i * kRawSampleSize, kRawSampleSize)));
    return older;
}

// What the sample file holds from `offset` to its end.
std::string samplesPast(int fd, std::size_t offset)
{
    struct stat facts { };
    // A file that ends at or before the offset has nothing to keep; the test also stops the
    // subtraction below from wrapping round.
    if (::fstat(fd, &facts) != 0 || static_cast<std::size_t>(facts.st_size) <= offset)
        return {};
    std::string bytes(static_cast<std::size_t>(facts.st_size) - offset, '\0');
    const ssize_t got = readFullAt(fd, bytes.data(), bytes.size(), offset);
    // Cut to what was really read, so that no zero bytes are carried over as samples.
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
}

} // namespace

const loader::LibraryLoader& PerfLibraryLoader()
{
    // Built on the first call and shared by later ones, which puts it after the tables above
    // whatever the order of start-up between source files.
    static const loader::LibraryLoader loader(kBuiltins);
    return loader;
}

// A failure up to the opening of the query returns early or skips ahead with `collected` false and
// empty result lists. Once the samples are collected, trouble with the sample file no longer
// changes `collected`; it costs only the comparison with the last call.
PerfData GetPerfDataEx(
    const CounterList& list, bool diagnostics, const std::string& rawFile, const PerfSetup& setup, OutputSink& output)
{
    PerfData data;
    const auto say = [&](const std::string& line) {
        if (diagnostics)
            output.Write(line);
    };
    say(format("# O/S Version = Windows NT %u.%u build %u .\n", setup.version.major, setup.version.minor,
        setup.version.build));
    // 5.0 and earlier, by major and then minor version.
    const bool old = setup.version.major < 5 || (setup.version.major == 5 && setup.version.minor == 0);
    say(old ? "# Loading PDH library Quenra_PDH.dll.\n" : "# Loading PDH library PDH.dll.\n");
    say("# GetPerfData() Diagnostics enabled.\n");
    auto library = setup.loader->load(old ? "QUENRA_pdh.dll" : "pdh.dll", loader::LibraryLifetime::Call);
    if (!library) {
        output.Write("# Unable to load library QUENRA_pdh.dll\n");
        say("# Finished\n");
        return data;
    }
    PdhEntries pdh;
    // Checked before a query exists, so a library with a missing entry is not called at all.
    if (!lookUpAll(*library, pdh, output)) {
        say("# Freeing PDH library\n# Finished\n");
        return data;
    }
    // The built-in library's status texts; a library from disk has none here.
    const tw::winerror::MessageTable* messages = library->path().empty() ? &PdhMessages() : nullptr;
    // Declared after `library` and `pdh`, and so destroyed before them: its destructor may still
    // call into the library.
    PerfQuery query(pdh, messages, diagnostics, output);
    if (query.Open()) {
        query.AddCounters(list, data);
        std::vector<RawCounter> newer;
        // With no counter added nothing is collected and the sample file is neither created nor
        // changed.
        if (query.Added() != 0 && query.Collect(newer)) {
            data.collected = true;
            // A path with a NUL byte would open the file named by the part
            // before it: such a file cannot be opened. Nor can a link at its
            // name, which in a shared folder another user may have put there
            // to have a file made or read where it leads, nor a file of
            // another user's (its content would be read as samples and
            // carried into the file written) or one with a second name.
            const bool named = IsPathText(rawFile);
            // What a call killed while it replaced the samples left beside them.
            if (named)
                removeStaleTemporaries(rawFile);
            const UniqueFd file(named ? openOwnFile(rawFile.c_str(), O_RDWR | O_CREAT, 0600) : -1);
            // Taken at once, as the diagnostic lines and later calls may change errno.
            const int openError = named ? errno : EINVAL;
            say(format("# Opened temporay file %s channel %d\n", rawFile.c_str(), file.get()));
            // The fallback when there is no file: each counter is compared with itself, so a rate
            // sees no time pass, while a plain reading such as free memory still has its value.
            std::vector<RawCounter> older = newer;
            if (!file.isValid()) {
                say(format("# Error opening [%s]\n", rawFile.c_str()));
                if (diagnostics)
                    std::fprintf(stderr, "Open failed on temporary file: %s\n", std::strerror(openError));
            } else {
                older = oldSamples(query, file.get(), rawFile, newer);
            }
            query.Calculate(newer, older, data);
            if (file.isValid()) {
                // The new file is the new samples followed by the old file's tail. With one
                // counter and an 80-byte file, 40 new bytes are joined to the 40 from offset 40
                // on. The tail has to be read before the replacement.
                std::string bytes;
                for (const RawCounter& sample : newer)
                    bytes += EncodeRawSample(sample);
                // A new file renamed over the old one: a write that fails
                // leaves the old samples whole for the next call. The samples
                // of counters past this list stay for a longer one. Not
                // flushed: a sample lost to a power cut is taken again.
                const std::string kept = bytes + samplesPast(file.get(), bytes.size());
                const bool written = writeFileAtomically(rawFile, kept, 0600, Durability::Unflushed).isOk();
                // Counts the new samples only, without the tail that was carried over.
                say(format("# Wrote %d / %u bytes of old data to %s\n", written ? int(bytes.size()) : 0,
                    unsigned(bytes.size()), rawFile.c_str()));
            }
        }
        // Called here and not left to the destructor, which is silent: the lines on the counters
        // and the query belong before the closing lines.
        query.Close();
    }
    say("# Freeing PDH library\n# Finished\n");
    return data;
}

} // namespace tw::quenra::perfdata
