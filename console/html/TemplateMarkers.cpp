/*
 * Fills markers in a single forward scan that never reads its own output again.
 */
#include "console/html/TemplateMarkers.h"

namespace tw::html {

QString FillMarkers(QStringView line, std::initializer_list<TemplateMarker> markers)
{
    QString out;
    out.reserve(line.size());
    qsizetype at = 0;
    while (at < line.size()) {
        const TemplateMarker* found = nullptr;
        for (const TemplateMarker& marker : markers) {
            // An empty marker would match at any place and advance by 0, so the loop would not
            // end.
            if (!marker.marker.isEmpty() && line.sliced(at).startsWith(marker.marker)) {
                found = &marker;
                break;
            }
        }
        if (found == nullptr) {
            out += line[at++];
            continue;
        }
        out += found->value;
        at += found->marker.size();
    }
    return out;
}

} // namespace tw::html
