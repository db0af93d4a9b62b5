#pragma once
// The local copy of a fetched options-cache file.

#include <string>
#include <string_view>

namespace tw::authclient {

// Writes `bytes` into a new file in the temporary folder ($TMPDIR, else
// /tmp), created exclusively with mode 0600 under a unique name beginning
// "KOR". True with its path in `fileName`; false with the reason in
// `errorText`, and no file left behind.
[[nodiscard]] bool WriteFetchedFile(std::string_view bytes, std::string& fileName, std::string& errorText);

} // namespace tw::authclient
