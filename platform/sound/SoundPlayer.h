#pragma once
// SoundPlayer: plays a sound file without waiting for it, as an alarm's
// "Play sound file" does. A file that cannot be played is ignored: the
// caller hears nothing and is told nothing. The console owns one
// (AplaySoundPlayer); tests hand in their own. UI thread only.

#include <QString>

namespace tw::sound {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts playing the file and returns at once; an empty name plays
    // nothing.
    virtual void PlaySoundFile(const QString& path) = 0;
};

} // namespace tw::sound
