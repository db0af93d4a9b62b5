/*
 * Fills a temporary folder with a minimal set of account files and then names it in the
 * environment. The entries have to agree across files: root appears in both passwd and shadow, and
 * each group in both group and gshadow.
 */
#include "testing/PrivateAccounts.h"

namespace tw::testsupport {

PrivateAccounts::PrivateAccounts()
{
    m_root.write("etc/passwd", "root:x:0:0:root:/root:/bin/sh\n");
    // The asterisk matches no password hash, so no password fits this account.
    m_root.write("etc/shadow", "root:*:19000:0:99999:7:::\n");
    m_root.write("etc/group", "root:x:0:\nsudo:x:27:\nusers:x:100:\n");
    m_root.write("etc/gshadow", "root:*::\nsudo:*::\nusers:*::\n");
    m_root.write("etc/login.defs", "# account policy\nPASS_MAX_DAYS\t99999\nPASS_MIN_DAYS\t0\nUID_MIN\t1000\n");
    m_root.write("etc/security/pwquality.conf", "# minlen = 8\n");
    m_root.write("etc/security/pwhistory.conf", "");
    m_root.write("etc/security/faillock.conf", "deny = 3\n");
    m_root.makeFolder("home");
    // Set last, when the files are already in place.
    m_environment.set("TARNWELL_ACCOUNTS_ROOT", m_root.path().string());
}

} // namespace tw::testsupport
