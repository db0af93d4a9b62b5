#pragma once
// What the offscreen display window tests share: the real main frame,
// shown at a fixed size, and the display template over the console's
// services with its own folder of window slots.

#include "console/display/ui/CDspDocTemplate.h"
#include "console/display/ui/CDspGridView.h"
#include "console/shell/tests/MainFrameFixture.h"

#include <QTemporaryDir>

#include <chrono>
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
        m_template = std::make_unique<CDspDocTemplate>(
            *m_frame, m_services, m_absent, CDspGridView::UserActivity(), std::chrono::milliseconds(0), m_slots.path());
    }

    void TearDown() override
    {
        m_frame->Windows().CloseAll();
        m_template.reset();
        m_frame.reset();
    }

    QTemporaryDir m_slots;
    std::unique_ptr<shell::CMainFrame> m_frame;
    std::unique_ptr<CDspDocTemplate> m_template;
};

} // namespace tw::display::test
