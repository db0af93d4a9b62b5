#pragma once
// AplaySoundPlayer: sound files played by ALSA's "aplay -q <file>", started
// detached through the desktop opener from an argument vector (never a
// shell). A missing aplay, a missing file or one aplay cannot play end
// silently. The opener must outlive the player; UI thread only.

#include "platform/sound/SoundPlayer.h"

namespace tw::desktop {
class DesktopOpener;
}

namespace tw::sound {

class AplaySoundPlayer final : public SoundPlayer {
public:
    static constexpr const char* kProgram = "aplay";

    explicit AplaySoundPlayer(desktop::DesktopOpener& opener)
        : m_opener(opener)
    {
    }

    void PlaySoundFile(const QString& path) override;

    // The argument vector that plays the file.
    static QStringList Command(const QString& path);

private:
    desktop::DesktopOpener& m_opener;
};

} // namespace tw::sound
