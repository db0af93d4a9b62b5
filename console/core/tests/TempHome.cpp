#include "console/core/tests/TempHome.h"

#include <QDir>

#include <cstdlib>
#include <string>

namespace tw::test {
namespace {

class Home {
public:
    Home()
    {
        char pattern[] = "/tmp/tw-core-test.XXXXXX";
        m_path = ::mkdtemp(pattern);
        ::setenv("HOME", m_path.c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
        const std::string tmp = m_path + "/tmp";
        QDir().mkpath(QString::fromStdString(tmp));
        ::setenv("TMPDIR", tmp.c_str(), 1);
    }
    ~Home() { QDir(QString::fromStdString(m_path)).removeRecursively(); }

    QString path() const { return QString::fromStdString(m_path); }

private:
    std::string m_path;
};

// Built before any test runs, including the start-up of the log and folders.
const Home g_home;

} // namespace

QString TempHome()
{
    return g_home.path();
}

} // namespace tw::test
