#pragma once
// The text lines under the logo of the console's empty window area, in
// display order. Built-in candidates first: a blank line, the version text
// and the special build (left out when empty); with all lines also a blank
// line, the web address and the e-mail address. A candidate without text is
// left out; none is taken when the branding suppresses the built-in lines.
// The branding's own extra lines always follow. Pure.

#include <QString>
#include <QStringList>

namespace tw::ui {

struct BackgroundTexts {
    QString version;
    QString specialBuild;
    QString url;
    QString email;
    bool brandingOnly = false;
    QStringList extraLines;
};

QStringList BuildBackgroundLines(const BackgroundTexts& texts, bool allLines);

} // namespace tw::ui
