#pragma once
// What cron runs of a crontab line's command field, as Debian's cron daemon
// reads it (do_command): a backslash before "%" or before another backslash
// is dropped, any other backslash stays; the first "%" left ends the
// command, and the rest becomes the command's standard input.

#include <string>

namespace cron_command {

struct CronCommand {
    std::string command;
    std::string input;
};

inline CronCommand asCronRunsIt(const std::string& field)
{
    CronCommand run;
    bool escaped = false;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (escaped) {
            if (c == '%' || c == '\\')
                run.command.back() = c;
            else
                run.command += c;
            escaped = false;
            continue;
        }
        if (c == '%') {
            run.input = field.substr(i + 1);
            return run;
        }
        escaped = c == '\\';
        run.command += c;
    }
    return run;
}

} // namespace cron_command
