#pragma once
// The start-up's databases: opens the console's archive, playback and
// security databases and writes the logon row; the stores, TAPI and the
// modules go to the neighbour that answers for them. UI thread only.

#include "console/shell/ui/MainFrameNeighbours.h"

namespace tw::archive {
class CODBCArchive;
class CODBCPlayback;
class CODBCSecurity;
} // namespace tw::archive

namespace tw::shell {

class StartupDatabases final : public StartupServices {
public:
    // All must outlive this object.
    StartupDatabases(archive::CODBCArchive& archive, archive::CODBCPlayback& playback, archive::CODBCSecurity& security,
        StartupServices& others)
        : m_archive(archive)
        , m_playback(playback)
        , m_security(security)
        , m_others(others)
    {
    }

    bool OpenDatabase(Database database) override;
    bool AddSecurityLogin(const QString& text) override;
    bool LoadStore(Store store) override { return m_others.LoadStore(store); }
    bool InitTapi(QStringList& lines) override { return m_others.InitTapi(lines); }
    void RunLoadModules(QWidget* parent) override { m_others.RunLoadModules(parent); }

private:
    archive::CODBCArchive& m_archive;
    archive::CODBCPlayback& m_playback;
    archive::CODBCSecurity& m_security;
    StartupServices& m_others;
};

} // namespace tw::shell
