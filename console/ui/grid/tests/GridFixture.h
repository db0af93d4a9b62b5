/*
 * Supplies the services a CDerivedGridWnd needs and writes down what it sends. MakeGrid builds a
 * grid on those services; a message reaching either window goes through RecordingWindow::event,
 * which looks up its name and dispatches it to a handler that adds a line to received. Some
 * messages may wait in the event queue, so a test calls Settle before reading the list. Grids made
 * from one fixture share both windows, so lines from an earlier grid stay in the list.
 */
#pragma once
// A grid between a recording owner (its parent) and a recording notify
// window, with the console's receivers, serials and scripted message boxes.

#include "console/ui/grid/CDerivedGridWnd.h"
#include "console/ui/grid/CGridCellNotice.h"
#include "console/ui/grid/core/GridSerials.h"

#include "console/core/tests/RecordedBoxes.h"
#include "console/messages/MessageMap.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/settings/tests/LocalSettings.h"
#include "console/ui/CommandMap.h"
#include "console/ui/tests/DialogTestSupport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace tw::grid::test {

// Records every grid message it receives as "Name wParam lParam".
class RecordingWindow : public QWidget {
public:
    // The name table covers the messages that carry two plain numbers. GridButton and GridField
    // are not in it, because their handlers pass the name themselves.
    RecordingWindow()
    {
        using shell::RegisteredMessage;
        for (const RegisteredMessage message : { RegisteredMessage::PushButton, RegisteredMessage::MoveCell,
                 RegisteredMessage::GridEndEditing, RegisteredMessage::GridEndTracking, RegisteredMessage::RunScript,
                 RegisteredMessage::DoubleClick, RegisteredMessage::DspSelection, RegisteredMessage::GridOutside }) {
            m_names.insert(int(shell::MessageRegistry::type(message)), shell::MessageRegistry::fullName(message));
        }
        m_messages.On(RegisteredMessage::PushButton, &RecordingWindow::OnPlain);
        m_messages.On(RegisteredMessage::MoveCell, &RecordingWindow::OnPlain);
        m_messages.On(RegisteredMessage::GridEndEditing, &RecordingWindow::OnPlain);
        m_messages.On(RegisteredMessage::GridEndTracking, &RecordingWindow::OnPlain);
        m_messages.On(RegisteredMessage::RunScript, &RecordingWindow::OnPlain);
        m_messages.On(RegisteredMessage::DoubleClick, &RecordingWindow::OnPlain);
        m_messages.On(RegisteredMessage::DspSelection, &RecordingWindow::OnPlain);
        m_messages.On(RegisteredMessage::GridOutside, &RecordingWindow::OnPlain);
        m_messages.On<GridCellNoticeRecord>(RegisteredMessage::GridButton, &RecordingWindow::OnGridButton);
        m_messages.On<GridCellNoticeRecord>(RegisteredMessage::GridField, &RecordingWindow::OnGridField);
        // The command has no parameters and is recorded as the bare text 173.
        m_commands.OnCommand(CDerivedGridWnd::kEnterCommand, this, [this] { received << QStringLiteral("173"); });
    }

    bool event(QEvent* e) override
    {
        // Handlers are not told the message type, so the name is stored before dispatching. An
        // event without an entry gives an empty name.
        m_current = m_names.value(int(e->type()));
        // Events that no handler takes go on to QWidget, so showing and painting still work.
        return m_messages.Dispatch(e) || QWidget::event(e);
    }

    ui::CommandMap& Commands() { return m_commands; }
    // The names received, without the parts nobody asserts on.
    QStringList Names(const QString& prefix = QString()) const
    {
        // An empty prefix matches every line. The prefix is compared with the whole line, but only
        // the word before the first blank is returned, so "MoveCell 1 2" gives MoveCell.
        QStringList names;
        for (const QString& line : received)
            if (line.startsWith(prefix))
                names << line.section(QLatin1Char(' '), 0, 0);
        return names;
    }

    QStringList received;

private:
    void OnPlain(qint64 wParam, qint64 lParam)
    {
        // The part after the first "::" of the full name is kept, so a test can compare with the
        // short name.
        received << QStringLiteral("%1 %2 %3").arg(m_current.section(QStringLiteral("::"), 1)).arg(wParam).arg(lParam);
    }
    // The handler owns the record and frees it on return, once its contents have been written
    // down.
    void OnGridButton(std::unique_ptr<GridCellNoticeRecord> record) { Notice(QStringLiteral("GridButton"), *record); }
    void OnGridField(std::unique_ptr<GridCellNoticeRecord> record) { Notice(QStringLiteral("GridField"), *record); }
    void Notice(const QString& name, const GridCellNoticeRecord& record)
    {
        const CGridCellNotice& n = record.notice;
        // The order is name, value, row, column, grid id and text. The brackets make an empty text
        // visible, and as the text is filled in last, a %1 inside it is not taken for a
        // placeholder.
        received << QStringLiteral("%1 %2 %3 %4 %5 [%6]")
                        .arg(name)
                        .arg(n.value)
                        .arg(n.row)
                        .arg(n.column)
                        .arg(n.gridId)
                        .arg(n.text);
    }

    shell::MessageMap m_messages { this };
    ui::CommandMap m_commands { this };
    QHash<int, QString> m_names;
    QString m_current;
};

// Members are built in the order declared, and services refers to the four above it, so it must
// stay below them. The two windows come last and are destroyed first, while the services still
// exist.
struct GridFixture {
    shell::ReceiverRegistry receivers;
    GridSerials serials;
    tw::test::RecordedBoxes boxes;
    settings::test::LocalSettings local;
    GridServices services { receivers, serials, boxes, &local.store };
    RecordingWindow owner;
    RecordingWindow notify;

    // A grid of rows x columns in the owner, shown, with the notify window set.
    std::unique_ptr<CDerivedGridWnd> MakeGrid(int rows, int columns)
    {
        // The grid has both a parent and a unique_ptr. The pointer must let go first: a deleted
        // child leaves its parent, whereas a deleted owner would take the grid with it.
        auto grid = std::make_unique<CDerivedGridWnd>(services, &owner);
        grid->SetRowCount(rows);
        grid->SetColCount(columns);
        grid->SetNotifyWindow(&notify, &notify.Commands());
        // This id comes back as the fifth part of each recorded GridButton or GridField line.
        grid->SetGridId(7);
        owner.resize(600, 400);
        grid->setGeometry(0, 0, 600, 400);
        owner.show();
        return grid;
    }
};

using ui::test::OnNextModal;

inline void Settle()
{
    // Handling one event may post another, so several rounds are run. The number is fixed, so the
    // call returns even if events keep coming.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace tw::grid::test
