#pragma once
// The main frame's two per-user layout files in the work folder:
// "MainFrameDefaultState_<code>_002.xml", written right after the frame is
// created, and "MainFrameLayoutState_<code>_002.xml", written at close and
// read once per start-up. <code> is the user code of the logged-on user's
// name, so that names differing only in case share their files.
//
// A file is XML: the root "Settings" holds one section "NormalLayout" with
// four sections in this order, each holding the toolkit's own state of its
// part as Base64 text:
//
//   CommandBars   the window state of the bars and panes (QMainWindow::saveState)
//   Shortcuts     the keyboard shortcuts, one "key=command" line each, the
//                 key in portable text ("Ctrl+Alt+R"), the command in decimal
//   Options       the command-bar options, one "name=value" line each
//   DockingPane   the panes, one "id=open" line each (1 open, 0 closed)
//
// Pure; files are replaced whole (written to a temporary name and renamed).

#include "base/Result.h"
#include "console/frame/CCommandTexts.h"

#include <QByteArray>
#include <QSet>
#include <QString>

namespace tw::shell {

struct MainFrameLayoutSections {
    QByteArray commandBars;
    QByteArray shortcuts;
    QByteArray options;
    QByteArray dockingPane;

    bool operator==(const MainFrameLayoutSections&) const = default;
};

struct MainFrameLayoutFiles {
    QString defaultFile;
    QString layoutFile;
};

inline constexpr const char* kLayoutVersion = "002";

// The user code of a logon name: the name upper-cased character by
// character (one character to one: "ß" stays "ß"), each UTF-16 unit as
// hexadecimal digits without leading zeros, joined by "-" ("ab" gives
// "41-42", U+1000 gives "1000").
QString LayoutUserCode(const QString& userName);

// Both file names of that user in the work folder.
MainFrameLayoutFiles LayoutFileNames(const QString& workFolder, const QString& userName);

// The Shortcuts section of an accelerator table, in its order.
QByteArray ShortcutsSection(const CCommandTexts::AcceleratorTable& table);
// The accelerator table of a Shortcuts section. A line that is not
// "key=command" with one key, a command that is not among `commands`, and a
// key that an earlier line has already given are dropped.
CCommandTexts::AcceleratorTable ShortcutsOfSection(const QByteArray& section, const QSet<int>& commands);

Status WriteLayoutFile(const QString& path, const MainFrameLayoutSections& sections);
// An error for a missing file or one that is not a layout file of this
// structure. First removes the old temporaries of a save that was killed
// before it renamed its file over this one (removeStaleTemporaries).
Result<MainFrameLayoutSections> ReadLayoutFile(const QString& path);

} // namespace tw::shell
