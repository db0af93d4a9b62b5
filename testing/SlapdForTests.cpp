// SlapdForTests: a private slapd (SlapdServer) for scripts that test against
// it, such as the module's prove tests. Prints "ldap=<uri>", "ldapi=<uri>"
// and "cacert=<file>" lines, or "error=<slapd's reason>" and exits 1; then
// keeps slapd running until its standard input closes. With the argument
// "exchange" the directory also holds SlapdServer::ExchangeLdif().
#include <cstdio>
#include <iostream>
#include <string>

#include "testing/SlapdServer.h"

int main(int argc, char** argv)
{
    tw::testsupport::SlapdServer server;
    std::string error;
    const bool exchange = argc > 1 && std::string(argv[1]) == "exchange";
    if (!server.start(error, exchange ? tw::testsupport::SlapdServer::ExchangeLdif() : std::string())) {
        std::cout << "error=" << error << std::endl;
        return 1;
    }
    std::cout << "ldap=" << server.ldapUri() << "\nldapi=" << server.ldapiUri() << "\ncacert=" << server.caFile()
              << std::endl;
    while (std::getchar() != EOF) { }
    return 0;
}
