/*
 * Loads the supplier's branding from a text file in the program folder and supplies the background
 * logo. Initialise must succeed first: it copies the value of each known key into its member and
 * then derives the two switches from their texts. LoadLogo relies on those switches and file
 * names, and falls back to a picture drawn in code.
 */
#include "console/settings/CResellerConfig.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/core/TextFile.h"
#include "console/core/VersionInfo.h"

#include <QFileInfo>

#include <utility>

namespace tw::settings {

CResellerConfig::CResellerConfig(QString programFolder, MessageBoxPresenter& boxes)
    : m_programFolder(std::move(programFolder))
    , m_boxes(boxes)
{
}

bool CResellerConfig::Initialise()
{
    const QString path = m_programFolder + QLatin1String(kFileName);
    QStringList lines;
    if (!CTextFile(path).ReadWithoutMark(lines, false)) {
        // The file's product name is not known yet: the version record's.
        m_boxes.showError(CVersionInfo().GetProductName(),
            QStringLiteral("The configuration file \"") + path
                + QStringLiteral("\" cannot be loaded.\n \nMake sure that you have not deleted this file."));
        return false;
    }
    // Keys are matched as plain prefixes, so a new key must not begin with an existing one, or its
    // lines would set both members. A key with nothing after it stores an empty text over the
    // built-in default.
    const std::pair<const char*, QString*> keys[] = {
        { "#BITMAP", &m_logo },
        { "#BLANKDESKTOP", &m_blankDesktopText },
        { "#VELDAFLAG", &m_badgeText },
        { "#PRODUCT", &m_product },
        { "#RESELLER", &m_reseller },
        { "#RUNTIMEBITMAP", &m_runtimeLogo },
        { "#RUNTIMETITLE", &m_runtimeTitle },
        { "#SUPPORT", &m_email },
        { "#URL", &m_url },
    };
    const QLatin1String textKey("#TEXT");
    m_textLines.clear();
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(textKey)) {
            const QString value = trimmed.mid(textKey.size()).trimmed();
            m_textLines.append(value.isEmpty() ? QStringLiteral(" ") : value);
            continue;
        }
        for (const auto& [key, member] : keys) {
            const QLatin1String name(key);
            if (trimmed.startsWith(name))
                *member = trimmed.mid(name.size()).trimmed();
        }
    }
    // The switches are set only after the whole file is read, because a later line may replace the
    // text. Any other text, an empty one included, leaves the switch at its default.
    if (m_badgeText.startsWith(QLatin1Char('n'), Qt::CaseInsensitive))
        m_badge = false;
    if (m_blankDesktopText.startsWith(QLatin1Char('y'), Qt::CaseInsensitive))
        m_blankDesktop = true;
    return true;
}

QImage CResellerConfig::LoadLogo(bool simpleInterface) const
{
    if (m_blankDesktop)
        return {};
    // A missing runtime logo leads to the built-in picture, not to the ordinary logo.
    const QString& name = simpleInterface ? m_runtimeLogo : m_logo;
    if (name.isEmpty())
        return BuiltInLogo();
    const QImage image(m_programFolder + name);
    return image.isNull() ? BuiltInLogo() : image;
}

QImage CResellerConfig::BuiltInLogo()
{
    // A plain banner in the console's colours; suppliers ship their own.
    QImage logo(240, 64, QImage::Format_RGB32);
    logo.fill(QColor(0x1f, 0x3a, 0x5f));
    // The bar covers rows 48 to 55 and columns 16 to 223, which leaves 16 pixels free at each side
    // and 8 below.
    for (int y = 48; y < 56; ++y) {
        for (int x = 16; x < 224; ++x)
            logo.setPixelColor(x, y, QColor(0xe8, 0xa3, 0x3d));
    }
    return logo;
}

} // namespace tw::settings
