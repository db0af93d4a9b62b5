#pragma once
// A page context for tests: fixed branding texts and user, a fixed clock,
// and the program folders ("Style Sheets/", "Various/") and the private
// temporary folder inside one temporary folder.

#include "console/html/HtmlPageContext.h"

#include "console/definitions/tests/FixedClock.h"

#include "testing/RecordingProgram.h"
#include "testing/TempFolder.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tw::html::test {

class HtmlTestFolder {
public:
    HtmlTestFolder()
    {
        folder.makeFolder("Style Sheets");
        folder.makeFolder("Various");
        folder.makeFolder("tmp");
        context.product = QStringLiteral("Tarnwell");
        context.reseller = QStringLiteral("QUENRA");
        context.email = QStringLiteral("support@tarnwell.example");
        context.url = QStringLiteral("https://www.tarnwell.example");
        context.author = QStringLiteral("alice");
        context.copyright = QStringLiteral("Copyright (C) QUENRA");
        context.styleSheetsFolder = path("Style Sheets/");
        context.variousFolder = path("Various/");
        context.tempFolder = path("tmp");
        context.clock = &clock;
    }

    QString path(const std::string& name) const { return QString::fromStdString(folder.file(name)); }
    void write(const std::string& name, const QStringList& lines) const
    {
        folder.write(name, lines.join(QStringLiteral("\r\n")).toStdString());
    }
    // The file's lines (CR LF between them); empty when it cannot be read.
    QStringList lines(const std::string& name) const
    {
        const std::string text = folder.read(name);
        return text.empty() ? QStringList() : QString::fromStdString(text).split(QStringLiteral("\r\n"));
    }

    testsupport::TempFolder folder { "tw-html" };
    definitions::test::FixedClock clock { QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)) };
    HtmlPageContext context;
};

// The arguments of the recording program's run, once it has run (the event
// loop runs meanwhile, bounded, never timed).
inline QStringList recordedArguments(const testsupport::RecordingProgram& program)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return program.recorded(); }, 10000));
    QStringList arguments;
    for (const std::string& argument : program.arguments())
        arguments << QString::fromStdString(argument);
    return arguments;
}

} // namespace tw::html::test
