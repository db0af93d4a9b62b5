/*
 * Posts one saved session to the frame again and again while a timer runs. The constructor fills
 * the combo box, each entry carrying its index in the caller's list; OnStart takes that index into
 * m_sessionIndex, calls Apply once and starts the timer, whose ticks call Apply again. OnStop and
 * done stop the timer. OnStop also sets the title and the buttons for the idle state, which is why
 * OnInitDialog ends with it.
 */
#include "console/shell/ui/CStressTestSessionDlg.h"

#include "console/access/DefinitionAccess.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tw::shell {

CStressTestSessionDlg::CStressTestSessionDlg(QWidget* parent, const std::vector<SavedSessionChoice>& sessions,
    const access::CSessionAccount& account, MessageBoxPresenter& boxes)
    : CBaseDialog(IDD, parent, nullptr)
    , m_frame(parent)
    , m_boxes(boxes)
{
    setWindowTitle(QStringLiteral("Refresh"));
    DisableGeometrySave();
    DisableGeometryRestore();

    m_sessions = new QComboBox(this);
    SetControlId(m_sessions, IDC_SESSIONS);
    for (std::size_t index = 0; index < sessions.size(); ++index) {
        // The index goes with the entry because leaving out sessions and sorting change the rows.
        // From C, A and B in the caller's list, with B not allowed to run, the box shows A with
        // index 1 and C with index 0.
        if (access::CDefinitionAccess(sessions[index].accessLines, account).CanExecute())
            m_sessions->addItem(sessions[index].title, static_cast<int>(index));
    }
    m_sessions->model()->sort(0);

    m_interval = new QLineEdit(this);
    SetControlId(m_interval, IDC_INTERVAL);
    m_interval->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_interval));
    // The spin button only steps the edit's value; its own text stays hidden.
    m_spin = new QSpinBox(this);
    SetControlId(m_spin, IDC_SPIN);
    m_spin->setFixedWidth(m_spin->sizeHint().height());
    m_spin->setRange(1, 60);
    connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) { m_interval->setText(QString::number(value)); });
    m_spin->setValue(10);
    m_interval->setText(QStringLiteral("10"));

    m_start = new QPushButton(QStringLiteral("Start"), this);
    SetControlId(m_start, IDOK);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    SetControlId(m_stop, IDC_STOP);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, IDCANCEL);

    auto* interval = new QHBoxLayout;
    interval->addWidget(m_interval, 1);
    interval->addWidget(m_spin);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Session:"), m_sessions);
    // A row of a layout takes no buddy: the label is given the field.
    auto* intervalLabel = new QLabel(QStringLiteral("Interval (seconds):"), this);
    intervalLabel->setBuddy(m_interval);
    m_spin->setAccessibleName(intervalLabel->text());
    fields->addRow(intervalLabel, interval);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(m_start, &QPushButton::clicked, this, &CStressTestSessionDlg::OnStart);
    connect(m_stop, &QPushButton::clicked, this, &CStressTestSessionDlg::OnStop);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_timer, &QTimer::timeout, this, &CStressTestSessionDlg::Apply);
}

void CStressTestSessionDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    // The title has to be kept before OnStop runs: both OnStart and OnStop build the caption from
    // it, and a later copy would already hold ": OFF".
    m_openingTitle = windowTitle();
    if (m_sessions->count() > 0)
        m_sessions->setCurrentIndex(0);
    OnStop();
}

void CStressTestSessionDlg::OnStart()
{
    if (m_sessions->currentText().isEmpty()) {
        m_boxes.showError(
            QStringLiteral("Error"), QStringLiteral("You must select a session defined in your own library"));
        return;
    }
    // The session is fixed here: choosing another in the box while the timer runs has no effect
    // until the next start.
    m_sessionIndex = m_sessions->currentData().toInt();
    Apply();
    m_timer.stop();
    // The longest interval gives 2,000,000 * 1000 = 2,000,000,000 milliseconds, which still fits a
    // 32-bit int.
    m_timer.start(IntervalSeconds(m_interval->text()) * 1000);
    setWindowTitle(m_openingTitle + QStringLiteral(": ON"));
    m_start->setEnabled(false);
    m_stop->setEnabled(true);
}

void CStressTestSessionDlg::OnStop()
{
    m_timer.stop();
    setWindowTitle(m_openingTitle + QStringLiteral(": OFF"));
    m_start->setEnabled(true);
    m_stop->setEnabled(false);
}

// QDialog's accept and reject both end here, so Cancel stops the timer too.
void CStressTestSessionDlg::done(int result)
{
    m_timer.stop();
    CBaseDialog::done(result);
}

void CStressTestSessionDlg::Apply()
{
    if (m_frame == nullptr)
        return;
    QCoreApplication::postEvent(
        m_frame, new RegisteredMessageEvent(MessageRegistry::type(RegisteredMessage::ApplyConfig), 0, m_sessionIndex));
}

int CStressTestSessionDlg::IntervalSeconds(const QString& text)
{
    // An interval left open (0 or nothing) would make the timer fire on
    // every pass of the event loop.
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit() && text[digits].unicode() < 0x80)
        ++digits;
    QStringView number = QStringView(text).left(digits);
    // Leading zeros go so that the length tells the size: "0000000005" becomes "5". The last digit
    // stays, so "000" becomes "0" and counts as 1 second.
    while (number.size() > 1 && number.front() == u'0')
        number = number.mid(1);
    // Nine digits fit an int. A longer number could overflow, and toInt would then give 0, which
    // the clamp would turn into the shortest interval instead of the longest.
    if (number.size() > 9)
        return kMaxIntervalSeconds;
    return std::clamp(number.toInt(), 1, kMaxIntervalSeconds);
}

} // namespace tw::shell
