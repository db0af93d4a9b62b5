#pragma once
// What the tests of a display's scripts share: the refresh fixture's real
// main frame and display template, the fake agent answering every results
// request with the reply the test sets, real perl behind the console's
// launcher, the console's own Perl thread running, traces of the scripts in
// the log window, and the log caught.

#include "console/core/tests/LogCapture.h"
#include "console/display/ui/tests/DisplayRefreshFixture.h"
#include "console/scripts/tests/PerlLauncherOnPath.h"
#include "console/settings/PrefsTable.h"

#include "agent/fake/FakeAgent.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"

#include <gtest/gtest.h>

#include <mutex>

namespace tw::display::test {

class DisplayScriptsFixture : public DisplayRefreshFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_perl.IsValid());
        DisplayRefreshFixture::SetUp();
        ASSERT_TRUE(m_services.perlThread().StartThread());
        m_services.prefs().SetValue(settings::kLogfileShow, 3);
        m_services.diagnosticLog().SetDiagnosticLogOptions(false, true, false, true, QString());
        m_log = std::make_unique<tw::test::LogCapture>(m_services.diagnosticLog());
    }

    void TearDown() override
    {
        DisplayRefreshFixture::TearDown();
        m_log.reset();
    }

    // A fake agent of that type answering each results request with the
    // reply's lines as its script output (and `dosOutput` as the command
    // file's output).
    agent::fake::FakeAgent& StartAgent(
        std::uint32_t typeWord = agent::fake::kWordUnixLinux, const QStringList& dosOutput = {})
    {
        agent::fake::FakeAgentOptions options;
        options.keys = { Key() };
        options.typeWord = typeWord;
        m_agents.push_back(std::make_unique<agent::fake::FakeAgent>(options));
        agent::fake::FakeAgent& agent = *m_agents.back();
        EXPECT_TRUE(agent.Start());
        agent::fake::FakeRule rule;
        rule.opcode = net::agent::opcode::kResults;
        rule.replies = { [this, dosOutput](net::CAgentMessage& reply) {
            const std::lock_guard lock(m_replyLock);
            reply.Put(net::agent::kScriptOutput, Texts(m_reply));
            if (!dosOutput.isEmpty())
                reply.Put(net::agent::kDosOutput, Texts(dosOutput));
        } };
        agent.AddRule(rule);
        return agent;
    }
    void SetReply(const QStringList& lines)
    {
        const std::lock_guard lock(m_replyLock);
        m_reply = lines;
    }

    // A one-column display ("NA", "Name") with the scripts given.
    static customdisplay::CCusDspDef Scripted(
        const QString& title, const QStringList& preScript, const QStringList& postScript)
    {
        customdisplay::CCusDspDef made = Definition(title, preScript);
        made.SetPostScript(postScript);
        return made;
    }

    // The script of the last trace of that title ("<run title> - PERL
    // Script"), without its line numbers.
    QStringList Traced(const QString& runTitle)
    {
        const std::vector<const CLogEntry*> found
            = m_log->WithTitle(QStringLiteral("\"%1\" - PERL Script").arg(runTitle));
        if (found.empty())
            return {};
        QStringList lines;
        for (const QString& line : found.back()->GetLines())
            lines << line.mid(line.indexOf(QLatin1String(": ")) + 2);
        return lines;
    }

    // Waits until a refresh of the view has shown every agent's reply.
    bool Refreshed(CDspGridView& view, std::uint32_t replies = 1)
    {
        return WaitUntil([&] { return view.GetReplyCount() == replies && !view.IsRepaintPending(); });
    }

    static std::vector<std::string> Texts(const QStringList& lines)
    {
        std::vector<std::string> texts;
        for (const QString& line : lines)
            texts.push_back(line.toStdString());
        return texts;
    }

    scripts::test::PerlLauncherOnPath m_perl;
    std::unique_ptr<tw::test::LogCapture> m_log;
    std::vector<std::unique_ptr<agent::fake::FakeAgent>> m_agents;
    std::mutex m_replyLock;
    QStringList m_reply { QStringLiteral("NA : disk"), QStringLiteral("@") };
};

} // namespace tw::display::test
