// The Perl export of the tokens (CAccountTokens::WritePerlTokens).

#include "console/access/AccountTokens.h"

#include "console/scripts/ScriptValue.h"

namespace tw::access {
namespace {

// Adds the surrounding double quotes itself, so callers insert the result as it stands.
QString perl(const QString& text)
{
    scripts::CScriptValue value(text);
    return QLatin1Char('"') + value.GetPerlEscaped() + QLatin1Char('"');
}

// Calling first() needs a non-empty list, so a missing description becomes empty text and the
// comment field is still written.
QString firstLine(const QStringList& lines)
{
    return lines.isEmpty() ? QString() : lines.first();
}

// The comment, enabled and type lines of a plain key or of one value of a
// folder, under the entry `prefix`.
void addFullLines(QStringList& block, const QString& prefix, const QStringList& description, bool enabled, int type)
{
    // Comments are escaped like the names: a quote, "$" or "@" in one must
    // not change the script.
    block << prefix + QStringLiteral("{\"comment\"} = ") + perl(firstLine(description)) + QLatin1Char(';')
          << prefix + QStringLiteral("{\"enabled\"} = \"") + QString::number(enabled ? 1 : 0) + QStringLiteral("\";")
          << prefix + QStringLiteral("{\"type\"}    = \"") + QString::number(unsigned(type)) + QStringLiteral("\";");
}

// Writes the short form, enabled entries only. Token T1 with a plain key A and a key B holding
// values x (enabled) and y (disabled) gives $UserTokens{"T1"}{"A"} = 1; and
// push(@{$UserTokens{"T1"}{"B"}}, "x");. A key whose values are all disabled gets no statement.
void writeShort(const CAccountToken& token, QStringList& block)
{
    for (int k = 0; k < token.GetKeyCount(); ++k) {
        const CTokenKey& key = token.GetKeyAt(k);
        if (!key.IsEnabled())
            continue;
        // Both arguments go into one arg call, which fills the places in a single pass; with
        // chained calls a "%2" inside an identification would be taken for a placeholder.
        const QString entry = QStringLiteral("$UserTokens{%1}{%2}").arg(perl(token.GetId()), perl(key.GetName()));
        if (!key.HasValues()) {
            block << entry + QStringLiteral(" = 1;");
            continue;
        }
        for (int v = 0; v < key.GetValueCount(); ++v)
            if (key.GetValueAt(v).IsEnabled())
                block << QStringLiteral("push(@{") + entry + QStringLiteral("}, ") + perl(key.GetValueAt(v).GetName())
                        + QStringLiteral(");");
    }
}

// Writes the full form, where a value is a further hash level instead of a list element: value x
// of key B in token T1 fills $UserTokens{"T1"}{"B"}{"x"} with its comment, enabled and type
// fields.
void writeFull(const CAccountToken& token, QStringList& block)
{
    for (int k = 0; k < token.GetKeyCount(); ++k) {
        const CTokenKey& key = token.GetKeyAt(k);
        const QString entry = QStringLiteral("$UserTokens{%1}{%2}").arg(perl(token.GetId()), perl(key.GetName()));
        if (key.HasValues()) {
            for (int v = 0; v < key.GetValueCount(); ++v) {
                const CTokenValue& value = key.GetValueAt(v);
                // Disabled values are written too, with enabled "0", so a script has to test that
                // field rather than the mere existence of the entry.
                addFullLines(block, entry + QLatin1Char('{') + perl(value.GetName()) + QLatin1Char('}'),
                    value.GetDescription(), value.IsEnabled(), value.GetType());
            }
        } else if (key.IsEnabled()) {
            addFullLines(block, entry, key.GetDescription(), key.IsEnabled(), key.GetType());
        }
    }
}

} // namespace

void CAccountTokens::WritePerlTokens(QStringList& script) const
{
    const QString shortKeyword = QStringLiteral("@{{INCLUDE_TOKENS");
    const QString fullKeyword = QStringLiteral("@{{INCLUDE_FULL_TOKENS");
    QStringList written;
    bool full = false;
    bool declared = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QString& line = script.at(i);
        // Neither keyword contains the other, so the order of the two tests matters only for a
        // line holding both, which counts as short.
        qsizetype at = scripts::FindDirective(line, shortKeyword);
        qsizetype keywordLength = shortKeyword.size();
        if (at < 0) {
            at = scripts::FindDirective(line, fullKeyword);
            keywordLength = fullKeyword.size();
            if (at < 0)
                continue;
            full = true;
        }
        // The rest of the line is the identification, and with nothing there every token matches.
        // It is copied out now because the inserts below change the list that line refers into.
        const QString argument = line.mid(at + keywordLength).trimmed();
        QStringList block { QStringLiteral("#"), QStringLiteral("#   Tokens."), QStringLiteral("#") };
        // The declaration may appear once only: a second one would start an empty hash and hide
        // what earlier blocks filled.
        if (!declared) {
            block << QStringLiteral("my %UserTokens = ();") << QStringLiteral("#");
            declared = true;
        }
        for (const CAccountToken& token : m_tokens) {
            if (!argument.isEmpty() && argument.compare(token.GetId(), Qt::CaseInsensitive) != 0)
                continue;
            // Repeating a token would push its values a second time. A token already written in
            // short form therefore stays short, even when a full directive follows.
            if (written.contains(token.GetId()))
                continue;
            written.append(token.GetId());
            if (full)
                writeFull(token, block);
            else
                writeShort(token, block);
            block << QStringLiteral("#");
        }
        // The growing offset keeps the block in order directly below the directive, which itself
        // stays in the script.
        for (qsizetype b = 0; b < block.size(); ++b)
            script.insert(i + 1 + b, block.at(b));
    }
}

} // namespace tw::access
