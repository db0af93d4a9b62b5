/*
 * Gives made-up Qt drops to a CDropLinesTarget and checks the message that reaches its window. The
 * fixture registers the target on a Receiver; Drop builds the event, hands it to the target's
 * event filter and then flushes the window's posted events. Receiver copies the effect and lines
 * out of the message into m_drops, which the tests read afterwards. A refused drop still sends a
 * message, with no lines, so the tests look at both the accepted state and the record.
 */
#include "console/tools/ui/DropLinesTarget.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/tools/DroppedLines.h"

#include "testing/TempFolder.h"
#include "testing/WriterlessFifo.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace tw::tools {
namespace drop_lines_target_test {

// Holds its own copies of the record's values, so they can be read after the message event is
// gone.
struct Received {
    std::uint32_t effect;
    QStringList lines;
    std::uint32_t GetDropEffect() const { return effect; }
    const QStringList& GetLines() const { return lines; }
};

// Keeps what the drop messages it receives carry.
class Receiver final : public QWidget {
public:
    bool event(QEvent* e) override
    {
        // The static_cast below is valid only because this comparison has settled which event
        // class arrived; other events go on to QWidget.
        if (e->type() == shell::MessageRegistry::type(shell::RegisteredMessage::DropLines)) {
            auto* message = static_cast<shell::RegisteredMessageEvent*>(e);
            const CDroppedLines* record = message->recordAs<CDroppedLines>();
            m_drops.push_back({ record->GetDropEffect(), record->GetLines() });
            return true;
        }
        return QWidget::event(e);
    }
    std::vector<Received> m_drops;
};

class DropLinesTargetTest : public ::testing::Test {
protected:
    void SetUp() override { m_target.Register(&m_window); }
    bool Drop(const QMimeData& data, Qt::MouseButtons buttons = Qt::NoButton,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Both actions are offered, so the choice between copy and move depends on the buttons and
        // modifiers passed in.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, buttons, modifiers);
        Deliver(drop);
        // No event loop runs in these tests, so anything posted to the window is delivered here,
        // before the caller looks at m_drops.
        QCoreApplication::sendPostedEvents(&m_window);
        return drop.isAccepted();
    }

    // Qt hands drag events only to the widget of a drag in progress, so the
    // test gives them to the filter as Qt would.
    void Deliver(QEvent& event) { static_cast<QObject&>(m_target).eventFilter(&m_window, &event); }

    // Declared before the target, so it is destroyed after it and the target does not outlive its
    // window.
    Receiver m_window;
    CDropLinesTarget m_target;
};

TEST_F(DropLinesTargetTest, TextIsSplitAtLineEnds)
{
    // CR, LF and CRLF each end one line, but LF followed by CR counts as two ends. In the last row
    // "one\r\rtwo\n\rthree" therefore gives five lines, with an empty one between the two CRs and
    // another between the LF and the CR.
    const std::pair<const char*, QStringList> rows[] = {
        // As a dropped file's lines: no empty line after the last line end.
        { "alpha\r\nbeta\r\n", { QStringLiteral("alpha"), QStringLiteral("beta") } },
        { "one\ntwo\r\nthree", { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") } },
        // Text from an old Mac program ends its lines with a lone CR.
        { "SRV1\rSRV2\r", { QStringLiteral("SRV1"), QStringLiteral("SRV2") } },
        { "one\r\rtwo\n\rthree",
            { QStringLiteral("one"), QString(), QStringLiteral("two"), QString(), QStringLiteral("three") } },
    };
    for (const auto& [text, lines] : rows) {
        QMimeData data;
        data.setText(QString::fromLatin1(text));
        EXPECT_TRUE(Drop(data)) << text;
        // Stops the test before back() is called on an empty vector. Drops pile up over the rows,
        // so back() is the one just made.
        ASSERT_FALSE(m_window.m_drops.empty());
        EXPECT_EQ(m_window.m_drops.back().GetLines(), lines) << text;
        EXPECT_EQ(m_window.m_drops.back().GetDropEffect(), CDroppedLines::kMove);
    }
}

// Two files are refused as a whole: the target does not fall back to the first one. The second
// message still arrives, which is why two drops are counted.
TEST_F(DropLinesTargetTest, OneFileGivesItsLinesTwoFilesNone)
{
    testsupport::TempFolder folder;
    folder.write("agents.txt", "PAYROLL\r\nMAIL\r\n");
    folder.write("other.txt", "X\r\n");
    const QUrl first = QUrl::fromLocalFile(QString::fromStdString(folder.file("agents.txt")));
    const QUrl second = QUrl::fromLocalFile(QString::fromStdString(folder.file("other.txt")));

    QMimeData one;
    one.setUrls({ first });
    EXPECT_TRUE(Drop(one));
    QMimeData two;
    two.setUrls({ first, second });
    EXPECT_FALSE(Drop(two));

    ASSERT_EQ(m_window.m_drops.size(), 2u);
    EXPECT_EQ(m_window.m_drops[0].GetLines(), QStringList({ QStringLiteral("PAYROLL"), QStringLiteral("MAIL") }));
    EXPECT_TRUE(m_window.m_drops[1].GetLines().isEmpty());
}

// A list saved by an editor that begins files with a byte-order mark: the
// first name is the name, without the mark.
TEST_F(DropLinesTargetTest, AFileWithAByteOrderMarkGivesItsFirstLineWithoutIt)
{
    testsupport::TempFolder folder;
    // The P ends the last hex escape. A first letter from A to F would be taken as part of the
    // escape and change the bytes.
    folder.write("agents.txt", "\xEF\xBB\xBFPAYROLL\r\nMAIL");
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QString::fromStdString(folder.file("agents.txt"))) });
    EXPECT_TRUE(Drop(data));
    ASSERT_EQ(m_window.m_drops.size(), 1u);
    EXPECT_EQ(m_window.m_drops[0].GetLines(), QStringList({ QStringLiteral("PAYROLL"), QStringLiteral("MAIL") }));
}

// Opening a FIFO for reading normally blocks until a writer appears, and this one has none, so a
// target that opened it could hang the test.
TEST_F(DropLinesTargetTest, AFolderADeviceOrANamedPipeGivesNoLinesAndDoesNotWait)
{
    testsupport::TempFolder folder;
    const testsupport::WriterlessFifo pipe(folder.file("agents.pipe"));
    ASSERT_TRUE(pipe.made());
    const std::string paths[] = { folder.makeFolder("agents"), "/dev/null", pipe.path() };
    for (const std::string& path : paths) {
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(QString::fromStdString(path)) });
        // The inner check wants the drop refused, the outer one wants the pipe left unopened while
        // the drop is handled.
        EXPECT_TRUE(pipe.NeverOpenedBy([&] { EXPECT_FALSE(Drop(data)) << path; })) << path;
        ASSERT_FALSE(m_window.m_drops.empty()) << path;
        EXPECT_TRUE(m_window.m_drops.back().GetLines().isEmpty()) << path;
    }
}

// Ctrl alone gives a copy. Ctrl with the left button still down, or with Shift added, falls back
// to a move.
TEST_F(DropLinesTargetTest, CopyOnlyWhenTheStateIsExactlyCtrl)
{
    QMimeData data;
    data.setText(QStringLiteral("x"));
    Drop(data, Qt::NoButton, Qt::ControlModifier);
    Drop(data, Qt::LeftButton, Qt::ControlModifier);
    Drop(data, Qt::NoButton, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(m_window.m_drops.size(), 3u);
    EXPECT_EQ(m_window.m_drops[0].GetDropEffect(), CDroppedLines::kCopy);
    EXPECT_EQ(m_window.m_drops[1].GetDropEffect(), CDroppedLines::kMove);
    EXPECT_EQ(m_window.m_drops[2].GetDropEffect(), CDroppedLines::kMove);

    // The drag-enter event must follow the same rule as the drop, so that the action offered
    // during the drag agrees with the effect reported at its end.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, Qt::ControlModifier);
    Deliver(enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
}

} // namespace drop_lines_target_test
} // namespace tw::tools
