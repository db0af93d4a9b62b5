#pragma once
// The console's regular expression: a pattern compiled once, matched
// anywhere in texts. Case-insensitive patterns fold ASCII letters only.
// Not for concurrent use: each object keeps the state of its latest search
// (use CRegExpPattern with one CRegExpMatchState per thread instead).

#include "base/Result.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class CRegExpPattern;
class CRegExpMatchState;
class CRegExpResult;

class CRegExp {
public:
    // Compiles with no flags when `caseSensitive`, else with REX_NOCASE.
    CRegExp(std::u16string_view pattern, bool caseSensitive);
    // The same for UTF-8 text.
    CRegExp(std::string_view pattern, bool caseSensitive);
    ~CRegExp();
    CRegExp(const CRegExp&) = delete;
    CRegExp& operator=(const CRegExp&) = delete;

    // True when the pattern matches anywhere in `text`.
    bool Match(std::u16string_view text);
    bool Match(std::string_view text);

    // Like Match; after a match `groups` holds group count + 1 texts, the text of each group or an
    // empty one for a group that took no part. Emptied first.
    bool MatchGroups(std::u16string_view text, std::vector<std::u16string>& groups);
    bool MatchGroups(std::string_view text, std::vector<std::string>& groups);

    const CRegExpPattern& GetPattern() const { return *m_pattern; }
    // Ok, or why the pattern can never match or the latest search gave up (reported as no match).
    const Status& GetStatus() const;

private:
    CRegExpResult Search(std::u16string_view text);

    std::unique_ptr<CRegExpPattern> m_pattern;
    std::unique_ptr<CRegExpMatchState> m_state;
};

} // namespace tw
