#pragma once
// Runs a Perl script through the system's perl and gives back what it
// printed (standard output and error), or a text naming the failure.

#include "testing/ChildProcess.h"
#include "testing/TempFolder.h"

#include <QStringList>

namespace tw::access::test {

struct PerlResult {
    int exitCode = -1;
    QString output;
};

inline PerlResult RunPerl(const QStringList& script)
{
    testsupport::TempFolder folder("tw-perl");
    folder.write("script.pl", (script.join(QLatin1Char('\n')) + QLatin1Char('\n')).toStdString());
    testsupport::ChildSpec spec;
    spec.arguments = { "/usr/bin/perl", "-w", folder.file("script.pl") };
    spec.outputFile = folder.file("output.txt");
    PerlResult result;
    result.exitCode = testsupport::runToEnd(spec);
    result.output = QString::fromStdString(folder.read("output.txt"));
    return result;
}

} // namespace tw::access::test
