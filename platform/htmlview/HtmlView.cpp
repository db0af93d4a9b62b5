#include "platform/htmlview/HtmlView.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace tw::htmlview {

HtmlView::HtmlView(QWidget* parent)
    : QTextBrowser(parent)
{
}

Result<HtmlView::PageKind> HtmlView::Open(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::error(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::encodingForHtml(bytes).value_or(QStringDecoder::Utf8));
    const QString html = decoder.decode(bytes);
    if (IsFrameset(html))
        return PageKind::Framed;
    const QFileInfo info(path);
    m_path = info.absoluteFilePath();
    setSearchPaths({ info.absolutePath() });
    // Through the source, so that the page joins the history; the same page
    // again is read anew.
    const QUrl url = QUrl::fromLocalFile(m_path);
    if (source() == url)
        reload();
    else
        setSource(url, QTextDocument::HtmlResource);
    return PageKind::Shown;
}

void HtmlView::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    // Every followed link comes here (QTextBrowser's own desktop opening is
    // off): an address outside the local files is not the view's to load.
    const QString scheme = name.scheme();
    if (scheme.isEmpty() || scheme == QLatin1String("file") || scheme == QLatin1String("qrc")) {
        QTextBrowser::doSetSource(name, type);
        return;
    }
    if (m_externalLink)
        m_externalLink(name);
}

void HtmlView::Print(QPrinter& printer) const
{
    document()->print(&printer);
}

bool HtmlView::SetZoom(int level)
{
    if (level < kMinimumZoom || level > kMaximumZoom || level == m_zoom)
        return false;
    zoomIn((level - m_zoom) * kPointsPerZoomStep);
    m_zoom = level;
    return true;
}

bool HtmlView::IsFrameset(const QString& html)
{
    static const QRegularExpression frameset(
        QStringLiteral("<\\s*frameset[\\s>]"), QRegularExpression::CaseInsensitiveOption);
    return frameset.match(html).hasMatch();
}

} // namespace tw::htmlview
