/*
 * Answers a main frame's requests for displays while keeping them for a test to look at
 * afterwards. The calls that open a custom or saved display note the request first, then have the
 * frame itself make the window, so the test gets a window the frame knows. Facts run the other
 * way: they are stored here per window, and the frame reads them back.
 */
#pragma once
// A display template for the main frame's tests of what it asks of one:
// it notes every request, and opens a plain document window of kind
// Display for a custom or saved display, titled by its definition.

#include "console/customdisplay/CusDspDef.h"
#include "console/display/CSavedDisplay.h"
#include "console/display/DisplayDefinitions.h"
#include "console/frame/CDocumentFrame.h"
#include "console/messages/MessageMap.h"
#include "console/shell/ui/CMainFrame.h"
#include "console/shell/ui/DisplayTemplate.h"

#include <QHash>
#include <QPointer>

#include <vector>

namespace tw::shell::test {

// A display window that notes the settings changes it is told about.
class PlainDisplay final : public CDocumentFrame {
public:
    explicit PlainDisplay(const QString& title)
    {
        setWindowTitle(title);
        // Without this entry the window's message map would not lead to OnChangeCfg, and changes
        // would stay empty.
        m_messages.On(RegisteredMessage::ChangeCfg, &PlainDisplay::OnChangeCfg);
    }
    void OnChangeCfg(qint64 wParam, qint64) { changes.append(wParam); }
    QList<qint64> changes;
};

class RecordingDisplays final : public DisplayTemplate {
public:
    explicit RecordingDisplays(CMainFrame& frame)
        : m_frame(frame)
    {
    }

    // Only the first definition counts: it gives both the note and the window title.
    QWidget* OpenDisplay(const customdisplay::CCusDspDef& definition, const customdisplay::CCusDspDef&) override
    {
        custom << definition.GetTitle();
        return open(definition.GetTitle());
    }
    QWidget* OpenSavedDisplay(const display::CSavedDisplay& display, const QStringList& parameters) override
    {
        saved.push_back(display);
        // Adds one entry per call, even for an empty list, so startParameters[i] belongs to
        // saved[i].
        startParameters << parameters;
        return open(display.HasCustomDisplay() ? display.GetCustomDisplay().GetTitle() : display.GetTitle());
    }
    QWidget* OpenBuiltInDisplay(int type) override
    {
        // Built-in types are noted but get no window, so the caller receives null.
        builtIn << type;
        return nullptr;
    }
    void SetAlarm(QWidget& display, const display::DisplayAlarm* alarm) override
    {
        // A null alarm is noted as "-", so taking the alarm off a window titled "Disk" reads
        // "Disk: -".
        alarms << QStringLiteral("%1: %2").arg(display.windowTitle(), alarm ? alarm->GetTitle() : QStringLiteral("-"));
    }
    void SetFilter(QWidget& display, const display::DisplayFilter* filter) override
    {
        filters << QStringLiteral("%1: %2").arg(
            display.windowTitle(), filter ? filter->GetTitle() : QStringLiteral("-"));
    }
    const display::DisplayAlarm* Alarm(QWidget&) const override { return nullptr; }
    const display::DisplayFilter* Filter(QWidget&) const override { return nullptr; }
    std::optional<DisplayFacts> Facts(QWidget& display) const override
    {
        // A window without stored facts gives nullopt rather than default facts.
        if (!m_facts.contains(&display))
            return std::nullopt;
        return m_facts.value(&display);
    }

    void SetFacts(QWidget* display, const DisplayFacts& facts) { m_facts.insert(display, facts); }

    QStringList custom;
    std::vector<display::CSavedDisplay> saved;
    QList<QStringList> startParameters;
    QList<int> builtIn;
    QStringList alarms;
    QStringList filters;

private:
    QWidget* open(const QString& title)
    {
        const Result<PlainDisplay*> opened = m_frame.OpenDocument<PlainDisplay>(WindowKind::Display, title, title);
        // An open that fails comes back as null.
        return opened ? *opened : nullptr;
    }

    CMainFrame& m_frame;
    QHash<QWidget*, DisplayFacts> m_facts;
};

} // namespace tw::shell::test
