// TarnwellAuthServer: the authorization server program.

#include "authserver/ServerMain.h"

int main(int argc, char** argv)
{
    return tw::authserver::RunAuthServer(argc, argv);
}
