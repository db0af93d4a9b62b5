#pragma once
// The two fixed pages of a book: the navigation bar (logo, then one row per
// heading, level-1 headings in bold after a spacer row) and the frame set
// page that shows it on the left and the contents page on the right. Links
// and sources are given as finished addresses (file URLs, or the branding's
// web address), which are escaped as attribute values; the headings' numbers
// and titles are the writer's mark-up and are not escaped. Pure.

#include <QList>
#include <QString>
#include <QStringList>

namespace tw::html {

struct BookNavigationEntry {
    QString number; // the outline number followed by two blanks
    QString title;
    QString link; // the contents page's address with the heading's anchor
};

// The file URL of a local path, with the fragment when one is given.
QString FileAddress(const QString& path, const QString& fragment = {});

// "Navigator.htm": the logo (linked to `homeAddress`, shown in the main
// frame, when IsWebPageWithHost takes it; unlinked otherwise) and the
// entries.
QStringList BookNavigatorLines(
    const QList<BookNavigationEntry>& entries, const QString& logoAddress, const QString& homeAddress);
// The frame set page titled "<reseller> Report", the reseller's name escaped
// as the branding's texts are on every page.
QStringList BookFrameSetLines(const QString& reseller, const QString& navigatorAddress, const QString& contentsAddress);

} // namespace tw::html
