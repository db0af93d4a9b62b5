#include "console/tools/ui/DropLinesTarget.h"

#include "console/core/TextFile.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/tools/DroppedLines.h"

#include "common/text/SplitText.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tw::tools {

namespace drop_lines_target {

// The action the keys ask for: copy when they are exactly Ctrl, move
// otherwise; the mouse buttons count too, so a drag with the left button
// and Ctrl held is a move. A source that does not offer it (the Agents
// dialog's own list offers copying only) gets the action it proposed, and
// the drop's effect is the action it is made with: a move only where the
// source gives its data up.
std::uint32_t setEffect(QDropEvent& event)
{
    const Qt::DropAction asked
        = event.modifiers() == Qt::ControlModifier && event.buttons() == Qt::NoButton ? Qt::CopyAction : Qt::MoveAction;
    event.setDropAction((event.possibleActions() & asked) != 0 ? asked : event.proposedAction());
    return event.dropAction() == Qt::MoveAction ? CDroppedLines::kMove : CDroppedLines::kCopy;
}

} // namespace drop_lines_target

void CDropLinesTarget::Register(QWidget* window)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool CDropLinesTarget::ReadLines(const QMimeData& data, QStringList& lines)
{
    lines.clear();
    // File managers put the files' addresses beside them as text too; a drop
    // of files is taken as files only.
    const QList<QUrl> urls = data.urls();
    if (!urls.isEmpty()) {
        if (urls.size() != 1 || !urls.front().isLocalFile())
            return false;
        // Only a plain file has lines: a named pipe would wait for a writer
        // and a device may never end.
        if (!QFileInfo(urls.front().toLocalFile()).isFile())
            return false;
        CTextFile file(urls.front().toLocalFile());
        return file.ReadWithoutMark(lines, false);
    }
    const QString text = data.text();
    if (text.isEmpty())
        return false;
    lines = TextLines(text);
    return true;
}

QStringList CDropLinesTarget::TextLines(const QString& text)
{
    QStringList lines;
    for (const std::string& line : text::Split(text.toStdString(), "\r\n"))
        lines.append(QString::fromStdString(line));
    return lines;
}

bool CDropLinesTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        drop_lines_target::setEffect(*drag);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::uint32_t effect = drop_lines_target::setEffect(*drop);
        QStringList lines;
        const bool read = drop->mimeData() && ReadLines(*drop->mimeData(), lines);
        QCoreApplication::postEvent(watched,
            new shell::RegisteredMessageEvent(shell::MessageRegistry::type(shell::RegisteredMessage::DropLines), 0, 0,
                std::make_unique<CDroppedLines>(effect, std::move(lines))));
        if (read)
            drop->accept();
        else
            drop->ignore();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace tw::tools
