// Preparing one run for 200 agents: six sealed scripts of 2,000 lines, 20
// input fields, then per agent the client and server information, the UNIX
// interpreter line, the file names and the command file. The baseline
// builds the Windows and UNIX scripts of every agent by concatenating the
// same parts, quoted with the same calls; both are checked equal once.

#include "console/base/Clock.h"
#include "console/scripts/AuthSvrPerlPreamble.h"
#include "console/scripts/PrepareScriptFiles.h"
#include "console/scripts/ScriptContext.h"
#include "console/scripts/ScriptValue.h"
#include "testing/BenchRatios.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace tw;
using namespace tw::scripts;

// Each build works through agents 0 to 199 and returns the scripts of agent 199 only, which are
// the ones main compares.
constexpr int kAgents = 200;
constexpr int kLines = 2000;
// The field codes run from FA to FT for these 20 fields; more than 26 would take the last
// character past Z.
constexpr int kFields = 20;

// The time never moves, so the date and time in the client block is the same for both builds:
// concatenate writes it out as 5-MAR-2026 07:08:09.
class FixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9), QTimeZone::utc()); }
};

// Concatenate repeats these values as literals, such as "2.3 1234" for the build number and
// "user_ops" for the host facts' "ops". A value changed here has to change there too, or the
// comparison in main fails.
ScriptInputs inputs()
{
    ScriptInputs made;
    made.userName = [] { return QStringLiteral("Ops.Admin"); };
    made.authSvrAddress = [] { return QStringLiteral("auth.example.org"); };
    made.authSvrPort = [] { return QStringLiteral("6210"); };
    made.useAuthSvrProxy = [] { return true; };
    made.perlFlags = [] { return QString(); };
    made.buildNumber = 1234;
    made.hostFacts = [] {
        return ScriptHostFacts { QStringLiteral("10.1.2.3"), QStringLiteral("CONSOLE1"), QStringLiteral("ops") };
    };
    made.monotonicMs = [] { return std::uint64_t(0x12AB34); };
    return made;
}

QStringList script(const char* first)
{
    QStringList lines { QString::fromUtf8(first) };
    for (int i = 1; i < kLines; ++i)
        lines.append(QStringLiteral("    value%1 = \"text %1\" # line").arg(i));
    return lines;
}

// The three lists run in parallel: index i of each belongs to the same field.
struct Fields {
    QStringList codes;
    QStringList labels;
    QStringList values;
};

Fields fields()
{
    Fields made;
    for (int i = 0; i < kFields; ++i) {
        made.codes.append(QStringLiteral("F%1").arg(QChar(char16_t(u'A' + i))));
        made.labels.append(QStringLiteral("Field %1").arg(i));
        // A double quote, a dollar sign, a backtick and a backslash give both the Perl and the
        // shell quoting something to escape in each field.
        made.values.append(QStringLiteral("value \"%1\" with $ and ` and \\").arg(i));
    }
    return made;
}

// The definition's scripts, built once outside the timed loops.
struct Scripts {
    QStringList windows = script("print 1;");
    // The UNIX script opens with an interpreter line because both builds have to bring that line
    // to the top of the finished file.
    QStringList unixLines = script("#!/bin/sh");
    QStringList vms = script("$ exit");
    QStringList as400 = script("PGM");
    QStringList mvs = script("//");
    QStringList tandem = script("x");
};

const Scripts& scripts()
{
    // Built on the first call, which main's comparison makes before a benchmark starts, so no
    // timed iteration pays for it.
    static const Scripts built;
    return built;
}

struct Run {
    QStringList windows;
    QStringList unixLines;
};

// The prepared scripts of the last agent (the case).
Run prepare(CScriptContext& context, std::size_t& sink)
{
    // The fields are made anew inside the timed call, as they are in concatenate, so their cost
    // falls on both sides.
    const Fields f = fields();
    CPrepareScriptFiles files(context);
    const Scripts& s = scripts();
    files.Prepare(s.windows, s.unixLines, s.vms, s.as400, s.mvs, s.tandem, QStringLiteral("SEAL"),
        QStringLiteral("SEAL"), QStringLiteral("SEAL"), QStringLiteral("SEAL"), QStringLiteral("SEAL"),
        QStringLiteral("SEAL"));
    files.AddInputFields(f.codes, f.labels, f.values);
    Run last;
    for (unsigned agent = 0; agent < kAgents; ++agent) {
        // The expected scripts hold one client block and one server block, so these two calls have
        // to replace the blocks of the previous agent and not add to them.
        files.AddClientInfoBlock(agent);
        files.AddServerInfoBlock(QStringLiteral("agent%1").arg(agent));
        QString name;
        sink += files.GetScriptFile(name, agent).size() + files.GetUnixScriptFile(name, agent).size();
        sink += std::size_t(files.GetCommandFileLines(agent).size());
        // Reading the sizes makes the files object deliver every platform's script for each agent.
        // The VMS, AS400, MVS and Tandem ones have no counterpart in the baseline.
        sink += std::size_t(files.GetScriptWindows().size() + files.GetScriptVMS().size()
            + files.GetScriptAS400().size() + files.GetScriptMVS().size() + files.GetScriptTandem().size());
        sink += std::size_t(files.GetUnixScript(0).size());
    }
    last.unixLines = files.GetUnixScript(0);
    last.windows = files.GetScriptWindows();
    return last;
}

// Adds the surrounding quotes only; the text has to be escaped for its language before it gets
// here.
QString q(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The same scripts by concatenation (the baseline).
Run concatenate(CScriptContext& context, std::size_t& sink)
{
    const Fields f = fields();
    const QString seal = QStringLiteral("SEAL");
    const QStringList windowsBody = QStringList { QStringLiteral("# QUENRA-KOR-ProxySeal-v1-START-SEAL=") + seal }
        + scripts().windows + QStringList { QStringLiteral("# QUENRA-KOR-ProxySeal-v1-END-SEAL") };
    QStringList unixBody = scripts().unixLines;
    // The interpreter line is taken off the body and used twice: inside the seal right after the
    // start line, and again per agent as the very first line of the file.
    const QString shell = unixBody.takeFirst();
    unixBody = QStringList { QStringLiteral("# QUENRA-KOR-ProxySeal-v1-START-SEAL=") + seal, shell } + unixBody
        + QStringList { QStringLiteral("# QUENRA-KOR-ProxySeal-v1-END-SEAL") };

    QStringList windowsFields { QStringLiteral("#++"), QStringLiteral("#"), QStringLiteral("#   Windows"),
        QStringLiteral("#"), QStringLiteral("#   Input Fields"), QStringLiteral("#") };
    QStringList unixFields { QStringLiteral("#++"), QStringLiteral("#"), QStringLiteral("#   UNIX"),
        QStringLiteral("#"), QStringLiteral("#   Input Fields"), QStringLiteral("#") };
    // Two passes over the fields, because the block lists the comments of all fields before the
    // first assignment.
    for (int i = 0; i < kFields; ++i) {
        const QString comment = QStringLiteral("#   Field %1 ..: \"%2\"").arg(f.codes[i], f.labels[i]);
        windowsFields.append(comment);
        unixFields.append(comment);
    }
    windowsFields.append(QStringLiteral("#"));
    unixFields.append(QStringLiteral("#"));
    for (int i = 0; i < kFields; ++i) {
        CScriptValue value(f.values[i]);
        // Both texts go into one arg call, which fills the markers in a single pass, so a percent
        // sign in a value would not be taken for a marker.
        windowsFields.append(QStringLiteral("my $INPUT_%1 = %2;").arg(f.codes[i], q(value.GetPerlEscaped())));
        unixFields.append(QStringLiteral("INPUT_") + f.codes[i] + QLatin1Char('=') + q(value.GetShellQuoted()));
    }
    for (QStringList* block : { &windowsFields, &unixFields })
        *block << QStringLiteral("#") << QStringLiteral("#--") << QStringLiteral("#");
    QStringList preamble;
    // The preamble is the same for each agent, so it is built once before the loop; only the
    // Windows script includes it.
    AddAuthSvrPerlPreamble(context, preamble, true, false);

    // Names and values are paired by index: the nine names here must stay in the order of the nine
    // values in the loop below.
    const QStringList names { QStringLiteral("CLIENT_ADDRESS"), QStringLiteral("CLIENT_AUTH_SVR"),
        QStringLiteral("CLIENT_BUILD"), QStringLiteral("CLIENT_COMPUTER"), QStringLiteral("CLIENT_DATE_TIME"),
        QStringLiteral("CLIENT_MESSAGE_IDX"), QStringLiteral("CLIENT_SOCKET"), QStringLiteral("CLIENT_USERNAME"),
        QStringLiteral("CLIENT_USER_DIR") };
    Run last;
    for (unsigned agent = 0; agent < kAgents; ++agent) {
        const auto [seconds, milliseconds] = context.TakeMessageIndex();
        // The message index is written as eight and four hexadecimal digits, padded with zeros and
        // in upper case: 0x12AB and 0x34 would give 000012AB-0034.
        const QStringList values { QStringLiteral("10.1.2.3"), QStringLiteral("auth.example.org"),
            QStringLiteral("2.3 1234"), QStringLiteral("CONSOLE1"), QStringLiteral("5-MAR-2026 07:08:09"),
            QStringLiteral("%1-%2")
                .arg(seconds, 8, 16, QLatin1Char('0'))
                .arg(milliseconds, 4, 16, QLatin1Char('0'))
                .toUpper(),
            QString::number(agent), QStringLiteral("Ops.Admin"), QStringLiteral("user_ops") };
        QStringList windowsClient { QStringLiteral("#"), QStringLiteral("#   {{CLIENT_INFO_BLOCK"),
            QStringLiteral("#") };
        QStringList unixClient = windowsClient;
        for (qsizetype i = 0; i < names.size(); ++i) {
            // Perl names are padded to 18 characters, the length of CLIENT_MESSAGE_IDX, so the
            // equals signs line up. The shell allows no blank before the equals sign, so the UNIX
            // lines get no padding.
            CScriptValue value(values[i]);
            windowsClient.append(QStringLiteral("my $%1 = %2;")
                                     .arg(names[i].leftJustified(18, QLatin1Char(' ')), q(value.GetPerlEscaped())));
            unixClient.append(names[i] + QLatin1Char('=') + q(value.GetShellQuoted()));
        }
        for (QStringList* block : { &windowsClient, &unixClient })
            *block << QStringLiteral("#") << QStringLiteral("#   }}CLIENT_INFO_BLOCK") << QStringLiteral("#");
        CScriptValue server(QStringLiteral("agent%1").arg(agent));
        const QStringList head { QStringLiteral("#"), QStringLiteral("#   {{SERVER_INFO_BLOCK"), QStringLiteral("#") };
        const QStringList tail { QStringLiteral("#"), QStringLiteral("#   }}SERVER_INFO_BLOCK"), QStringLiteral("#") };
        // The order of the parts is what the comparison checks: server block, preamble, client
        // block, input fields, sealed body. The UNIX script starts with the interpreter line and
        // has no preamble.
        last.windows = head + QStringList { QStringLiteral("$SERVER_NAME = %1;").arg(q(server.GetPerlEscaped())) }
            + tail + preamble + windowsClient + windowsFields + windowsBody;
        last.unixLines = QStringList { shell } + head
            + QStringList { QStringLiteral("SERVER_NAME=") + q(server.GetShellQuoted()) } + tail + unixClient
            + unixFields + unixBody.mid(0);
        sink += std::size_t(last.windows.size() + last.unixLines.size());
    }
    return last;
}

// Each iteration starts with a fresh context, as a console run would.
template <Run (*build)(CScriptContext&, std::size_t&)> void runAgents(benchmark::State& state)
{
    const FixedClock clock;
    std::size_t sink = 0;
    for (auto _ : state) {
        // Making the context is part of the timed work of both builds, so it does not favour
        // either.
        CScriptContext context(inputs(), clock);
        benchmark::DoNotOptimize(build(context, sink));
    }
    benchmark::DoNotOptimize(sink);
}

void BM_PrepareForAgents(benchmark::State& state)
{
    runAgents<prepare>(state);
}

void BM_ConcatenateForAgents(benchmark::State& state)
{
    runAgents<concatenate>(state);
}

// The function names are also the keys of the ratio in main, so a renamed benchmark must be
// renamed there.
BENCHMARK(BM_PrepareForAgents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConcatenateForAgents)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const FixedClock clock;
    std::size_t sink = 0;
    // Each build gets a context of its own with equal inputs, since taking message indexes from a
    // shared one could give the second build other numbers.
    CScriptContext prepared(inputs(), clock);
    CScriptContext concatenated(inputs(), clock);
    const Run a = prepare(prepared, sink);
    const Run b = concatenate(concatenated, sink);
    // A ratio between builds that write different texts would mean nothing, so a difference ends
    // the program before anything is timed.
    if (a.windows != b.windows || a.unixLines != b.unixLines) {
        std::fprintf(stderr, "The prepared and the concatenated scripts differ.\n");
        return EXIT_FAILURE;
    }
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_PrepareForAgents", "BM_ConcatenateForAgents", 2.0,
            "upper bound: the baseline writes the Windows and UNIX scripts only" },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
