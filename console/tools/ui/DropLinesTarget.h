#pragma once
// CDropLinesTarget: lets a window take dropped text, or one dropped text
// file, as lines. Installed as an event filter on the window (Register),
// which it switches to accept drops. A drag offers copy when the keyboard
// modifiers and mouse buttons are exactly Ctrl, move otherwise, where the
// source offers that action; else the source's proposed action, and the
// drop's effect follows it, so a copy-only source's drop is a copy.
//
// Every drop posts "RegisteredMessage::DropLines" to the window with a
// CDroppedLines record (the event owns it): text split at "\r\n", a lone
// "\n" and a lone "\r" (no empty line after a last line end), or, when
// files were dropped, the lines of exactly one local
// plain file read through CTextFile (no boxes); two or more files, a folder,
// device or pipe, other data or an unreadable file give no or partial
// lines, posted all the same. UI thread only.

#include <QObject>

class QMimeData;
class QWidget;

namespace tw::tools {

class CDropLinesTarget final : public QObject {
public:
    explicit CDropLinesTarget(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // Accepts drops on `window` from now on; the window must outlive the
    // target or remove it.
    void Register(QWidget* window);

    // The lines of the data; true when any were read.
    static bool ReadLines(const QMimeData& data, QStringList& lines);
    // A text split at "\r\n", a lone "\n" and a lone "\r", as dropped text
    // is; a window that pastes text takes its lines the same way.
    static QStringList TextLines(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tw::tools
