#include "console/html/HtmlCoverPage.h"

#include "console/html/tests/HtmlTestFolder.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace html_cover_page_test {

using namespace tw::html;
using namespace Qt::StringLiterals;

// The local file a browser shows for the first image of `lines`, read as a
// page saved at `pagePath`: the source attribute's value, its mark-up
// unescaped, resolved against the page's own address.
QString shownImage(const QStringList& lines, const QString& pagePath)
{
    static const QRegularExpression source(u"src=\"([^\"]*)\""_s);
    const QRegularExpressionMatch match = source.match(lines.join(u'\n'));
    if (!match.hasMatch())
        return {};
    QString value = match.captured(1);
    for (const auto& [entity, character] :
        { std::pair { u"&lt;"_s, u"<"_s }, { u"&gt;"_s, u">"_s }, { u"&quot;"_s, u"\""_s }, { u"&amp;"_s, u"&"_s } })
        value.replace(entity, character);
    const QUrl shown = QUrl::fromLocalFile(pagePath).resolved(QUrl(value, QUrl::StrictMode));
    return shown.hasQuery() || shown.hasFragment() ? QString() : shown.toLocalFile();
}

// A library's cover shows the program's logo wherever the program is
// installed: a "#", "?", "%", a blank or a letter beyond ASCII in a folder's
// name stays part of the logo's path instead of starting a fragment or a
// query or reading as an escape.
TEST(HtmlCoverPageTest, ALibraryCoverShowsTheLogoOfAnyFolder)
{
    tw::html::test::HtmlTestFolder files;
    for (const std::string folder :
        { "Various", "Tools #2", "What?", "100%25 sure", "R&D \"x\"", "Caf\xC3\xA9 <new>", "a%b" }) {
        files.folder.makeFolder(folder);
        files.write(folder + "/Logo.gif", { u"GIF89a"_s });
        const QString various = files.path(folder + "/");
        const QStringList cover = LibraryCoverLines(
            { u"<p>Library</p>"_s, u"<img border=\"0\" src=\"QuenraLogo.gif\" alt=\"logo\">"_s }, various);
        EXPECT_EQ(cover.first(), u"<p>Library</p>"_s);
        const QString shown = shownImage(cover, files.path("tmp/KorTemp.htm"));
        EXPECT_EQ(shown, various + u"Logo.gif"_s) << folder << ": " << cover.last().toStdString();
        EXPECT_TRUE(QFileInfo(shown).isFile()) << folder;
    }
}

} // namespace html_cover_page_test
