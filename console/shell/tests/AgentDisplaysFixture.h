#pragma once
// The main frame with the real display windows and the project's agent:
// a session that may do everything, the agent defined as "box", the custom
// display "Disks" saved in the user's "Custom Displays" on the server and
// read back, and "Services" in the mapped library "Standard"; both display
// the agent's name and "disk". The displays' start parameters choose "box".

#include "agent/tests/AgentProcess.h"
#include "console/agentlinks/tests/LinkTestBed.h"
#include "console/customdisplay/CusDspList.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspGridView.h"
#include "console/mappings/Mapping.h"
#include "console/mappings/MappingKinds.h"
#include "console/shell/displays/DspTemplateWindows.h"
#include "console/shell/tests/AgentDisplay.h"
#include "console/shell/tests/MainFrameFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tw::shell::test {

class AgentDisplaysFixture : public MainFrameFixture {
protected:
    // The agent started with `agentConfig`, "Disks" filed in `folder`.
    void StartAgentDisplays(const std::vector<std::string>& agentConfig, const QString& folder)
    {
        access::CAccessProfile everything;
        everything.Set(QStringLiteral("Testers"), QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char('1')));
        LogOnWithProfile(QStringLiteral("tester"), QStringLiteral("secret"), everything);
        m_agent = std::make_unique<agent::testing::AgentProcess>(agentConfig);
        ASSERT_TRUE(m_agent->SetKey(0, connections::testing::kServerKeys[0]));
        ASSERT_TRUE(m_agent->Start()) << m_agent->Output();
        m_services.agentDefinitions().AddAgentFields(QStringLiteral("box"), QStringLiteral("127.0.0.1"),
            QString::number(m_agent->Port()), {}, {}, {}, true, true, 5);
        customdisplay::CCusDspList& own = m_services.customDisplays();
        own.Add(AgentDisplay(QStringLiteral("Disks"), folder));
        QString error;
        ASSERT_TRUE(own.Save(error)) << error.toStdString();
        own.FreeEntries();
        ASSERT_TRUE(own.Load(nullptr, error)) << error.toStdString();
        definitions::CMappings& mappings = m_services.mappings();
        m_library = mappings.MapLibrary(QStringLiteral("Standard"), definitions::kMappedCustomDisplays);
        ASSERT_GE(m_library, 0);
        mappings.GetAt(m_library).GetCustomDisplays().Add(AgentDisplay(QStringLiteral("Services")));
    }

    // The frame, shown, with the display windows.
    std::unique_ptr<CMainFrame> MakeDisplayFrame()
    {
        auto frame = MakeFrame();
        frame->resize(1000, 800);
        frame->show();
        EXPECT_TRUE(m_slotFolder.isValid());
        auto windows = std::make_unique<DspTemplateWindows>(*frame, m_services, display::CDspGridView::UserActivity(),
            std::chrono::milliseconds(0), m_slotFolder.path());
        windows->Template().SetParametersDialog([](display::CDspGridView&, const QStringList&) {
            return std::optional<display::StartParameters>({ { QStringLiteral("box") }, {}, {}, {} });
        });
        frame->SetDisplayTemplate(std::move(windows));
        return frame;
    }

    // The grid view of the open display window of that title; null for none.
    static display::CDspGridView* ViewOf(CMainFrame& frame, const QString& title)
    {
        for (const OpenWindow& window : frame.Windows().Windows(WindowKind::Display)) {
            if (auto* display = dynamic_cast<display::CDspFrame*>(window.window.data());
                display != nullptr && window.definition == title)
                return &display->GetGridView();
        }
        return nullptr;
    }

    // The view shows the agent's one row.
    void ExpectAgentRow(display::CDspGridView& view) const
    {
        ASSERT_TRUE(connections::testing::WaitUntil([&] { return view.Model().rowCount() == 1; }, 30000))
            << view.GetDefinition().GetTitle().toStdString() << ": " << m_agent->Output();
        EXPECT_EQ(view.Model().index(0, 0).data().toString(), QStringLiteral("box"));
        EXPECT_EQ(view.Model().index(0, 1).data().toString(), QStringLiteral("disk"));
    }

    struct OpenDisplays {
        display::CDspGridView* disks = nullptr;
        display::CDspGridView* services = nullptr;
    };
    // Both displays open, each with the origin of its source and the agent's
    // row; their views (null for one that is not open).
    OpenDisplays ExpectBothDisplays(CMainFrame& frame) const
    {
        EXPECT_EQ(frame.Windows().Windows(WindowKind::Display).size(), 2);
        const OpenDisplays open { ViewOf(frame, QStringLiteral("Disks")), ViewOf(frame, QStringLiteral("Services")) };
        const std::pair<display::CDspGridView*, QString> expected[]
            = { { open.disks, QStringLiteral("Own") }, { open.services, QStringLiteral("Library: Standard") } };
        for (const auto& [view, origin] : expected) {
            EXPECT_NE(view, nullptr) << origin.toStdString();
            if (view == nullptr)
                continue;
            EXPECT_EQ(view->GetDefinition().GetOrigin(), origin);
            ExpectAgentRow(*view);
        }
        return open;
    }

    std::unique_ptr<agent::testing::AgentProcess> m_agent;
    int m_library = -1;
    QTemporaryDir m_slotFolder;
};

} // namespace tw::shell::test
