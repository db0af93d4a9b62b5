/*
 * Shows the open document windows by title and acts on the selected ones. FillList collects them
 * from the registry and writes the list and m_frames side by side, so that a row number leads to
 * its frame; these two have to change together. The button handlers get their frames from
 * selectedFrames, and Arrange does the restoring, minimising and tiling. UpdateButtons follows the
 * selection through a message the dialog posts to itself, and is called directly after each
 * filling.
 */
#include "console/shell/ui/CWindowListDlg.h"

#include "console/frame/WindowRegistry.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/ui/BusyState.h"
#include "console/ui/core/EscapeMnemonics.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::shell {

namespace window_list_dlg {

// The kinds listed, in the order they are collected.
constexpr WindowKind kListedKinds[] = { WindowKind::Alarms, WindowKind::BackgroundManager, WindowKind::DatabaseBrowser,
    WindowKind::Display, WindowKind::Chart, WindowKind::LogFile, WindowKind::Explorer, WindowKind::FileSecurityExplorer,
    WindowKind::RegistryExplorer };

// The frame around a document window: its MDI sub-window when it has one.
QWidget* frameOf(QWidget* window)
{
    if (auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return child;
    return window;
}

} // namespace window_list_dlg

CWindowListDlg::CWindowListDlg(QWidget* parent, WindowRegistry& windows, QMdiArea& area)
    : CBaseDialog(IDD, parent, nullptr)
    , m_windows(windows)
    , m_area(area)
{
    setWindowTitle(QStringLiteral("Windows"));
    DisableGeometrySave();
    DisableGeometryRestore();

    m_list = new QListWidget(this);
    SetControlId(m_list, IDC_WINDOWS);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setUniformItemSizes(true);
    auto* label = new QLabel(QStringLiteral("Select &window:"), this);
    label->setBuddy(m_list);
    // A list takes no name from its buddy: its label names it.
    m_list->setAccessibleName(ui::WithoutMnemonics(label->text()));

    auto button = [this](const QString& text, int id) {
        auto* made = new QPushButton(text, this);
        SetControlId(made, id);
        // An auto-default button takes over the Enter key when it has the focus; with this off,
        // Enter stays with OK.
        made->setAutoDefault(false);
        return made;
    };
    m_activate = button(QStringLiteral("&Activate"), IDC_ACTIVATE);
    m_activateOnly = button(QStringLiteral("Activate &Only"), IDC_ACTIVATE_ONLY);
    auto* ok = button(QStringLiteral("OK"), IDOK);
    ok->setDefault(true);
    m_close = button(QStringLiteral("&Close Window(s)"), IDC_CLOSE_WINDOWS);
    m_minimize = button(QStringLiteral("&Minimize"), IDC_MINIMIZE);
    m_tileHorizontally = button(QStringLiteral("Tile &Horizontally"), IDC_TILE_HORIZONTALLY);
    m_tileVertically = button(QStringLiteral("Tile &Vertically"), IDC_TILE_VERTICALLY);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* each :
        { m_activate, m_activateOnly, ok, m_close, m_minimize, m_tileHorizontally, m_tileVertically })
        buttons->addWidget(each);
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_list, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);

    m_messages.On(RegisteredMessage::Sensitivity, &CWindowListDlg::OnSensitivity);
    // Posting puts UpdateButtons off until the list has finished changing its selection.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        QCoreApplication::postEvent(
            this, new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::Sensitivity), 0, 0));
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CWindowListDlg::OnActivate);
    connect(m_activate, &QPushButton::clicked, this, &CWindowListDlg::OnActivate);
    connect(m_activateOnly, &QPushButton::clicked, this, &CWindowListDlg::OnActivateOnly);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &CWindowListDlg::OnCloseWindows);
    connect(m_minimize, &QPushButton::clicked, this, &CWindowListDlg::OnMinimize);
    connect(m_tileHorizontally, &QPushButton::clicked, this, [this] { Arrange(TileDirection::Horizontal); });
    connect(m_tileVertically, &QPushButton::clicked, this, [this] { Arrange(TileDirection::Vertical); });
}

void CWindowListDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    FillList();
    UpdateButtons();
}

void CWindowListDlg::FillList()
{
    struct Line {
        QString title;
        QWidget* frame;
    };
    QList<Line> lines;
    for (WindowKind kind : window_list_dlg::kListedKinds) {
        for (const OpenWindow& open : m_windows.Windows(kind)) {
            if (open.window == nullptr)
                continue;
            QWidget* frame = window_list_dlg::frameOf(open.window);
            lines.append({ frame->windowTitle(), frame });
        }
    }
    // Equal titles keep the order they were collected in.
    std::stable_sort(lines.begin(), lines.end(),
        [](const Line& a, const Line& b) { return QString::compare(a.title, b.title, Qt::CaseSensitive) < 0; });
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    m_frames.clear();
    for (const Line& line : std::as_const(lines)) {
        // isHidden looks at the window's own state: a minimised window is not hidden and stays
        // listed. The line and its frame are left out together, which keeps the rows in step.
        if (line.frame->isHidden())
            continue;
        m_list->addItem(line.title);
        m_frames.append(line.frame);
    }
    m_list->setUpdatesEnabled(true);
}

// A window that has gone stays in the result as null, so that the positions still match the rows;
// selectedFrames leaves it out instead.
QList<QWidget*> CWindowListDlg::ListedFrames() const
{
    QList<QWidget*> frames;
    for (const QPointer<QWidget>& frame : m_frames)
        frames.append(frame.data());
    return frames;
}

// Going through the rows gives the frames in list order, whatever order the lines were selected
// in. A row whose window has gone does not use up one of the kMaxSelected places.
QList<QWidget*> CWindowListDlg::selectedFrames() const
{
    QList<QWidget*> frames;
    for (int row = 0; row < m_list->count() && frames.size() < kMaxSelected; ++row) {
        if (m_list->item(row)->isSelected() && m_frames.value(row) != nullptr)
            frames.append(m_frames.value(row).data());
    }
    return frames;
}

// Counts selected lines, even those whose window has gone, so the handlers look at the frames
// again. One line enables activating, closing and minimising; two lines enable closing, minimising
// and tiling, but neither way of activating.
void CWindowListDlg::UpdateButtons()
{
    const qsizetype selected = std::min<qsizetype>(m_list->selectedItems().size(), kMaxSelected);
    m_activate->setEnabled(selected == 1);
    m_activateOnly->setEnabled(selected == 1);
    m_close->setEnabled(selected >= 1);
    m_minimize->setEnabled(selected >= 1);
    m_tileHorizontally->setEnabled(selected > 1);
    m_tileVertically->setEnabled(selected > 1);
}

qint64 CWindowListDlg::OnSensitivity(qint64, qint64)
{
    UpdateButtons();
    return 0;
}

void CWindowListDlg::OnActivate()
{
    const QList<QWidget*> selected = selectedFrames();
    if (selected.isEmpty())
        return;
    QWidget* frame = selected.first();
    if (auto* child = qobject_cast<QMdiSubWindow*>(frame))
        m_area.setActiveSubWindow(child);
    // showNormal would also undo a maximised state, so it is kept for minimised windows.
    if (frame->isMinimized())
        frame->showNormal();
    else
        frame->show();
    accept();
}

void CWindowListDlg::OnActivateOnly()
{
    Arrange(TileDirection::Horizontal);
    accept();
}

void CWindowListDlg::OnCloseWindows()
{
    for (QWidget* frame : selectedFrames()) {
        auto* child = qobject_cast<QMdiSubWindow*>(frame);
        // The registry is asked about the document window, so the sub-window is unwrapped first. A
        // window it does not know gets a plain close().
        QWidget* window = child != nullptr ? child->widget() : frame;
        if (m_windows.Find(window) != nullptr)
            m_windows.Close(window);
        else
            frame->close();
    }
    // A window may refuse to close, so the list is read anew and not just cut by the selected
    // rows. The refilled list has no selection, and UpdateButtons then disables the buttons it
    // handles.
    FillList();
    UpdateButtons();
}

void CWindowListDlg::OnMinimize()
{
    for (QWidget* frame : selectedFrames())
        frame->showMinimized();
}

void CWindowListDlg::Arrange(TileDirection direction)
{
    const ui::CBusyCursor busy;
    const QList<QWidget*> selected = selectedFrames();
    QList<QMdiSubWindow*> tiled;
    bool iconsShown = false;
    // m_frames is walked rather than the selection, because the other windows have to be
    // minimised; the tiles then follow list order too. A selected window that is no MDI sub-window
    // is restored but gets no tile.
    for (const QPointer<QWidget>& frame : std::as_const(m_frames)) {
        if (frame == nullptr)
            continue;
        if (selected.contains(frame.data())) {
            frame->showNormal();
            if (auto* child = qobject_cast<QMdiSubWindow*>(frame.data()))
                tiled.append(child);
        } else {
            frame->showMinimized();
            iconsShown = true;
        }
    }
    // The minimised windows keep a row along the bottom of the area.
    QRect area = m_area.viewport()->rect();
    // The first tile's minimum height stands for the height of that row. In a viewport 600 high
    // the bottom is 599; with a height of 30 it becomes 569 and the tiles share 570. With nothing
    // minimised, or nothing to tile, the whole area is kept.
    if (iconsShown && !tiled.isEmpty())
        area.setBottom(area.bottom() - tiled.first()->minimumSizeHint().height());
    const QList<QRect> tiles = TileRectangles(area, int(tiled.size()), direction);
    for (qsizetype i = 0; i < tiled.size() && i < tiles.size(); ++i)
        tiled.at(i)->setGeometry(tiles.at(i));
    // Restoring and minimising can move the activation about, so it is set last.
    if (!tiled.isEmpty())
        m_area.setActiveSubWindow(tiled.first());
}

} // namespace tw::shell
