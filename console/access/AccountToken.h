#pragma once
// CAccountToken: a bundle of named keys and values that profiles grant to
// users. The title names the definition (profiles list it); the
// identification is the name scripts and access-control entries use. Key
// look-ups compare names exactly and act on the first match.

#include "console/access/TokenKey.h"

#include <vector>

namespace tw::access {

class CAccountToken {
public:
    CAccountToken() = default;

    void CopyFrom(const CAccountToken& other) { *this = other; }
    void Clear() { *this = CAccountToken(); }
    void AddKey(const CTokenKey& key) { m_keys.push_back(key); }
    CTokenKey* FindKey(const QString& name);
    const CTokenKey* FindKey(const QString& name) const;
    void RemoveKey(const QString& name);
    int GetKeyCount() const { return int(m_keys.size()); }
    const CTokenKey& GetKeyAt(int index) const { return m_keys.at(std::size_t(index)); }
    CTokenKey& GetKeyAt(int index) { return m_keys.at(std::size_t(index)); }
    const std::vector<CTokenKey>& GetKeys() const { return m_keys; }
    // Title, identification, comment and every key (CTokenKey::IsEqual) at
    // the same position.
    bool IsEqual(const CAccountToken& other) const;
    // Brings this token up to date with a newer definition of it: missing
    // keys are added (a new plain key not enabled), missing values of
    // folders are added not enabled, and existing keys and values take the
    // newer category, description and display text; flags and values the
    // newer one does not name stay.
    void Merge(const CAccountToken& imported);

    const QString& GetId() const { return m_id; }
    void SetId(const QString& id) { m_id = id; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    // A token's name is its title, the entry's name in its list.
    void SetName(const QString& name) { SetTitle(name); }
    const QStringList& GetComment() const { return m_comment; }
    void SetComment(const QStringList& lines) { m_comment = lines; }
    void AddCommentLine(const QString& line) { m_comment.append(line); }

private:
    QStringList m_comment;
    QString m_id;
    QString m_title;
    std::vector<CTokenKey> m_keys;
};

} // namespace tw::access
