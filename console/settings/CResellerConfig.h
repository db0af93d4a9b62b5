#pragma once
// CResellerConfig: the branding of "Configuration.cfg" in the program
// folder, read once at start-up: product and supplier names, support
// addresses, logos, the simple interface's title, the background's text
// lines and two switches.
//
// File format: text lines. A line carries a key when, trimmed, it begins
// with the key (case-sensitive); its value is the rest of the line, trimmed.
// The last line of a key wins, except "#TEXT", whose every line adds its
// value (an empty one as " ") to the text lines in file order. Every other
// line is a comment. "#VELDAFLAG" beginning with n or N hides the badge;
// "#BLANKDESKTOP" beginning with y or Y makes the background blank.
//
// The file is mandatory: without it Initialise shows why through the
// message-box presenter and fails, and the console does not start. UI thread
// only; nothing writes the values after Initialise.

#include "console/core/Branding.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace tw {
class MessageBoxPresenter;
}

namespace tw::settings {

class CResellerConfig final : public BrandingNames {
public:
    static constexpr const char* kFileName = "Configuration.cfg";
    // The maker's own texts, used where the file names none.
    static constexpr const char* kMakerUrl = "https://www.tarnwell.example";
    static constexpr const char* kMakerName = "QUENRA";
    static constexpr const char* kMakerEmail = "support@tarnwell.example";

    // `programFolder` ends in '/'; `boxes` must outlive the object.
    CResellerConfig(QString programFolder, MessageBoxPresenter& boxes);

    // Reads the file; false, after the error box, when it cannot be read.
    bool Initialise();

    QString GetProduct() const override { return m_product; }
    QString GetReseller() const override { return m_reseller; }
    QString GetUrl() const { return m_url; }
    QString GetEmail() const { return m_email; }
    QString GetRuntimeTitle() const { return m_runtimeTitle; }
    const QStringList& GetTextLines() const { return m_textLines; }
    bool IsBlankDesktop() const { return m_blankDesktop; }
    bool ShowBadge() const { return m_badge; }

    // The logo of the background: the runtime logo with the simple
    // interface, else the logo, read from the program folder; the built-in
    // picture when none is named or it cannot be read. A null image in
    // blank-desktop mode.
    QImage LoadLogo(bool simpleInterface) const;
    static QImage BuiltInLogo();

private:
    QString m_programFolder;
    MessageBoxPresenter& m_boxes;
    bool m_blankDesktop = false;
    bool m_badge = true;
    QString m_logo;
    QString m_blankDesktopText;
    QString m_badgeText = QStringLiteral("Yes");
    QString m_url = QLatin1String(kMakerUrl);
    QString m_product;
    QString m_reseller = QLatin1String(kMakerName);
    QString m_runtimeLogo;
    QString m_runtimeTitle;
    QString m_email = QLatin1String(kMakerEmail);
    QStringList m_textLines;
};

} // namespace tw::settings
