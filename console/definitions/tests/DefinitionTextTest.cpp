/*
 * Checks how lines are joined, stamped and wrapped as HTML, and how the program that edits a file
 * outside the console is picked. The text tests pass fixed input and compare whole results. The
 * editor tests run in a fixture that clears the editor variables and points the registry at a
 * temporary folder before each test body, then puts the old environment back, so a developer's own
 * settings cannot change the outcome.
 */
#include "console/definitions/DefinitionText.h"

#include "console/definitions/OutsideEditor.h"

#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tw::definitions {
namespace definition_text_test {

const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 3, 9));

TEST(DefinitionTextTest, LinesJoinWithCrLfBetweenThem)
{
    EXPECT_EQ(JoinLines({}), QString());
    EXPECT_EQ(JoinLines({ QString() }), QString());
    EXPECT_EQ(JoinLines({ QStringLiteral("a"), QStringLiteral("b") }), QStringLiteral("a\r\nb"));
}

TEST(DefinitionTextTest, StampsFollowAnEmptyLine)
{
    const QString created = FormatCreatedStamp(kWhen, QStringLiteral("ann"));
    EXPECT_EQ(created, QStringLiteral("Created 2024-03-05 14:03:09 by ann"));
    EXPECT_EQ(FormatModifiedStamp(kWhen, QStringLiteral("bob")), QStringLiteral("Modified 2024-03-05 14:03:09 by bob"));
    // No lines and one empty line both count as empty text, so the stamp becomes the first line.
    // After "old" it lands on the third line, with an empty one between.
    EXPECT_EQ(AppendStamp({}, created), QStringList { created });
    EXPECT_EQ(AppendStamp({ QString() }, created), QStringList { created });
    EXPECT_EQ(
        AppendStamp({ QStringLiteral("old") }, created), (QStringList { QStringLiteral("old"), QString(), created }));
}

TEST(DefinitionTextTest, HtmlIsRecognisedInAnyCase)
{
    EXPECT_TRUE(CountsAsHtml(QString()));
    // Blank text counts as HTML too, so a new definition is not taken for plain text.
    EXPECT_TRUE(CountsAsHtml(QStringLiteral("  \r\n")));
    EXPECT_TRUE(CountsAsHtml(QStringLiteral("<BODY>text</BODY>")));
    EXPECT_TRUE(CountsAsHtml(QStringLiteral("x <Html> y")));
    EXPECT_FALSE(CountsAsHtml(QStringLiteral("plain text")));
    EXPECT_EQ(HtmlSkeleton().size(), 3);
    EXPECT_EQ(WrapInHtml({ QStringLiteral("t") }),
        (QStringList { QStringLiteral("<body>"), QStringLiteral("<p>"), QStringLiteral("t"), QStringLiteral("</p>"),
            QStringLiteral("</body>") }));
}

class OutsideEditorTest : public ::testing::Test {
protected:
    OutsideEditorTest()
    {
        m_visual = qgetenv("VISUAL");
        m_editor = qgetenv("EDITOR");
        m_registry = qgetenv("TARNWELL_REGISTRY_USER");
        // This has to be in place before a test body touches the registry, or the test would work
        // on the user's own one.
        qputenv("TARNWELL_REGISTRY_USER", QFile::encodeName(m_folder.filePath(QStringLiteral("registry"))));
        qunsetenv("VISUAL");
        qunsetenv("EDITOR");
    }
    ~OutsideEditorTest() override
    {
        restore("VISUAL", m_visual);
        restore("EDITOR", m_editor);
        restore("TARNWELL_REGISTRY_USER", m_registry);
    }
    static void restore(const char* name, const QByteArray& value)
    {
        // A null value means the variable was not set, so it is removed again instead of being
        // left defined with empty text.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QString Executable(const QString& name)
    {
        const QString path = m_folder.filePath(name);
        // The owner's execute permission makes the file pass for a program when an editor is
        // looked up.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // Members are destroyed after the destructor's body, so the registry variable has been
    // restored by the time this folder is deleted.
    QTemporaryDir m_folder;
    QByteArray m_visual;
    QByteArray m_editor;
    QByteArray m_registry;
};

TEST_F(OutsideEditorTest, TheTextEditorComesFromVisualThenEditorThenTheDesktop)
{
    // The space and the semicolon show that the path stays one argument and is not split or quoted
    // as shell text.
    const QString file = QStringLiteral("/tmp/a file; rm -rf x.txt");
    EditorCommand command = TextEditorCommand(file);
    EXPECT_EQ(command.program, QStringLiteral("xdg-open"));
    EXPECT_EQ(command.arguments, QStringList { file });

    // The variable may hold arguments: "sh -c" becomes the full path of sh, then "-c", with the
    // file last.
    qputenv("EDITOR", "sh -c");
    command = TextEditorCommand(file);
    EXPECT_TRUE(command.program.endsWith(QStringLiteral("/sh")));
    EXPECT_EQ(command.arguments, (QStringList { QStringLiteral("-c"), file }));

    const QString script = Executable(QStringLiteral("my editor"));
    // The quotes keep the space inside the program's path. EDITOR is still set here, so this also
    // proves that VISUAL wins.
    qputenv("VISUAL", (QLatin1Char('"') + script + QStringLiteral("\" --wait")).toUtf8());
    command = TextEditorCommand(file);
    EXPECT_EQ(command.program, script);
    EXPECT_EQ(command.arguments, (QStringList { QStringLiteral("--wait"), file }));

    // A VISUAL that names no program is passed over, and the EDITOR value set above answers
    // instead.
    qputenv("VISUAL", "no-such-editor-anywhere");
    EXPECT_TRUE(TextEditorCommand(file).program.endsWith(QStringLiteral("/sh")));
}

TEST_F(OutsideEditorTest, TheRegisteredHtmlEditorIsTheCommandsFirstWord)
{
    EXPECT_TRUE(RegisteredHtmlEditor().isEmpty());
    const registry::Registry user = registry::Registry::currentUser();
    const char* key = "SOFTWARE\\Microsoft\\Internet Explorer\\Default HTML Editor\\shell\\edit\\command";
    ASSERT_TRUE(user.createKey(key).isOk());
    const QString editor = Executable(QStringLiteral("htmledit"));
    // Only the program's path is returned; the "%1" placeholder and the "-x" option after it are
    // dropped.
    ASSERT_TRUE(user.setString(key, "", (editor + QStringLiteral(" \"%1\" -x")).toStdString()).isOk());
    EXPECT_EQ(RegisteredHtmlEditor(), editor);
    ASSERT_TRUE(user.setString(key, "", editor.toStdString()).isOk());
    EXPECT_EQ(RegisteredHtmlEditor(), editor);
    // This program was not created in the folder, so the registered command counts as no editor.
    ASSERT_TRUE(
        user.setString(key, "", (m_folder.filePath(QStringLiteral("missing")) + QStringLiteral(" %1")).toStdString())
            .isOk());
    EXPECT_TRUE(RegisteredHtmlEditor().isEmpty());
}

} // namespace definition_text_test
} // namespace tw::definitions
