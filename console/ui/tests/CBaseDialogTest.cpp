/*
 * Runs the common dialog base over a real main window with a settings store that counts its
 * writes. Small derived dialogs supply controls, resize tables, commands and message handlers, and
 * the tests compare the resulting pixels, records and states. Showing a dialog is the turning
 * point: that is when it reads its stored geometry, loads its toolbar and suspends the busy state,
 * so options have to be set before. Geometry travels as a list of six numbers under a key made
 * from the template number, and is written by a timer after a move or resize.
 */
#include "console/ui/BusyState.h"
#include "console/ui/CFlatToolBar.h"
#include "console/ui/FlatToolButton.h"
#include "console/ui/tests/DialogTestSupport.h"

#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace cbase_dialog_test {

using namespace tw;
using namespace tw::ui;
using namespace tw::ui::test;

enum { IDOK = 1, IDC_LIST = 1000, IDC_NAME = 1001, IDC_STATUS = 1002 };
enum { ID_OPEN = 2001, ID_SAVE = 2002, ID_BOLD = 2003 };
// 272 is 110 in hexadecimal, the first number in the geometry key below. The second is the
// dialog's own geometry key, 0 unless it is set.
constexpr quint32 kTemplate = 272;
const QString kKey = QStringLiteral("Window Geometry 00000110 00000000");

// Each text has two parts with a line break between them; the part after the break becomes the
// tool tip, "Open" for the first button.
ToolbarResource toolbarResource()
{
    return MakeToolbar(
        { { ID_OPEN, QStringLiteral("Open a file\nOpen") }, { 0, QString() },
            { ID_SAVE, QStringLiteral("Save the file\nSave") }, { ID_BOLD, QStringLiteral("Bold text\nBold") } },
        Qt::darkCyan);
}

// A 300 x 200 dialog: a list that grows with the dialog, an OK button that
// keeps to the right, a name field that moves right and half down and takes
// half the width, and a status line along the bottom.
class SampleDialog : public CBaseDialog {
public:
    // AboveAll makes the dialog higher and moves every control down. OverList keeps the dialog's
    // height and moves the list down at its full size; OverListShrinking also takes the toolbar's
    // share from the list's height.
    enum class Toolbar { None, AboveAll, OverList, OverListShrinking };

    SampleDialog(QWidget* owner, SettingsStore* store, Toolbar toolbar = Toolbar::None)
        : CBaseDialog(kTemplate, owner, store)
        , m_toolbar(toolbar)
    {
        // The size at opening also becomes the smallest size the dialog accepts.
        resize(300, 200);
        list = AddControl<QListWidget>(this, IDC_LIST, QRect(10, 10, 200, 150));
        ok = AddControl<QPushButton>(this, IDOK, QRect(220, 10, 70, 25));
        name = AddControl<QLineEdit>(this, IDC_NAME, QRect(220, 50, 70, 20));
        status = AddControl<QLabel>(this, IDC_STATUS, QRect(10, 170, 280, 20));
        // After the id come the shares of width, height, x and y: 0 for none, 1 for half and 2 for
        // the whole change. The name field with 1, 0, 2, 1 takes half the extra width, moves right
        // by all of it and down by half the extra height. The table is static, so it outlives the
        // constructor.
        static const ResizeEntry table[] = {
            { IDC_LIST, 2, 2, 0, 0 },
            { IDOK, 0, 0, 2, 0 },
            { IDC_NAME, 1, 0, 2, 1 },
            { IDC_STATUS, 2, 0, 0, 2 },
        };
        SetResizeTable(table, 4);
        // The three buttons stand for three cases: Open has a handler, Save has none, and Bold has
        // an update handler that decides its state.
        Commands().OnCommand(ID_OPEN, this, [this] { ++opened; });
        Commands().OnUpdateCommand(ID_BOLD, [](QAction& action) {
            action.setCheckable(true);
            action.setChecked(true);
        });
    }

    QListWidget* list;
    QPushButton* ok;
    QLineEdit* name;
    QLabel* status;
    int opened = 0;

protected:
    // Reached when the dialog is first shown, after the constructor has made the controls, so the
    // list exists as the toolbar's placeholder.
    void OnInitDialog() override
    {
        CBaseDialog::OnInitDialog();
        if (m_toolbar == Toolbar::AboveAll)
            LoadToolbar(toolbarResource());
        else if (m_toolbar != Toolbar::None)
            LoadToolbar(toolbarResource(), list, m_toolbar == Toolbar::OverListShrinking);
    }

private:
    Toolbar m_toolbar;
};

// The definitions manager's template in dialog units: 224 x 124, a list
// that grows with the dialog, OK and Cancel that keep to the bottom edge
// and Option that keeps to the bottom-right corner.
enum { IDCANCEL = 2, IDC_DEFINITIONS = 1072, IDC_OPTION = 1099 };

class TemplateDialog : public CBaseDialog {
public:
    explicit TemplateDialog(QWidget* owner)
        : CBaseDialog(270, owner, nullptr)
    {
        // From here on sizes are in dialog units, which the base turns into pixels; the test below
        // has the results.
        SetTemplateSize(224, 124);
        PlaceControl(new QListWidget(this), IDC_DEFINITIONS, { 4, 4, 216, 98 });
        PlaceControl(new QPushButton(QStringLiteral("OK"), this), IDOK, { 4, 106, 50, 14 });
        PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 56, 106, 50, 14 });
        PlaceControl(new QPushButton(QStringLiteral("&Option..."), this), IDC_OPTION, { 122, 106, 95, 14 });
        static const ResizeEntry table[] = {
            { IDC_DEFINITIONS, 2, 2, 0, 0 },
            { IDOK, 0, 0, 0, 2 },
            { IDCANCEL, 0, 0, 0, 2 },
            { IDC_OPTION, 0, 0, 2, 2 },
        };
        SetResizeTable(table, 4);
    }
};

class CBaseDialogTest : public DialogTest {
protected:
    // Runs setUp before show, because a store record, the corner options and the busy state are
    // dealt with on opening. The caller owns the dialog and destroys it ahead of the main window,
    // its parent.
    std::unique_ptr<SampleDialog> open(SampleDialog::Toolbar toolbar = SampleDialog::Toolbar::None,
        const std::function<void(SampleDialog&)>& setUp = {})
    {
        auto dialog = std::make_unique<SampleDialog>(&mainWindow, &store, toolbar);
        if (setUp)
            setUp(*dialog);
        dialog->show();
        return dialog;
    }

    // The stored order is left, right, top, bottom, maximised, corner. Right and bottom lie one
    // past the last pixel, which is why they are summed here and not taken from QRect::right(). A
    // 400 x 300 dialog at (40, 50) gives 40, 440, 50, 350.
    static QList<qint32> record(const QRect& r, int maximised, int corner)
    {
        return { r.left(), r.left() + r.width(), r.top(), r.top() + r.height(), maximised, corner };
    }
};

TEST_F(CBaseDialogTest, ResizeByTable)
{
    auto dialog = open();
    // 101 wider and 61 higher: the table shares out 102 and 62.
    dialog->resize(401, 261);
    EXPECT_EQ(dialog->list->geometry(), QRect(10, 10, 200 + 102, 150 + 62));
    EXPECT_EQ(dialog->ok->geometry(), QRect(220 + 102, 10, 70, 25));
    // The x moves by all of 102 and the y by half of 62; the width grows by half of 102.
    EXPECT_EQ(dialog->name->geometry(), QRect(220 + 102, 50 + 31, 70 + 51, 20));
    EXPECT_EQ(dialog->status->geometry(), QRect(10, 170 + 62, 280 + 102, 20));
    // Back at the first width the change is 1: half of it is 0.
    dialog->resize(300, 261);
    // Every layout starts from the controls' first rectangles, not from the last ones. The list is
    // therefore back at 201 instead of carrying on from 302, and rounding can't add up over many
    // resizes.
    EXPECT_EQ(dialog->name->width(), 70 + 0);
    EXPECT_EQ(dialog->list->width(), 200 + 1);
}

TEST_F(CBaseDialogTest, ATemplateDialogIsFoundByIdsLaidOutFromDialogUnitsAndResizedByItsTable)
{
    TemplateDialog dialog(&mainWindow);
    dialog.show();
    // Four units across make 6 pixels and eight units down make 13, rounded to the nearest. 224
    // gives 336, and 124 gives 201.5, so 202.
    EXPECT_EQ(dialog.size(), QSize(336, 202));

    auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(IDC_DEFINITIONS));
    // The control id doubles as the object name in decimal, so findChild and GetDlgItem have to
    // reach the same widget.
    auto* option = dialog.findChild<QPushButton*>(QStringLiteral("1099"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(dialog.GetDlgItem(IDC_OPTION), option);
    EXPECT_EQ(CBaseDialog::ControlId(option), IDC_OPTION);
    // Id 0 matches nothing, and neither does an id that no control has; both give null instead of
    // some unnamed child.
    EXPECT_EQ(dialog.GetDlgItem(0), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(4711), nullptr);

    // The same conversion for each control, edges and sizes on their own: a y of 4 gives 6.5, so
    // 7, and the width of 95 gives 142.5, so 143.
    const struct {
        int id;
        QRect rect;
    } placed[] = {
        { IDC_DEFINITIONS, QRect(6, 7, 324, 159) },
        { IDOK, QRect(6, 172, 75, 23) },
        { IDCANCEL, QRect(84, 172, 75, 23) },
        { IDC_OPTION, QRect(183, 172, 143, 23) },
    };
    for (const auto& control : placed)
        EXPECT_EQ(dialog.GetDlgItem(control.id)->geometry(), control.rect) << control.id;

    // 100 wider and 50 higher: the table shares out 101 and 51.
    dialog.resize(436, 252);
    EXPECT_EQ(list->geometry(), QRect(6, 7, 324 + 101, 159 + 51));
    EXPECT_EQ(dialog.GetDlgItem(IDOK)->geometry(), QRect(6, 172 + 51, 75, 23));
    EXPECT_EQ(dialog.GetDlgItem(IDCANCEL)->geometry(), QRect(84, 172 + 51, 75, 23));
    EXPECT_EQ(option->geometry(), QRect(183 + 101, 172 + 51, 143, 23));
}

TEST_F(CBaseDialogTest, ADialogWithALayoutTakesItsLayoutsSize)
{
    CBaseDialog dialog(kTemplate, &mainWindow, nullptr);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QStringLiteral("A line of text"), &dialog);
    CBaseDialog::SetControlId(label, IDC_STATUS);
    layout->addWidget(label);
    // The size comes from the layout's hint, as neither resize nor SetTemplateSize was called, and
    // that hint is also the smallest width.
    dialog.SetResizable(false);
    dialog.show();
    EXPECT_EQ(dialog.size(), dialog.sizeHint());
    EXPECT_EQ(dialog.GetMinTrackWidth(), dialog.sizeHint().width());
    EXPECT_EQ(dialog.GetDlgItem(IDC_STATUS), label);
}

TEST_F(CBaseDialogTest, RefusesToShrinkBelowItsInitialSize)
{
    auto dialog = open();
    EXPECT_EQ(dialog->GetMinTrackWidth(), 300);
    EXPECT_EQ(dialog->GetMinTrackHeight(), 200);
    // A smaller size is corrected to the first one instead of being taken over.
    dialog->resize(100, 80);
    EXPECT_EQ(dialog->size(), QSize(300, 200));
    // Raising the minimum above the present height makes the dialog grow at once, without waiting
    // for a resize.
    dialog->SetMinTrackHeight(250);
    EXPECT_EQ(dialog->height(), 250);
}

TEST_F(CBaseDialogTest, GeometryWrittenAfterAMoveAndRestoredOnReopen)
{
    QRect saved;
    {
        auto dialog = open();
        // Opening alone must not write, otherwise a dialog that was merely looked at would leave a
        // record.
        EXPECT_EQ(store.writes, 0);
        dialog->move(100, 120);
        dialog->resize(350, 240);
        EXPECT_EQ(store.writes, 0); // not before the timer
        // The move and the resize both fall into one timer period, so the record holds the final
        // geometry and is written once.
        ASSERT_TRUE(WaitFor([&] { return store.writes > 0; }));
        saved = dialog->geometry();
        EXPECT_EQ(store.values.value(kKey), record(saved, 0, -1));
        EXPECT_EQ(store.writes, 1); // one write for the burst of changes
    }
    auto reopened = open();
    EXPECT_EQ(reopened->geometry(), saved);
    // The restored 350 x 240 is 50 and 40 more than the first size, and the table shares out one
    // more of each.
    EXPECT_EQ(reopened->list->size(), QSize(200 + 51, 150 + 41)); // laid out for the restored size
}

TEST_F(CBaseDialogTest, RestoreRules)
{
    // "stored" is the record as written by the dialog: left, right, top, bottom, maximised,
    // corner. A record with five numbers counts as none.
    struct Case {
        const char* name;
        QList<qint32> stored;
        bool resizable;
        QRect expected; // empty: left where Qt puts it
    };
    const Case cases[] = {
        { "left of -40 comes back at 0", { -40, 260, 50, 250, 0, -1 }, true, QRect(0, 50, 300, 200) },
        { "size comes back", { 40, 440, 50, 350, 0, -1 }, true, QRect(40, 50, 400, 300) },
        { "fixed frame: position only", { 40, 440, 50, 350, 0, -1 }, false, QRect(40, 50, 300, 200) },
        { "10 pixels over the main window", { 790, 1090, 10, 210, 0, 3 }, true, QRect() },
        { "five values", { 40, 440, 50, 350, 0 }, true, QRect() },
        { "empty rectangle", { 40, 40, 50, 350, 0, -1 }, true, QRect() },
    };
    for (const Case& c : cases) {
        store.values.insert(kKey, c.stored);
        auto dialog = open(SampleDialog::Toolbar::None, [&](SampleDialog& d) { d.SetResizable(c.resizable); });
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(dialog->geometry(), c.expected) << c.name;
        } else {
            // Where Qt puts the window depends on the platform, so it is enough that the dialog
            // did not go to the stored place.
            EXPECT_NE(dialog->geometry().topLeft(), QPoint(c.stored[0], c.stored[2])) << c.name;
        }
        // The corner is taken from a complete record even when its rectangle is refused: the case
        // 10 pixels over the main window still gives corner 3.
        if (c.stored.size() == 6) {
            EXPECT_EQ(dialog->GetCorner(), c.stored[5]) << c.name;
        }
        // A resizable dialog has a size grip and one with a fixed frame has none.
        EXPECT_EQ(dialog->findChildren<QSizeGrip*>().isEmpty(), !c.resizable) << c.name;
    }
}

TEST_F(CBaseDialogTest, AStoredPlaceOverTheScreensEdgeOrLargerThanItComesBackOnTheScreen)
{
    // right() is the last pixel inside the work area, so the edge itself is right() + 1. On a
    // screen 800 wide the second case is stored from 700 to 1000 and comes back from 500 to 800:
    // moved in, with its size kept. The first case, three screens wide and two high, is cut down
    // to the work area.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QList<qint32> stored;
        bool resizable;
        QRect expected;
    };
    // Kept on a larger screen, or half on one to the right that is gone; each
    // shows over the main window. The rectangles are the dialog's own
    // geometry, inside its window frame.
    const Case cases[] = {
        { "larger than the screen", { 20, 20 + 3 * work.width(), 30, 30 + 2 * work.height(), 0, -1 }, true, work },
        { "over the right edge", { work.right() - 99, work.right() + 201, 50, 250, 0, -1 }, true,
            QRect(work.right() + 1 - 300, 50, 300, 200) },
        { "fixed frame over the right edge", { work.right() - 59, work.right() + 241, 300, 500, 0, -1 }, false,
            QRect(work.right() + 1 - 300, 300, 300, 200) },
    };
    for (const Case& c : cases) {
        store.values.insert(kKey, c.stored);
        auto dialog = open(SampleDialog::Toolbar::None, [&](SampleDialog& d) { d.SetResizable(c.resizable); });
        EXPECT_TRUE(dialog->IsGeometryRestored()) << c.name;
        EXPECT_EQ(dialog->size(), c.expected.size()) << c.name;
        // Offscreen keeps a window's frame from reaching past the screen's top
        // left, so one as large as the screen has its place shifted by its frame.
        if (c.expected != work) {
            EXPECT_EQ(dialog->geometry(), c.expected) << c.name;
        }
    }
}

TEST_F(CBaseDialogTest, GeometryKeys)
{
    struct Case {
        std::function<void(CBaseDialog&)> setUp;
        QString key;
    };
    const Case cases[] = {
        { [](CBaseDialog&) {}, kKey },
        { [](CBaseDialog& d) { d.SetGeometryKey(0x80000009u); }, QStringLiteral("Window Geometry 00000110 80000009") },
        { [](CBaseDialog& d) { d.SetGeometryKey(0xFFFFFFFFu); }, QStringLiteral("Window Geometry 00000110") },
        { [](CBaseDialog& d) { d.SetGeometryKeyName(QStringLiteral("Agents")); },
            QStringLiteral("Window Geometry 00000110 566D000D") },
        { [](CBaseDialog& d) { d.SetGeometryKeyText(QStringLiteral("Agents")); },
            QStringLiteral("Window Geometry 00000110 566D000D") },
    };
    // The dialogs are never shown; the key follows from the settings alone. The value 0xFFFFFFFF
    // leaves the second number out, and a name or a text is turned into a number, the same one for
    // the same string.
    for (const Case& c : cases) {
        SampleDialog dialog(&mainWindow, &store);
        c.setUp(dialog);
        EXPECT_EQ(dialog.GeometryKey(), c.key);
    }
}

TEST_F(CBaseDialogTest, TellsWhetherItsGeometryWasRestored)
{
    // The temporary dialog is gone at the end of the statement, so the checks don't influence each
    // other.
    EXPECT_FALSE(open()->IsGeometryRestored());
    // A record whose rectangle is empty is read, but nothing is restored.
    store.values.insert(kKey, { 40, 40, 50, 350, 0, -1 });
    EXPECT_FALSE(open()->IsGeometryRestored());
    store.values.insert(kKey, { 40, 440, 50, 350, 0, -1 });
    // A usable record is in the store now, yet the answer stays false until the dialog has been
    // opened.
    SampleDialog unopened(&mainWindow, &store);
    EXPECT_FALSE(unopened.IsGeometryRestored());
    EXPECT_TRUE(open()->IsGeometryRestored());
}

TEST_F(CBaseDialogTest, NothingSavedWhenDisabledOrWithoutAStore)
{
    store.values.insert(kKey, { 40, 440, 50, 350, 0, -1 });
    auto dialog = open(SampleDialog::Toolbar::None, [](SampleDialog& d) { d.DisableGeometrySave(); });
    // Disabling covers reading as well: the record in the store is not used.
    EXPECT_NE(dialog->geometry().topLeft(), QPoint(40, 50));
    dialog->move(200, 200);
    // Twice the timer's period, so that a write that was still pending would have been counted.
    QTest::qWait(2 * CBaseDialog::kGeometrySaveMs);
    EXPECT_EQ(store.writes, 0);

    // Without a store the dialog must still open, move and accept a direct call to save or load.
    SampleDialog storeless(&mainWindow, nullptr);
    storeless.show();
    storeless.move(150, 150);
    storeless.LoadSaveGeometry(false);
    EXPECT_EQ(store.writes, 0);
}

TEST_F(CBaseDialogTest, CornerMenuPositionsAndIsRemembered)
{
    auto dialog = open(SampleDialog::Toolbar::None, [](SampleDialog& d) {
        d.EnableCornerMenu(true);
        d.RememberCorner();
    });
    QStringList texts;
    QStringList tips;
    // Has to be prepared before the click, since it acts on the menu that the click opens. The key
    // L picks "Bottom &Left" and closes the menu.
    PressInNextPopup(Qt::Key_L, &texts, &tips);
    // A free spot: the controls on the right end at x 290, so the click reaches the dialog and not
    // a child.
    QTest::mouseClick(dialog.get(), Qt::RightButton, {}, QPoint(295, 100));
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("&Top Left"), QStringLiteral("Top &Right"), QStringLiteral("Bottom &Left"),
            QStringLiteral("&Bottom Right") }));
    EXPECT_EQ(tips,
        (QStringList { QStringLiteral("Position top left"), QStringLiteral("Position top right"),
            QStringLiteral("Position bottom left"), QStringLiteral("Position bottom right") }));

    // Bottom left of the main window's client area.
    EXPECT_EQ(dialog->GetCorner(), 3);
    // Measured with the window frame, so that the frame's lower edge and not the client area meets
    // the owner's bottom.
    EXPECT_EQ(
        dialog->pos(), QPoint(ownerClient().left(), ownerClient().bottom() + 1 - dialog->frameGeometry().height()));
    ASSERT_TRUE(WaitFor([&] { return store.values.value(kKey).value(5) == 3; }));

    // Dragging the dialog forgets the corner.
    dialog->move(30, 40);
    EXPECT_EQ(dialog->GetCorner(), -1);
    ASSERT_TRUE(WaitFor([&] { return store.values.value(kKey).value(5) == -1; }));
}

TEST_F(CBaseDialogTest, CornerMenuIsOffByDefault)
{
    auto dialog = open();
    const QPoint before = dialog->pos();
    // The same free spot as in the test above, so a menu would appear here if it were enabled.
    QTest::mouseClick(dialog.get(), Qt::RightButton, {}, QPoint(295, 100));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(dialog->pos(), before);
}

TEST_F(CBaseDialogTest, NewPosnFollowsTheMainWindow)
{
    auto dialog = open(SampleDialog::Toolbar::None, [](SampleDialog& d) { d.RememberCorner(); });
    const QEvent::Type newPosn = tw::shell::MessageRegistry::type(tw::shell::RegisteredMessage::NewPosn);
    dialog->Commands().Action(CBaseDialog::ID_POSITION_BOTTOMRIGHT)->trigger();
    EXPECT_EQ(dialog->GetCorner(), 4);
    mainWindow.setGeometry(50, 60, 700, 500);
    tw::shell::RegisteredMessageEvent event(newPosn, 0, 0);
    // The dialog doesn't watch the main window itself in this test; the message tells it to take
    // its corner again.
    QApplication::sendEvent(dialog.get(), &event);
    const QSize frame = dialog->frameGeometry().size();
    // bottomRight() is the last pixel inside, so (1, 1) leads to the edge before the frame size is
    // taken off.
    EXPECT_EQ(dialog->pos(), ownerClient().bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height()));
    EXPECT_EQ(ownerClient().size(), QSize(700, 500));
    EXPECT_EQ(dialog->GetCorner(), 4);
}

// A derived dialog adds its handlers to the base's message map and has no
// event() of its own; the base's own handler stays in the same map.
class MessagesDialog final : public CBaseDialog {
public:
    explicit MessagesDialog(QWidget* owner)
        : CBaseDialog(kTemplate, owner, nullptr)
    {
        resize(300, 200);
        // The map takes handlers with and without a result. The one without is used by a posted
        // message, the one with a result by a message whose sender waits for the answer.
        m_messages.On(tw::shell::RegisteredMessage::Redraw, &MessagesDialog::OnRedraw);
        m_messages.On(tw::shell::RegisteredMessage::Sensitivity, &MessagesDialog::OnSensitivity);
    }

    void OnRedraw(qint64 wParam, qint64 lParam) { redraws.append({ wParam, lParam }); }
    qint64 OnSensitivity(qint64 wParam, qint64) { return wParam * 2; }

    QList<QPair<qint64, qint64>> redraws;
};

TEST_F(CBaseDialogTest, ADerivedDialogsHandlersTakeItsMessages)
{
    MessagesDialog dialog(&mainWindow);
    dialog.RememberCorner();
    dialog.show();
    tw::shell::ReceiverRegistry receivers;
    const quint32 id = receivers.add(&dialog);
    const QEvent::Type redraw = tw::shell::MessageRegistry::type(tw::shell::RegisteredMessage::Redraw);

    // A sent message is answered before the call returns: 21 goes in and the handler gives back
    // twice that.
    const tw::shell::SendAnswer sensitivity
        = receivers.send(id, tw::shell::MessageRegistry::type(tw::shell::RegisteredMessage::Sensitivity), 21, 0);
    EXPECT_EQ(sensitivity.status, tw::shell::SendStatus::Answered);
    EXPECT_EQ(sensitivity.result, 42);
    // A posted message only waits in the queue; sendPostedEvents delivers it to this dialog
    // without running a whole event loop.
    ASSERT_TRUE(receivers.post(id, redraw, 3, 4));
    QCoreApplication::sendPostedEvents(&dialog);
    EXPECT_EQ(dialog.redraws, (QList<QPair<qint64, qint64>> { { 3, 4 } }));

    // An event of a registered type that is not a registered message is not
    // taken for one.
    QEvent stray(redraw);
    QApplication::sendEvent(&dialog, &stray);
    EXPECT_EQ(dialog.redraws.size(), 1);

    // The base's handler of "RegisteredMessage::NewPosn" is still there.
    dialog.Commands().Action(CBaseDialog::ID_POSITION_TOPLEFT)->trigger();
    mainWindow.setGeometry(50, 60, 700, 500);
    ASSERT_EQ(receivers.send(id, tw::shell::MessageRegistry::type(tw::shell::RegisteredMessage::NewPosn), 0, 0).status,
        tw::shell::SendStatus::Answered);
    EXPECT_EQ(dialog.pos(), ownerClient().topLeft());
}

TEST_F(CBaseDialogTest, FollowMainFrameRemembersTheCorner)
{
    auto dialog = open(SampleDialog::Toolbar::None, [](SampleDialog& d) { d.FollowMainFrame(); });
    // Corner 2 is remembered although RememberCorner was never called: FollowMainFrame includes
    // it.
    dialog->Commands().Action(CBaseDialog::ID_POSITION_TOPRIGHT)->trigger();
    EXPECT_EQ(dialog->GetCorner(), 2);
}

TEST_F(CBaseDialogTest, SavedPlaceWinsOverADefaultCorner)
{
    store.values.insert(kKey, { 40, 340, 50, 250, 0, -1 });
    auto dialog = open();
    // With false the corner is a mere default and gives way to the restored place; with true it is
    // applied regardless.
    dialog->SetDefaultPosition(4, false);
    EXPECT_EQ(dialog->geometry().topLeft(), QPoint(40, 50));
    dialog->SetDefaultPosition(1, true);
    EXPECT_EQ(dialog->pos(), ownerClient().topLeft());
}

TEST_F(CBaseDialogTest, ToolbarAboveAllControlsGrowsTheDialog)
{
    auto dialog = open(SampleDialog::Toolbar::AboveAll);
    CFlatToolBar* toolbar = dialog->GetToolBar();
    ASSERT_NE(toolbar, nullptr);
    const int offset = dialog->GetToolBarOffset();
    // The bar is 22 + 4 = 26 high and 4 more pixels follow below it. The offset is therefore 30,
    // the dialog 230 high, and the list starts at 40.
    EXPECT_EQ(offset, toolbar->height() + 4);
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 300, 22 + 4));
    EXPECT_EQ(dialog->height(), 200 + offset);
    EXPECT_EQ(dialog->list->geometry(), QRect(10, 10 + offset, 200, 150));
    EXPECT_EQ(dialog->status->y(), 170 + offset);

    // Commands: a handler enables, no handler disables, an update handler decides.
    QAction* open = dialog->Commands().Action(ID_OPEN);
    EXPECT_TRUE(open->isEnabled());
    EXPECT_FALSE(dialog->Commands().Action(ID_SAVE)->isEnabled());
    EXPECT_TRUE(dialog->Commands().Action(ID_BOLD)->isChecked());
    EXPECT_EQ(open->toolTip(), QStringLiteral("Open"));
    // Clicks the real button, which shows that the toolbar and the dialog's commands share the
    // same action.
    QTest::mouseClick(toolbar->ButtonOf(ID_OPEN), Qt::LeftButton);
    EXPECT_EQ(dialog->opened, 1);

    // The table keeps every control below the toolbar.
    dialog->resize(400, 200 + offset + 50);
    EXPECT_EQ(dialog->list->geometry(), QRect(10, 10 + offset, 200 + 101, 150 + 51));
    EXPECT_EQ(dialog->status->y(), 170 + offset + 51);
    EXPECT_EQ(toolbar->width(), 400);
}

TEST_F(CBaseDialogTest, LoadToolbarExGrowsTheDialogByTheToolbar)
{
    SampleDialog dialog(&mainWindow, &store);
    dialog.show();
    // Called on a dialog that is already visible: the result has to match that of a toolbar loaded
    // during opening.
    ASSERT_TRUE(dialog.LoadToolbarEx(toolbarResource(), 0));
    const int offset = dialog.GetToolBarOffset();
    EXPECT_EQ(offset, dialog.GetToolBar()->height() + 4);
    EXPECT_EQ(dialog.height(), 200 + offset);
    EXPECT_EQ(dialog.list->geometry(), QRect(10, 10 + offset, 200, 150));
}

TEST_F(CBaseDialogTest, HelpTextShowsInOneHelpWindow)
{
    auto dialog = open();
    dialog->ShowHelpText({ QStringLiteral("Restarts the service."), QStringLiteral("<b>Needs</b> rights.") });
    auto* help = dialog->findChild<QPlainTextEdit*>(QStringLiteral("HelpText"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isReadOnly());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Help"));
    // The texts are joined with a line break and shown as they are: the tags stay visible as text
    // and are not taken for formatting.
    EXPECT_EQ(help->toPlainText(), QStringLiteral("Restarts the service.\n<b>Needs</b> rights."));
    // Closing hides the window without deleting it, so the pointer stays valid and the next text
    // goes into the same window.
    help->close();
    dialog->ShowHelpText({ QStringLiteral("Second") });
    EXPECT_EQ(dialog->findChildren<QPlainTextEdit*>().size(), 1);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->toPlainText(), QStringLiteral("Second"));
}

TEST_F(CBaseDialogTest, ToolbarOverAPlaceholder)
{
    auto kept = open(SampleDialog::Toolbar::OverList);
    const int offset = kept->GetToolBarOffset();
    // The dialog keeps its height here; the room for the bar comes from moving the list down.
    EXPECT_EQ(kept->height(), 200);
    EXPECT_EQ(kept->list->geometry(), QRect(10, 10 + offset, 200, 150));
    kept->resize(310, 210);
    // 10 wider and 10 higher, and the table adds its one.
    EXPECT_EQ(kept->list->geometry(), QRect(10, 10 + offset, 200 + 11, 150 + 11));

    auto shrunk = open(SampleDialog::Toolbar::OverListShrinking);
    EXPECT_EQ(shrunk->height(), 200);
    // The list gives up the offset in height. The table has already run once with no change in
    // size, which accounts for the single pixel more in each direction: with an offset of 30 the
    // height is 121.
    EXPECT_EQ(shrunk->list->geometry(), QRect(10, 10 + offset, 200 + 1, 150 - offset + 1));
    // The table places the status line the offset lower and takes the
    // offset from the height change: it stays where it was.
    EXPECT_EQ(shrunk->status->y(), 170 + 1);
}

TEST_F(CBaseDialogTest, ToolbarResourceWithoutImagesFails)
{
    SampleDialog dialog(&mainWindow, &store);
    ToolbarResource broken = toolbarResource();
    broken.images = QImage();
    dialog.show();
    // A failed load must leave the dialog as it was: no bar, no offset and the old height, since
    // the layout relies on the offset.
    EXPECT_FALSE(dialog.LoadToolbar(broken));
    EXPECT_EQ(dialog.GetToolBar(), nullptr);
    EXPECT_EQ(dialog.GetToolBarOffset(), 0);
    EXPECT_EQ(dialog.height(), 200);
}

TEST_F(CBaseDialogTest, ToolTipsForControls)
{
    auto dialog = open();
    dialog->AddToolTip(IDC_NAME, QStringLiteral("Your name"));
    // An id without a control is accepted and has no effect.
    dialog->AddToolTip(4711, QStringLiteral("nobody"));
    EXPECT_TRUE(dialog->name->toolTip().isEmpty());
    // Tips added before are held back until they are activated. Turning them off clears the
    // control's tip but keeps the dialog's other state.
    dialog->ActivateToolTips(true);
    EXPECT_EQ(dialog->name->toolTip(), QStringLiteral("Your name"));
    dialog->ActivateToolTips(false);
    EXPECT_TRUE(dialog->name->toolTip().isEmpty());
}

TEST_F(CBaseDialogTest, BusyStateIsSuspendedWhileOpen)
{
    // Raised by hand and therefore lowered by hand at the end; a count left over would reach into
    // the following tests.
    CBusyState::Increment();
    EXPECT_TRUE(IsProgramBusy());
    {
        auto dialog = open();
        EXPECT_FALSE(IsProgramBusy());
        {
            // Counts from zero inside the dialog, so an operation started there shows as busy and
            // ends without touching the count set aside.
            CBusyCursor busy;
            EXPECT_TRUE(IsProgramBusy());
        }
        EXPECT_FALSE(IsProgramBusy());
    }
    EXPECT_TRUE(IsProgramBusy());
    CBusyState::Decrement();
    EXPECT_FALSE(IsProgramBusy());
}

TEST_F(CBaseDialogTest, AProgressWindowKeepsTheBusyState)
{
    const CBusyCursor busy;
    // Has to be asked for before the dialog opens, as that is when the count would be set aside.
    auto dialog = open(SampleDialog::Toolbar::None, [](SampleDialog& d) { d.KeepBusyState(); });
    EXPECT_TRUE(IsProgramBusy());
}

TEST_F(CBaseDialogTest, ComboHelpers)
{
    QComboBox combo;
    const CBaseDialog::ComboItem items[] = { { 7, QStringLiteral("seven") }, { 9, QStringLiteral("nine") } };
    combo.addItem(QStringLiteral("old"));
    // Filling replaces what the list held, so "old" is gone and two items remain, each with its
    // number as item data.
    CBaseDialog::FillComboWithData(&combo, items, 2);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("nine"));
    EXPECT_EQ(combo.itemData(1).toUInt(), 9u);
    CBaseDialog::SetQuarterScreenHeight(&combo);
    // The exact number of rows depends on the screen and the font, so the test asks for no more
    // than a list of several rows.
    EXPECT_GT(combo.maxVisibleItems(), 1);
}

} // namespace cbase_dialog_test
