// A recording "aplay" on PATH stands in for ALSA's player.

#include "platform/sound/AplaySoundPlayer.h"
#include "platform/desktop/ProcessOpener.h"

#include "testing/EnvironmentOverride.h"
#include "testing/RecordingProgram.h"
#include "testing/TempFolder.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tw::sound {
namespace aplay_sound_player_test {

// The recorder is built from the folder and the environment, and the player keeps a reference to
// the opener, so the order of these members matters.
class AplaySoundPlayerTest : public ::testing::Test {
protected:
    testsupport::TempFolder m_folder { "tw-sound" };
    testsupport::EnvironmentOverride m_environment;
    testsupport::RecordingProgram m_aplay { m_folder, m_environment, "aplay" };
    desktop::ProcessOpener m_opener;
    AplaySoundPlayer m_player { m_opener };
};

TEST_F(AplaySoundPlayerTest, AFileIsHandedToAplayQuietlyAsOneArgumentAfterTheOptions)
{
    // A shell would split or expand the spaces, quotes, $HOME, semicolon and backticks; the name
    // arriving unchanged shows that none is involved.
    const QString file = QStringLiteral("/tmp/-alarm \"ring\" $HOME; `x`.wav");
    m_player.PlaySoundFile(file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_aplay.recorded(); }, 10000));
    const std::vector<std::string> expected { "-q", "--", file.toStdString() };
    EXPECT_EQ(m_aplay.arguments(), expected);
}

TEST_F(AplaySoundPlayerTest, NoFileAndNoPlayerStartNothingAndSayNothing)
{
    m_player.PlaySoundFile(QString());
    // Nothing signals a program that was not started, so a fixed wait gives a wrongly started one
    // time to record.
    QTest::qWait(200);
    EXPECT_FALSE(m_aplay.recorded());

    // PATH now names only an empty folder, so looking up aplay fails.
    m_environment.set("PATH", m_folder.makeFolder("empty"));
    m_player.PlaySoundFile(QStringLiteral("/tmp/ring.wav"));
    QTest::qWait(200);
    EXPECT_FALSE(m_aplay.recorded());
}

} // namespace aplay_sound_player_test
} // namespace tw::sound
