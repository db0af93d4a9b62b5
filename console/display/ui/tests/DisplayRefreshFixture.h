#pragma once
// What the refresh tests of displays share: the real main frame over the
// console's services, logged on to the real authorization server, the
// display template with short reconnect delays, agent definitions on
// loopback, the start parameters the test chooses, and a custom display
// definition whose scripts print one row per agent.

#include "console/agentlinks/tests/LinkTestBed.h"
#include "console/agents/AgentDefinitions.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspDocTemplate.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/shell/tests/MainFrameFixture.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace tw::display::test {

class DisplayRefreshFixture : public shell::test::MainFrameFixture {
protected:
    static constexpr std::chrono::milliseconds kRefusedDelay { 600 };
    static constexpr std::chrono::milliseconds kOtherDelay { 300 };

    void SetUp() override
    {
        MainFrameFixture::SetUp();
        ASSERT_TRUE(m_slots.isValid());
        // A session that may connect to every kind of agent.
        access::CAccessProfile everything;
        everything.Set(QStringLiteral("Testers"), QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char('1')));
        LogOnWithProfile(QStringLiteral("tester"), QStringLiteral("secret"), everything);
        m_frame = MakeFrame();
        m_frame->resize(1200, 900);
        m_frame->show();
        MakeTemplate(std::chrono::milliseconds(0));
    }

    void TearDown() override
    {
        m_frame->Windows().CloseAll();
        m_template.reset();
        m_frame.reset();
    }

    // With `choose` the start parameters are the test's, else the
    // "Parameters" dialog's.
    void MakeTemplate(std::chrono::milliseconds repaintDelay, bool choose = true)
    {
        m_template = std::make_unique<CDspDocTemplate>(*m_frame, m_services, m_services.alarmProcessor(),
            CDspGridView::UserActivity(), repaintDelay, m_slots.path());
        if (choose)
            m_template->SetParametersDialog([this](CDspGridView&, const QStringList&) { return m_choice; });
        m_template->SetReconnectDelays({ kRefusedDelay, kOtherDelay });
    }

    // The key the console's store and the test agents share.
    static std::string Key() { return connections::testing::kServerKeys[0]; }

    void AddAgent(const QString& title, std::uint16_t port, const QString& description = {})
    {
        m_services.agentDefinitions().AddAgentFields(
            title, QStringLiteral("127.0.0.1"), QString::number(port), {}, description, {}, true, true, 5);
    }

    // A display of one column, refreshed every 30 seconds, whose Windows NT
    // and UNIX scripts print "NA : disk" and close the entry.
    static customdisplay::CCusDspDef Definition(const QString& title, const QStringList& preScript = {})
    {
        customdisplay::CCusDspDef made = MakeDefinition({ { "NA", "Name" } });
        made.SetTitle(title);
        made.SetRefreshInterval(30);
        made.SetPreScript(preScript);
        made.SetMainScriptNT({ QStringLiteral("print \"NA : disk\\n\";"), QStringLiteral("print \"@\\n\";") });
        made.SetMainScriptUNIX(
            { QStringLiteral("#!/bin/sh"), QStringLiteral("echo 'NA : disk'"), QStringLiteral("echo '@'") });
        made.SetEditableFlag(1);
        return made;
    }

    // Opens the display with the agents the start parameters give it.
    CDspFrame* OpenOn(const customdisplay::CCusDspDef& definition, const QStringList& agents)
    {
        m_choice = StartParameters { agents, {}, {}, {} };
        CDspFrame* frame = m_template->OpenCustomDisplay(definition, definition);
        QApplication::processEvents();
        return frame;
    }

    static bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000)
    {
        return connections::testing::WaitUntil(done, timeoutMs);
    }
    // Runs the event loop for `ms`.
    static void Pump(int ms)
    {
        WaitUntil([] { return false; }, ms);
    }

    // Column `column`'s texts of the shown rows.
    static QStringList Column(CDspGridView& view, int column)
    {
        QStringList texts;
        for (int row = 0; row < view.Model().rowCount(); ++row)
            texts.append(view.Model().index(row, column).data().toString());
        return texts;
    }

    QTemporaryDir m_slots;
    std::optional<StartParameters> m_choice;
    std::unique_ptr<shell::CMainFrame> m_frame;
    std::unique_ptr<CDspDocTemplate> m_template;
};

} // namespace tw::display::test
