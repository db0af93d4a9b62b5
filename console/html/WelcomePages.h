#pragma once
// The console's welcome pages: which one a new viewer shows, and whether a
// page carries the "Show this screen next time" check box.

#include <QString>
#include <QtGlobal>

namespace tw::html {

enum WelcomePage : int {
    kWelcomePage = 1870,
    kUpgradeWelcomePage = 1891, // after an upgrade from a build below 4097
    kSimpleWelcomePage = 1951, // the simple user interface's, for the user "Tarnwell"
};

// The simple page under "-sui" for the user "Tarnwell" (any case); else the
// upgrade page when the previous build is not 0 and below 4097; else the
// welcome page.
WelcomePage ChooseWelcomePage(bool simpleUi, const QString& userName, quint32 previousBuild);

// Whether the page's HTML holds an element with the id "chkShowAgain".
bool DeclaresShowAgain(const QString& html);

} // namespace tw::html
