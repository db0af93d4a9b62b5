#pragma once
// The console's help viewer as the help files reach it: one request names a
// guide and what to show of it. The console program's service opens the
// installed guide (GuideHelpService); tests record the requests.

#include <QString>
#include <QtGlobal>

namespace tw {

enum class HelpCommand {
    Contents, // the guide's table of contents
    Index, // its index
    Search, // its full-text search, with an empty search text
    Context, // the topic contextId of the user guide
};

struct HelpRequest {
    // The guide's path without extension: the program folder and
    // "KOR User Guide" or "KOR Installation Guide".
    QString guide;
    HelpCommand command = HelpCommand::Contents;
    qint32 contextId = 0; // for HelpCommand::Context
    bool operator==(const HelpRequest&) const = default;
};

class HelpService {
public:
    virtual ~HelpService() = default;
    // Shows the request's guide; nothing is reported. UI thread only.
    virtual void Open(const HelpRequest& request) = 0;
};

} // namespace tw
