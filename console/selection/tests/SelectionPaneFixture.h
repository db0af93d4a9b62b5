/*
 * Gives a test a live pane and two ways to see what it does. Messages go through the receiver
 * registry to the frame recorder and become visible once Posted() has run the event queue; direct
 * calls to the host or the help service are recorded at once. Services() hands the fixture's
 * members to the pane, so a pane should be gone before the fixture is. The members at the end
 * build on one another, and their order of declaration is the order in which they are made.
 */
#pragma once
// A selection pane offscreen over a real authorization server, the settings
// store of a private registry of the test's own and the session of "ann":
// its frame is a receiver that records what the pane posts to it, its host
// records what the pane asks of the frame, and the guides open into a list.

#include "console/core/HelpService.h"
#include "console/core/ProgramFolders.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/messages/tests/RegisteredMessageReceiver.h"
#include "console/selection/tests/SampleFavourites.h"
#include "console/selection/tests/SelectionServerFixture.h"
#include "console/selection/ui/CSelectOptionBarTreeCtrl.h"
#include "console/selection/ui/CSelectionDlg.h"
#include "console/selection/ui/SelectionPaneHost.h"
#include "console/settings/ApplicationState.h"
#include "console/settings/CSettingsStore.h"
#include "console/settings/PrefsStorage.h"
#include "console/ui/CMyXTOutBarCtrl.h"
#include "console/ui/OutBarSharedState.h"
#include "testing/PrivateRegistry.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace tw::selection::test {

// What the pane posted to the main frame: "<message>|<wParam>|<lParam hex>".
class FrameRecorder final : public shell::test::RegisteredMessageReceiver {
public:
    // In the order of delivery; nothing clears it, so a test sees the messages of its earlier
    // steps too.
    QStringList posted;

protected:
    void Received(const QString& name, const shell::RegisteredMessageEvent& message) override
    {
        // The prefix is cut by its length, without a look at the text. A message
        // "RegisteredMessage::X" with wParam 3 and lParam 26 is recorded as "X|3|1a".
        posted << QStringLiteral("%1|%2|%3")
                      .arg(name.mid(int(qstrlen("RegisteredMessage::"))))
                      .arg(message.wParam())
                      .arg(message.lParam(), 0, 16);
    }
};

class RecordingPaneHost final : public SelectionPaneHost {
public:
    explicit RecordingPaneHost(quint32 frame)
        : m_frame(frame)
    {
    }
    quint32 FrameReceiver() const override { return m_frame; }
    // The recorder has no window, so whatever asks for the main window gets null here.
    QWidget* MainWindow() const override { return nullptr; }
    void OpenDocumentationFile(const QString& path) override { calls << QStringLiteral("document|") + path; }
    void ShowHtmlPage(const QString& title, const QStringList& page) override
    {
        // The title goes into the list of calls and the body into `pages`, so the nth "page|" call
        // belongs to the nth page.
        calls << QStringLiteral("page|") + title;
        pages << page.join(u'\n');
    }
    void OpenFileExplorer() override { calls << QStringLiteral("file explorer"); }
    void OpenFileSecurityExplorer() override { calls << QStringLiteral("file security explorer"); }
    void OpenRegistryExplorer() override { calls << QStringLiteral("registry explorer"); }
    void ShowCurrentAlarms() override { calls << QStringLiteral("current alarms"); }
    void RunManager(int kind, int source) override { calls << QStringLiteral("manager|%1|%2").arg(kind).arg(source); }
    bool PreviewSession(int source, int index) override
    {
        calls << QStringLiteral("preview|%1|%2").arg(source).arg(index);
        // The answer is the test's to choose, and it has to be set before the step that asks for
        // the preview.
        return previewAnswer;
    }
    void RunFavouritesManager(QWidget*) override { calls << QStringLiteral("favourites manager"); }
    void ExportTerminalDefinitions() override { ++exports; }
    html::HtmlPageContext PageContext() const override { return {}; }

    QStringList calls;
    QStringList pages;
    bool previewAnswer = false;
    // Exports are counted here and leave no line in `calls`.
    int exports = 0;

private:
    quint32 m_frame;
};

class RecordingHelp final : public HelpService {
public:
    void Open(const HelpRequest& request) override { requests << request; }
    QList<HelpRequest> requests;
};

class SelectionPaneFixture : public SelectionServerFixture {
protected:
    void SetUp() override
    {
        SelectionServerFixture::SetUp();
        // Runs after the base has its server and session; a failure here ends the test before its
        // body.
        ASSERT_TRUE(m_folders.Init());
    }
    void TearDown() override
    {
        // The registry must forget the recorder while both still exist; the base is torn down
        // after that.
        m_receivers.remove(m_frameId);
        SelectionServerFixture::TearDown();
    }

    SelectionPaneServices Services(bool simpleUi = false)
    {
        // The braces fill the services by position, so an added or moved service needs the same
        // change in this list.
        return { m_session, m_mappings, m_stores, m_prefs, m_prefsStorage, m_settings, m_favourites, m_receivers,
            m_boxes, m_help, m_folders, m_outBarState, m_host, simpleUi };
    }
    // A pane shown offscreen, its categories built.
    std::unique_ptr<CSelectionDlg> MakePane(bool favourites = false, bool simpleUi = false)
    {
        // Without a parent widget the returned pointer is the pane's sole owner, and the pane goes
        // when the test drops it.
        auto pane = std::make_unique<CSelectionDlg>(Services(simpleUi), nullptr);
        // The mode is settled before the pane is shown. A favourites pane is made as a secondary
        // pane, any other as the main one.
        pane->SetFavouritesMode(favourites);
        pane->SetMainPane(!favourites);
        pane->resize(240, 480);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        return pane;
    }
    // Delivers what was posted (to the pane and to the frame).
    QStringList Posted()
    {
        // What is still queued after the first round goes out in the second, before the list is
        // read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        return m_frame.posted;
    }
    static QStringList FolderTexts(const CSelectionDlg& pane)
    {
        QStringList texts;
        for (int folder = 0; folder < pane.OutBar()->GetFolderCount(); ++folder)
            texts << pane.OutBar()->GetFolderText(folder);
        return texts;
    }

    // Before the application state, which takes its user registry.
    testsupport::PrivateRegistry m_registry;
    settings::ApplicationState m_state;
    // Takes m_state, and m_prefsStorage below takes this store in turn, so the three have to stay
    // in this order.
    settings::CSettingsStore m_settings { m_state, *m_client, true };
    settings::PrefsStorage m_prefsStorage { m_prefs, m_settings, *m_client, m_session, m_services, QString() };
    CProgramFolders m_folders;
    shell::ReceiverRegistry m_receivers;
    FrameRecorder m_frame;
    // Registers the recorder while the fixture is built, hence after m_receivers and m_frame and
    // before m_host, which is given the number.
    quint32 m_frameId = m_receivers.add(&m_frame);
    RecordingPaneHost m_host { m_frameId };
    RecordingHelp m_help;
    ui::OutBarSharedState m_outBarState;
    sample_favourites::SampleFavourites m_favourites;
};

} // namespace tw::selection::test
