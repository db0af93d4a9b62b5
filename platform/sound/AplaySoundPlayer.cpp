#include "platform/sound/AplaySoundPlayer.h"

#include "platform/desktop/DesktopOpener.h"

#include <QStringList>

namespace tw::sound {

QStringList AplaySoundPlayer::Command(const QString& path)
{
    // "--" ends aplay's options, so a file whose name begins with "-" is
    // still a file.
    return { QString::fromLatin1(kProgram), QStringLiteral("-q"), QStringLiteral("--"), path };
}

void AplaySoundPlayer::PlaySoundFile(const QString& path)
{
    if (path.isEmpty())
        return;
    // Failing to start aplay is as silent as aplay failing to play.
    (void)m_opener.Start(Command(path), QString());
}

} // namespace tw::sound
