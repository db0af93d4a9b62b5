#pragma once
// An HTML view without a web engine (QTextBrowser): it shows local HTML
// files, follows their local links (file, qrc or no scheme) itself and
// hands a link to any other address to its owner's handler, prints through QPrinter and zooms in
// whole steps between kMinimumZoom and kMaximumZoom (kDefaultZoom on
// opening; each step two points of the base font).
//
// Rich-text rendering has no frames: a page made of a frameset is not
// shown; Open reports it as framed, and the caller hands it to the user's
// browser. UI thread only.

#include "base/Result.h"

#include <QTextBrowser>

#include <functional>

class QPrinter;

namespace tw::htmlview {

class HtmlView : public QTextBrowser {
public:
    static constexpr int kMinimumZoom = 0;
    static constexpr int kMaximumZoom = 4;
    static constexpr int kDefaultZoom = 2;
    static constexpr int kPointsPerZoomStep = 2;

    enum class PageKind { Shown, Framed };
    // Called with a clicked link to an address that is not a local file;
    // the view itself stays on its page.
    using ExternalLink = std::function<void(const QUrl&)>;

    explicit HtmlView(QWidget* parent = nullptr);

    // Shows the local file and adds it to the history (backward, forward);
    // the page shown again is read anew. Fails when it cannot be read. A
    // frameset page is left unshown and answered Framed.
    Result<PageKind> Open(const QString& path);
    // The file shown last; empty before the first page.
    const QString& Path() const { return m_path; }

    // Prints the page as shown, without asking the user.
    void Print(QPrinter& printer) const;

    int Zoom() const { return m_zoom; }
    // Moves the zoom to `level` when it lies in the range; false otherwise.
    bool SetZoom(int level);

    // Where links to other addresses go; without a handler they do nothing.
    void SetExternalLinkHandler(ExternalLink handler) { m_externalLink = std::move(handler); }

    // Whether the HTML text is made of frames.
    static bool IsFrameset(const QString& html);

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    ExternalLink m_externalLink;
    QString m_path;
    int m_zoom = kDefaultZoom;
};

} // namespace tw::htmlview
