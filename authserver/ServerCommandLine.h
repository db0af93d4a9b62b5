#pragma once
// The server's command-line options. An option begins with '-' or '/'; its
// letters are compared without regard to case.
//
//   -A, -N          append to one log file / a new log file for each run
//   -C0, -C1        console echo off / on
//   -L0, -L1        log file off / on
//   -Dn             trace level n (the first digit counts)
//   -K... <value>   key maintenance with a value (-Kn)
//   -R...           key maintenance without a value (-Rn, -RA)
//   -SC, -SD, -SI, -SK, -SL, -SS, -SW <value>; -SR...   Enhanced Security maintenance
//   -install [mode [account [password]]], -remove, -debug   for the service framework
//
// Anything else, a missing value, or a word that is not an option is a usage
// error; a word that is not an option also ends the parsing. When several
// maintenance options are given, the last one is the request.

#include <optional>
#include <string>
#include <vector>

namespace tw::authserver {

struct ServerOptions {
    bool append = true;
    bool console = true;
    bool logFile = true;
    // The log's trace level from -Dn; unset when not given.
    std::optional<int> traceLevel;
    // The maintenance request: the whole option text and its value (or empty).
    bool maintenance = false;
    std::string maintenanceOption;
    std::string maintenanceValue;
    bool usageError = false;
};

// Parses the arguments after the program name into `options`, which holds the
// configured append, console and log-file values on entry.
void ParseServerCommandLine(const std::vector<std::string>& arguments, ServerOptions& options);

// The usage text, one line per entry.
const std::vector<std::string>& ServerUsageLines();

} // namespace tw::authserver
