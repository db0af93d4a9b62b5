#pragma once
// Which outside program edits a definition text, and with which arguments.
// Programs are always started from an argument list, never through a
// shell, with the file's path as one argument of its own.

#include <QString>
#include <QStringList>

namespace tw::definitions {

struct EditorCommand {
    QString program;
    QStringList arguments;
};

// The program of a command line, split into words as TextEditorCommand
// splits a variable, with the words after it as arguments; an empty program
// when the first word names no program on PATH and no executable path.
EditorCommand EditorCommandOf(const QString& commandLine);

// The user's text editor for the file: $VISUAL, else $EDITOR, each split
// into words as a command line is (quotes group words; nothing is
// expanded) and used when its first word names a program on PATH or an
// executable path; else the desktop's "xdg-open". The file's path is the
// last argument.
EditorCommand TextEditorCommand(const QString& filePath);

// The HTML editor registered for the user: the default value of
// "SOFTWARE\Microsoft\Internet Explorer\Default HTML Editor\shell\edit\command"
// in the user's registry, read as a command line (its program, then its
// arguments; quotes group words, so a program path may hold blanks). Empty
// when nothing is registered or the program is not an executable file.
QString RegisteredHtmlEditor();

// The user's HTML editor: the registered command with its arguments; else,
// when the desktop names a handler for text/html ("xdg-mime query default
// text/html"), "xdg-open", which opens the file in it; else none (an empty
// program). The file's path is not among the arguments. The desktop is asked
// while the event loop runs without user input, for at most 5 seconds: a
// query still running then is ended with its process group and counts as
// no handler. UI thread.
EditorCommand HtmlEditorCommand();

} // namespace tw::definitions
