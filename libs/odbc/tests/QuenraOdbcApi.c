/*
 * Opens a shared library at run time and fills a table of function pointers from it, stopping at
 * the first export that is absent.
 */
#include "libs/odbc/tests/QuenraOdbcApi.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

int quenraOdbcLoad(const char* path, QuenraOdbcApi* api, char* error, unsigned long size)
{
    /* Clearing the table first leaves members that were not reached null after a failure. */
    memset(api, 0, sizeof(*api));
    api->library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!api->library) {
        snprintf(error, size, "%s", dlerror());
        return 0;
    }
/* ISO C has no conversion from an object pointer to a function pointer, so the address is stored
   through a void** view. */
#define QUENRA_ODBC_RESOLVE(name, member)                                                                              \
    *(void**)(&api->member) = dlsym(api->library, #name);                                                              \
    if (!api->member) {                                                                                                \
        snprintf(error, size, "%s is not exported", #name);                                                            \
        return 0;                                                                                                      \
    }
    QUENRA_ODBC_EXPORTS(QUENRA_ODBC_RESOLVE)
#undef QUENRA_ODBC_RESOLVE
    return 1;
}
