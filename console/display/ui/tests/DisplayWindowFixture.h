#pragma once
// Display windows in the real main frame (shown, 1200 x 900) over the
// console's own services: the display template with its window slots in a
// private folder, and the enabled state the frame's menus would show.

#include "console/customdisplay/CusDspDef.h"
#include "console/display/DspGenericFormat.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspDocTemplate.h"
#include "console/display/ui/CDspFrame.h"
#include "console/shell/tests/MainFrameFixture.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tw::display::test {

class DisplayWindowFixture : public shell::test::MainFrameFixture {
protected:
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        ASSERT_TRUE(m_slots.isValid());
        m_frame = MakeFrame();
        m_frame->resize(1200, 900);
        m_frame->show();
        m_template = std::make_unique<CDspDocTemplate>(*m_frame, m_services, m_services.alarmProcessor(),
            CDspGridView::UserActivity(), std::chrono::milliseconds(0), m_slots.path());
    }

    void TearDown() override
    {
        m_frame->Windows().CloseAll();
        m_template.reset();
        m_frame.reset();
    }

    CDspFrame* Open(const customdisplay::CCusDspDef& definition)
    {
        CDspFrame* frame = m_template->OpenCustomDisplay(definition, definition);
        QApplication::processEvents();
        return frame;
    }

    // "Services", a display of a name and a status that runs no agent scripts.
    static customdisplay::CCusDspDef ServicesDefinition()
    {
        customdisplay::CCusDspDef definition = test::MakeDefinition({ { "NA", "Name" }, { "ST", "Status" } });
        definition.SetTitle(QStringLiteral("Services"));
        definition.SetPreScript({ QStringLiteral("# {{NO_AGENT_SCRIPTS") });
        return definition;
    }

    // Gives the view of a custom display the agent's reply in slot 0 and
    // shows it, as the end of a refresh does.
    static void Feed(CDspGridView& view, const QStringList& lines, const QString& agent = QStringLiteral("a1"))
    {
        test::Reply(static_cast<CDspGenericFormat&>(view.GetFormat()), 0, agent, lines);
        view.RefreshGrid();
    }

    // The enabled state the frame's menus would show for the command.
    bool Enabled(int command) { return Updated(*m_frame, command).isEnabled(); }

    QTemporaryDir m_slots;
    std::unique_ptr<shell::CMainFrame> m_frame;
    std::unique_ptr<CDspDocTemplate> m_template;
};

} // namespace tw::display::test
