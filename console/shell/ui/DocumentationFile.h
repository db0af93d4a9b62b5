#pragma once
// Opening a documentation file of the console (release notes, guides, the
// licence agreement): a readable file goes to the desktop's opener
// (ShellOpenFile); a missing one is reported under "File Not Found" with the
// offer to look for it, and a file the user then chooses is tried the same
// way, until one opens, the user answers No or cancels the choice.
// UI thread only.

#include <QString>

#include <functional>

class QWidget;

namespace tw {
class MessageBoxPresenter;
}

namespace tw::shell {

// Asks for a file to open, starting from `start`; empty when cancelled.
using ChooseDocumentationFile = std::function<QString(QWidget* parent, const QString& start)>;

// The console's file question (CRegFileDialog, all files, nothing remembered).
QString ChooseFileToOpen(QWidget* parent, const QString& start);

// The question for a missing file.
QString MissingDocumentationText(const QString& path);

// True when a file was handed to the opener.
bool OpenDocumentationFile(
    QWidget* owner, QString path, MessageBoxPresenter& boxes, const ChooseDocumentationFile& choose);

} // namespace tw::shell
