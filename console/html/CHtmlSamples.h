#pragma once
// CHtmlSamples: the sample HTML files the console installs in its "HTML
// Samples" folder, which stand in for a library's release notes, user guide
// or cover page when the library has none of its own.

#include <QString>

namespace tw::html {

class CHtmlSamples {
public:
    enum Kind : int { kReleaseNotes = 0, kUserGuide = 1, kCoverPage = 2 };

    // The sample's full path in the program's "HTML Samples" folder:
    // "ReleaseNotes.html" for kind 0, "CoverPage.html" for kind 2 and
    // "UserGuide.html" for every other kind.
    static QString GetFile(int kind);
    // The same in `samplesFolder` (ending in '/').
    static QString GetFile(int kind, const QString& samplesFolder);
};

} // namespace tw::html
