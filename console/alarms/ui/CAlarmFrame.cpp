/*
 * Puts the alarm document, its report view and a floating column list together in one window. The
 * toolbar and the chooser command work through the view's own command map, so the window keeps no
 * second set of commands. The column list is attached to the report control in OnInitialUpdate and
 * detached in the destructor; closing in between merely hides the window.
 */
#include "console/alarms/ui/CAlarmFrame.h"

#include "console/alarms/ui/AlarmReportArt.h"
#include "console/alarms/ui/AlarmReportHost.h"
#include "console/frame/CommandToolBar.h"
#include "console/reports/reportctrl/ui/CReportColumnList.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace tw::alarms {

// The members are built in their declared order, which matters: the view takes the document, and
// the column list takes the chooser as its parent.
CAlarmFrame::CAlarmFrame(const AlarmReportContext& context, const shell::CCommandTexts& texts)
    : m_host(context.host)
    , m_document(context.alarms)
    , m_toolBar(new QToolBar(QStringLiteral("Standard"), this))
    , m_view(new CAlarmReportView(m_document, context, this))
    , m_chooser(new QWidget(this, Qt::Tool))
    , m_columnList(new reports::CReportColumnList(m_chooser))
{
    setWindowTitle(QStringLiteral("Alarms"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view);
    m_toolBar->setObjectName(QStringLiteral("Standard"));
    shell::FillCommandToolBar(*m_toolBar, m_view->Commands(), AlarmReportToolbar(), texts);

    m_chooser->setWindowTitle(QStringLiteral("Field Chooser"));
    m_chooser->setObjectName(QString::number(ID_COLUMN_CHOOSER));
    m_columnList->setObjectName(QString::number(IDC_COLUMN_LIST));
    auto* chooserLayout = new QVBoxLayout(m_chooser);
    chooserLayout->setContentsMargins(2, 2, 2, 2);
    chooserLayout->addWidget(m_columnList);
    m_chooser->resize(160, 200);
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_chooser->move(100, screen != nullptr ? screen->geometry().height() / 3 : 0);
    m_chooser->hide();

    ui::CommandMap& commands = m_view->Commands();
    commands.SetPrompt(ID_COLUMN_CHOOSER, QStringLiteral("Define column layout\nColumn Layout"));
    // The toggle reads the chooser's real state instead of keeping a flag, so it still works after
    // the user closes the chooser by its title bar.
    commands.OnCommand(ID_COLUMN_CHOOSER, this, [this] { m_chooser->setVisible(m_chooser->isHidden()); });
    commands.OnUpdateCommand(ID_COLUMN_CHOOSER, [this](QAction& action) {
        action.setEnabled(true);
        action.setCheckable(true);
        action.setChecked(m_chooser->isVisible());
    });
    connect(m_view, &CAlarmReportView::CaptionChanged, this, &QWidget::setWindowTitle);
    m_messages.On(shell::RegisteredMessage::OptPosn, &CAlarmFrame::OnOptPosn);
    m_messages.On(shell::RegisteredMessage::PaintCaption, &CAlarmFrame::OnPaintCaption);
}

// Detaches the list while it and the view both still exist; QWidget's destructor deletes the child
// widgets only after this body has run.
CAlarmFrame::~CAlarmFrame()
{
    m_view->GetReportCtrl().SetColumnList(nullptr);
}

CAlarmFrame::SubWindowStyle CAlarmFrame::Style() const
{
    SubWindowStyle style;
    style.deleteOnClose = false;
    return style;
}

void CAlarmFrame::OnInitialUpdate()
{
    m_view->OnInitialUpdate();
    m_view->GetReportCtrl().SetColumnList(m_columnList);
}

bool CAlarmFrame::OnClosing()
{
    // Inside a parent window it is the parent that must be hidden, or its frame would stay on
    // screen without content.
    QWidget* window = parentWidget() != nullptr ? parentWidget() : this;
    window->hide();
    return false;
}

qint64 CAlarmFrame::OnOptPosn(qint64 wParam, qint64 lParam)
{
    // Only an lParam of exactly 1 sets the last argument; 2, for example, counts as false.
    m_host.PlaceChildFrame(*this, 0, 80, 70, int(wParam), lParam == 1);
    return 0;
}

} // namespace tw::alarms
