/*
 * Runs a throwaway slapd out of a temporary folder. start() writes the schema, root DSE,
 * configuration and seed entries there, loads the entries offline with slapadd, and then launches
 * the daemon on a loopback port and on a Unix socket in the same folder. The URIs, logs and
 * certificate are all found by their file names in that folder, so a name changed in one method
 * must change in the others. search() goes through the running daemon's socket and so needs a
 * start() that succeeded.
 */
#include "testing/SlapdServer.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "testing/Loopback.h"
#include "testing/OwnPortStart.h"

namespace tw::testsupport {

namespace slapd_server {

// Declares the attributes and classes the test entries use beyond the standard schema files. The
// classes also allow attributes declared in those files, such as displayName and homeDirectory, so
// this schema has to be included after them. A new attribute needs its own unused number and a
// place in the MAY list of the class that carries it. thumbnailPhoto alone is not SINGLE-VALUE,
// which lets alice in SeedLdif() have two.
constexpr const char* kTestSchema
    = "attributetype ( 2.25.1000.1.1 NAME 'sAMAccountName' EQUALITY caseIgnoreMatch SUBSTR caseIgnoreSubstringsMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.2 NAME 'objectSid' EQUALITY octetStringMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.3 NAME 'objectGUID' EQUALITY octetStringMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.4 NAME 'accountExpires' EQUALITY integerMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.5 NAME 'badPasswordTime' EQUALITY integerMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.6 NAME 'lastLogon' EQUALITY integerMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.7 NAME 'lastLogoff' EQUALITY integerMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.8 NAME 'lockoutTime' EQUALITY integerMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.9 NAME 'pwdLastSet' EQUALITY integerMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.10 NAME 'isCriticalSystemObject' EQUALITY booleanMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.7 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.11 NAME 'thumbnailPhoto' EQUALITY octetStringMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 )\n"
      "attributetype ( 2.25.1000.1.12 NAME 'defaultNamingContext' EQUALITY distinguishedNameMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.12 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.13 NAME 'configurationNamingContext' EQUALITY distinguishedNameMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.12 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.14 NAME 'whenCreated' EQUALITY generalizedTimeMatch"
      " ORDERING generalizedTimeOrderingMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.24 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.15 NAME 'userAccountControl' EQUALITY integerMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.16 NAME 'objectCategory' EQUALITY caseIgnoreMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.17 NAME 'department' EQUALITY caseIgnoreMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.18 NAME 'division' EQUALITY caseIgnoreMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.19 NAME 'employeeID' EQUALITY caseIgnoreMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.20 NAME 'wWWHomePage' EQUALITY caseIgnoreMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.21 NAME 'scriptPath' EQUALITY caseIgnoreMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.22 NAME 'middleName' EQUALITY caseIgnoreMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.23 NAME 'profilePath' EQUALITY caseIgnoreMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.24 NAME 'userWorkstations' EQUALITY caseIgnoreMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.25 NAME 'badPwdCount' EQUALITY integerMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.26 NAME 'maxStorage' EQUALITY integerMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.27 SINGLE-VALUE )\n"
      "attributetype ( 2.25.1000.1.27 NAME 'logonHours' EQUALITY octetStringMatch"
      " SYNTAX 1.3.6.1.4.1.1466.115.121.1.40 SINGLE-VALUE )\n"
      "objectclass ( 2.25.1000.2.1 NAME 'user' SUP top STRUCTURAL MUST cn MAY ( sn $ givenName $ displayName $"
      " description $ userPassword $ mail $ uid $ telephoneNumber $ sAMAccountName $ objectSid $ objectGUID $"
      " accountExpires $ badPasswordTime $ lastLogon $ lastLogoff $ lockoutTime $ pwdLastSet $"
      " isCriticalSystemObject $ thumbnailPhoto $ whenCreated $ userAccountControl $ objectCategory $ title $"
      " facsimileTelephoneNumber $ physicalDeliveryOfficeName $ postalAddress $ postalCode $ homePhone $ mobile $"
      " pager $ manager $ generationQualifier $ homeDirectory $ department $ division $ employeeID $ wWWHomePage $"
      " scriptPath $ middleName $ profilePath $ userWorkstations $ badPwdCount $ maxStorage $ logonHours ) )\n"
      "objectclass ( 2.25.1000.2.2 NAME 'group' SUP top STRUCTURAL MUST cn MAY ( member $ sAMAccountName $"
      " description $ objectSid $ objectGUID ) )\n"
      "objectclass ( 2.25.1000.2.3 NAME 'container' SUP top STRUCTURAL MUST cn"
      " MAY ( objectCategory $ description ) )\n";

// An Exchange configuration: one organisation whose first administrative
// group reaches two mailbox stores through its servers, and whose second
// holds a store in a folder of its own, without servers.
std::string exchangeConfiguration()
{
    struct Object {
        const char* rdns; // below the configuration naming context
        const char* category; // empty: none
    };
    // Parents stand before their children, so that each entry's parent is already loaded when it
    // comes; keep that order when adding one.
    const Object objects[] = {
        { "CN=Org", "msExchOrganizationContainer" },
        { "CN=Administrative Groups,CN=Org", "msExchAdminGroupContainer" },
        { "CN=Group1,CN=Administrative Groups,CN=Org", "msExchAdminGroup" },
        { "CN=Servers,CN=Group1,CN=Administrative Groups,CN=Org", "msExchServersContainer" },
        { "CN=Server1,CN=Servers,CN=Group1,CN=Administrative Groups,CN=Org", "msExchExchangeServer" },
        { "CN=InformationStore,CN=Server1,CN=Servers,CN=Group1,CN=Administrative Groups,CN=Org",
            "msExchInformationStore" },
        { "CN=SG1,CN=InformationStore,CN=Server1,CN=Servers,CN=Group1,CN=Administrative Groups,CN=Org",
            "msExchStorageGroup" },
        { "CN=MDB1,CN=SG1,CN=InformationStore,CN=Server1,CN=Servers,CN=Group1,CN=Administrative Groups,CN=Org",
            "msExchPrivateMDB" },
        { "CN=MDB2,CN=SG1,CN=InformationStore,CN=Server1,CN=Servers,CN=Group1,CN=Administrative Groups,CN=Org",
            "msExchPrivateMDB" },
        { "CN=Group2,CN=Administrative Groups,CN=Org", "msExchAdminGroup" },
        { "CN=Databases,CN=Group2,CN=Administrative Groups,CN=Org", "" },
        { "CN=MDB3,CN=Databases,CN=Group2,CN=Administrative Groups,CN=Org", "msExchPrivateMDB" },
    };
    std::string ldif = "dn: CN=Configuration,dc=example,dc=com\nobjectClass: container\ncn: Configuration\n\n";
    for (const Object& object : objects) {
        const std::string rdns = object.rdns;
        // The cn must equal the value in the entry's own name, so it is cut from between "CN=" and
        // the first comma. In "CN=SG1,CN=InformationStore,..." the comma is at 6, which gives 3
        // characters from position 3: "SG1". "CN=Org" has no comma and gives the rest, "Org". A
        // name here therefore has to begin with a three-character prefix and hold no comma of its
        // own.
        ldif += "dn: " + rdns + ",CN=Configuration,dc=example,dc=com\nobjectClass: container\ncn: "
            + rdns.substr(3, rdns.find(',') == std::string::npos ? std::string::npos : rdns.find(',') - 3) + "\n";
        // The Databases folder gets no objectCategory line, so a search by category finds the
        // store in it but not the folder.
        if (*object.category != '\0')
            ldif += "objectCategory: " + std::string(object.category) + "\n";
        // An empty line ends an LDIF record; without it the next dn would run into this entry.
        ldif += "\n";
    }
    return ldif;
}

// "%2F" for every "/" of a socket path, as an ldapi URI carries it.
std::string uriPath(const std::string& path)
{
    std::string escaped;
    // A bare slash would end the host part of the URI, where ldapi carries the path:
    // "/tmp/x/ldapi" becomes "%2Ftmp%2Fx%2Fldapi". Other characters pass unchanged.
    for (const char c : path)
        escaped += c == '/' ? std::string("%2F") : std::string(1, c);
    return escaped;
}

} // namespace slapd_server

// Hangs below the dc=example,dc=com entry that SeedLdif() makes, so it works only as an addition
// to it, as start() joins them. Test User 7 has many attributes, among them a telephoneNumber with
// two values, while Other Person has few, so code under test meets both present and absent values.
// A double colon marks a base64 value, which LDIF needs for binary data and line breaks.
std::string SlapdServer::ExchangeLdif()
{
    return "dn: CN=Users,dc=example,dc=com\nobjectClass: container\ncn: Users\n\n"
           "dn: CN=Test User 7,CN=Users,dc=example,dc=com\nobjectClass: user\ncn: Test User 7\nsn: User\n"
           "givenName: Test\ndisplayName: Test User 7\ntitle: Clerk\ndescription:: Rmlyc3QgbGluZQpTZWNvbmQgbGluZQ==\n"
           "telephoneNumber: 1\ntelephoneNumber: 2\nlogonHours:: /wA=\nuserAccountControl: 512\n"
           "objectGUID:: /xmWb4aLEdC0LQDAT8lk/w==\nsAMAccountName: test7\n\n"
           "dn: CN=Other Person,CN=Users,dc=example,dc=com\nobjectClass: user\ncn: Other Person\nsn: Person\n"
           "userAccountControl: 514\n\n"
        + slapd_server::exchangeConfiguration();
}

// The root entry and the two folders come before the people and groups inside them. alice carries
// binary, numeric and repeated values; bob has a password but no objectSid or objectGUID. The
// Empty group is possible because the test schema makes member optional. The text ends with an
// empty line, so more LDIF can be appended directly.
std::string SlapdServer::SeedLdif()
{
    return "dn: dc=example,dc=com\nobjectClass: dcObject\nobjectClass: organization\ndc: example\no: Example\n\n"
           "dn: ou=People,dc=example,dc=com\nobjectClass: organizationalUnit\nou: People\n\n"
           "dn: ou=Groups,dc=example,dc=com\nobjectClass: organizationalUnit\nou: Groups\n\n"
           "dn: cn=alice,ou=People,dc=example,dc=com\nobjectClass: user\ncn: alice\nsn: Smith\n"
           "sAMAccountName: alice\nobjectSid:: AQUAAAAAAAUVAAAA3PTcO4M9K0aCi6YoUAQAAA==\n"
           "objectGUID:: /xmWb4aLEdC0LQDAT8lk/w==\naccountExpires: 9223372036854775807\nlastLogon: 0\n"
           "isCriticalSystemObject: TRUE\nthumbnailPhoto:: AQID\nthumbnailPhoto:: //4=\n\n"
           "dn: cn=bob,ou=People,dc=example,dc=com\nobjectClass: user\ncn: bob\nsn: Jones\n"
           "sAMAccountName: bob\nuserPassword: old-secret\nisCriticalSystemObject: FALSE\n\n"
           "dn: cn=Staff,ou=Groups,dc=example,dc=com\nobjectClass: group\ncn: Staff\n"
           "member: cn=alice,ou=People,dc=example,dc=com\n\n"
           "dn: cn=Empty,ou=Groups,dc=example,dc=com\nobjectClass: group\ncn: Empty\n\n";
}

SlapdServer::SlapdServer(bool tls, std::uint16_t ldapsPort)
    : m_folder("tw-slapd")
    , m_tls(tls)
    , m_ldapsPort(ldapsPort)
{
}

// The body runs before the members are destroyed, so slapd is stopped while its folder is still
// there.
SlapdServer::~SlapdServer()
{
    stop();
}

std::string SlapdServer::ldapiUri() const
{
    return "ldapi://" + slapd_server::uriPath(m_folder.file("ldapi"));
}

// The certificate is self-signed, so the file slapd presents is also the one a client has to trust
// as its CA.
std::string SlapdServer::caFile() const
{
    return m_tls ? m_folder.file("cert.pem") : std::string();
}

bool SlapdServer::tlsFiles(std::string& error) const
{
    const int made = runToEnd({ { "/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                    m_folder.file("key.pem"), "-out", m_folder.file("cert.pem"), "-days", "2", "-subj",
                                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost" },
        {}, {}, {}, m_folder.file("openssl.log") });
    if (made != 0)
        error = "openssl could not make a certificate: " + m_folder.read("openssl.log");
    return made == 0;
}

// Stops at the first step that fails and puts the failing tool's log into error. On success error
// is left as it was, so SlapdDirectory can take an empty string to mean a running server.
bool SlapdServer::start(std::string& error, const std::string& extraLdif)
{
    // Asked first, so that a computer without slapd gives a plain reason to skip tests rather than
    // a failed launch.
    if (!std::filesystem::exists("/usr/sbin/slapd") || !std::filesystem::exists("/usr/sbin/slapadd")) {
        error = "slapd is not installed (/usr/sbin/slapd, /usr/sbin/slapadd)";
        return false;
    }
    if (m_tls && !tlsFiles(error))
        return false;
    // This is only a first pick: another process may take the port before slapd listens on it, and
    // freshPort below then picks again.
    m_port = freeLoopbackPort();
    // The mdb backend does not create its database directory, so it has to exist before slapadd
    // runs.
    m_folder.makeFolder("db");
    m_folder.write("test.schema", slapd_server::kTestSchema);
    // The entry with the empty dn is the root DSE, where clients look up the naming contexts.
    // CN=Configuration is announced in every case, but its entries exist only when the extra LDIF
    // brings them, as ExchangeLdif() does.
    m_folder.write("rootdse.ldif",
        "dn:\ndefaultNamingContext: dc=example,dc=com\n"
        "configurationNamingContext: CN=Configuration,dc=example,dc=com\n");
    std::string tls;
    if (m_tls)
        tls = "TLSCertificateFile " + m_folder.file("cert.pem") + "\nTLSCertificateKeyFile " + m_folder.file("key.pem")
            + "\n";
    // Order matters in this file. The mdb module is loaded before the database that uses it, and
    // the userPassword rule precedes the general one because slapd applies the first that matches;
    // the other way round everyone could read passwords. authz-regexp turns a socket peer with
    // this process's user id into the rootdn: for user 1000,
    // "gidNumber=1000+uidNumber=1000,cn=peercred,cn=external,cn=auth" becomes cn=admin, which no
    // access rule limits. The maxsize of 1073741824 bytes, 1 GiB, is the most the database can
    // grow to.
    m_folder.write("slapd.conf",
        "include /etc/ldap/schema/core.schema\n"
        "include /etc/ldap/schema/cosine.schema\n"
        "include /etc/ldap/schema/inetorgperson.schema\n"
        "include /etc/ldap/schema/nis.schema\n"
        "include "
            + m_folder.file("test.schema") + "\n" + tls
            + "modulepath /usr/lib/ldap\nmoduleload back_mdb\n"
              "pidfile "
            + m_folder.file("slapd.pid") + "\nargsfile " + m_folder.file("slapd.args") + "\nrootDSE "
            + m_folder.file("rootdse.ldif")
            + "\nsizelimit unlimited\n"
              "authz-regexp \"gidNumber=[0-9]+[+]uidNumber="
            + std::to_string(::getuid())
            + ",cn=peercred,cn=external,cn=auth\" \"cn=admin,dc=example,dc=com\"\n"
              "database mdb\nsuffix \"dc=example,dc=com\"\nrootdn \"cn=admin,dc=example,dc=com\"\n"
              "directory "
            + m_folder.file("db")
            + "\nmaxsize 1073741824\n"
              "access to attrs=userPassword by self write by anonymous auth by * none\n"
              "access to * by * read\n");
    // The seed goes first, since the extra entries may hang below its entries.
    m_folder.write("seed.ldif", SeedLdif() + extraLdif);
    // slapadd writes the database files itself, so it has to finish before slapd opens them. -q
    // trades consistency checks for speed, which suits a database that is made anew.
    if (runToEnd({ { "/usr/sbin/slapadd", "-q", "-f", m_folder.file("slapd.conf"), "-l", m_folder.file("seed.ldif") },
            {}, {}, {}, m_folder.file("slapadd.log") })
        != 0) {
        error = "slapadd failed: " + m_folder.read("slapadd.log");
        return false;
    }
    // With -d slapd stays in the foreground, owned by m_process. Its port is
    // in the listening URI only, so a fresh one just needs a new pick.
    const auto spec = [this] {
        // The command is built inside the lambda so that each attempt names the m_port of that
        // moment. The ldaps port, by contrast, is the caller's fixed choice and stays the same; 0
        // means no such listener.
        std::string listening = ldapUri() + " " + ldapiUri();
        if (m_tls && m_ldapsPort != 0)
            listening += " ldaps://127.0.0.1:" + std::to_string(m_ldapsPort);
        return ChildSpec { { "/usr/sbin/slapd", "-d", "0", "-h", listening, "-f", m_folder.file("slapd.conf") }, {},
            m_folder.path().string(), {}, m_folder.file("slapd.log") };
    };
    // Stores the new port in m_port as well as returning it, so that spec and ldapUri() agree with
    // what slapd is told.
    const auto freshPort = [this] { return m_port = freeLoopbackPort(); };
    if (startOnOwnPort(m_process, m_port, spec, freshPort) == 0) {
        error = "slapd did not start: " + m_folder.read("slapd.log");
        return false;
    }
    // The socket file is waited for on its own, as ldapiUri() and search() depend on it and not on
    // the port. The file is looked for every 20 ms, for 20 seconds at most.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(m_folder.file("ldapi")) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
}

void SlapdServer::stop()
{
    // The check lets a test stop the server early and the destructor call this again, or call it
    // when start() never got as far as a process.
    if (m_process.isRunning())
        m_process.stop();
}

// Binds by EXTERNAL over the socket, which the authz-regexp maps to the rootdn, so the result also
// shows what others cannot read, such as userPassword. An empty result can mean that nothing
// matched or that ldapsearch failed, for example on a base that does not exist.
std::string SlapdServer::search(
    const std::string& base, const std::string& scope, const std::string& filter, const std::string& attributes) const
{
    const std::string output = m_folder.file("ldapsearch.out");
    std::error_code ignored;
    // Removes the last search's output so that it cannot be taken for this one's. Before the first
    // search there is no file.
    std::filesystem::remove(output, ignored);
    // Without wrapping, a long value stays on one line, so a caller can look for it as plain text.
    // -LLL leaves out comments and the version line.
    std::vector<std::string> arguments { "/usr/bin/ldapsearch", "-LLL", "-Q", "-o", "ldif-wrap=no", "-Y", "EXTERNAL",
        "-H", ldapiUri(), "-b", base, "-s", scope, filter };
    // Goes in as a single argument, so it can name one attribute; a list with spaces would not be
    // split. When empty it is left out, and ldapsearch returns all user attributes.
    if (!attributes.empty())
        arguments.push_back(attributes);
    if (runToEnd({ arguments, {}, {}, {}, output }) != 0)
        return {};
    return m_folder.read("ldapsearch.out");
}

} // namespace tw::testsupport
