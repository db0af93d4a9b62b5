#pragma once
// An outside text editor for the tests of the edits' double-click: a shell
// script, made the user's editor (VISUAL) while the object lives, that
// appends the line "added by the editor" to the file it is given.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace tw::definitions::test {

class AppendingEditor {
public:
    AppendingEditor()
        : m_visual(qgetenv("VISUAL"))
    {
        const QString path = m_folder.filePath(QStringLiteral("editor"));
        QFile script(path);
        if (script.open(QIODevice::WriteOnly))
            script.write("#!/bin/sh\nprintf '\\r\\nadded by the editor' >> \"$1\"\n");
        script.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("VISUAL", QFile::encodeName(path));
    }
    ~AppendingEditor()
    {
        if (m_visual.isNull())
            qunsetenv("VISUAL");
        else
            qputenv("VISUAL", m_visual);
    }
    AppendingEditor(const AppendingEditor&) = delete;
    AppendingEditor& operator=(const AppendingEditor&) = delete;

private:
    QTemporaryDir m_folder;
    QByteArray m_visual;
};

} // namespace tw::definitions::test
