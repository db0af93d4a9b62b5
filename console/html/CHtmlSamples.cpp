/*
 * Turns a sample kind into a path by plain joining, so the folder must already end in a slash; the
 * one-argument form asks the program folders for it.
 */
#include "console/html/CHtmlSamples.h"

#include "console/core/ProgramFolders.h"

namespace tw::html {

QString CHtmlSamples::GetFile(int kind)
{
    return GetFile(kind, GetProgramFolders().GetHtmlSamplesFolder());
}

QString CHtmlSamples::GetFile(int kind, const QString& samplesFolder)
{
    switch (kind) {
    case kReleaseNotes:
        return samplesFolder + QStringLiteral("ReleaseNotes.html");
    case kCoverPage:
        return samplesFolder + QStringLiteral("CoverPage.html");
    default:
        return samplesFolder + QStringLiteral("UserGuide.html");
    }
}

} // namespace tw::html
