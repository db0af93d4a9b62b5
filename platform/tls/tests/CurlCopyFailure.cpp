/*
 * Wraps the C allocator for libcurl so that only text duplication can be made to fail, chosen by
 * content.
 */
#include "platform/tls/tests/CurlCopyFailure.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>

namespace tw::testsupport {
namespace curl_copy_failure {

void* allocate(std::size_t size)
{
    return std::malloc(size);
}
void release(void* memory)
{
    std::free(memory);
}
void* resize(void* memory, std::size_t size)
{
    return std::realloc(memory, size);
}
char* copy(const char* text)
{
    // Null is how strdup reports exhausted memory; other copies come from malloc, so release can
    // free them.
    return std::strstr(text, kUncopiableText) != nullptr ? nullptr : ::strdup(text);
}
void* allocateZeroed(std::size_t count, std::size_t size)
{
    return std::calloc(count, size);
}

} // namespace curl_copy_failure

bool RestartCurlWithFailingCopies()
{
    using namespace curl_copy_failure;
    // Undoes one earlier initialisation; were another outstanding, libcurl would keep its old
    // functions.
    curl_global_cleanup();
    return curl_global_init_mem(CURL_GLOBAL_DEFAULT, allocate, release, resize, copy, allocateZeroed) == CURLE_OK;
}

} // namespace tw::testsupport
