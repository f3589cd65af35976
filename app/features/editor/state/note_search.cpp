/*
 * Finds a query in the text of a note's blocks and builds the transactions that select or replace
 * what it found. find() fills the match list, and the other methods work from that list and the
 * current index without looking at the document again. So find() has to run again after an edit,
 * before the next step or replacement. The document is not changed here: the caller applies the
 * transactions it is handed.
 */
#include "app/features/editor/state/note_search.h"

#include "app/features/editor/state/document/node.h"

#include <functional>

namespace editor {

NoteSearch::Status NoteSearch::find(const document::Node &page, const QString &query, bool *cleared)
{
    if (cleared)
        *cleared = false;
    const QString source = m_pattern ? query : QRegularExpression::escape(query);
    // PCRE reads a limit setting only at the very start of a pattern, so it goes in front of the
    // query.
    QRegularExpression re(QStringLiteral("(*LIMIT_MATCH=") + QString::number(kMatchLimit) + QStringLiteral(")") + source,
                          m_matchCase ? QRegularExpression::NoPatternOption : QRegularExpression::CaseInsensitiveOption);
    if (!re.isValid()) {
        m_matches.clear();
        return Status::invalid;
    }
    const QString key = source + (m_matchCase ? QStringLiteral("\x01c") : QStringLiteral("\x01i"));
    // The query is compared too, because the literal "a.b" and the typed pattern "a\.b" give the
    // same source.
    if (key != m_compiledFrom || query != m_query) {
        if (cleared)
            *cleared = true;
        m_matches.clear();
        m_compiledFrom = key;
        m_query = query;
        m_re = re;
    }
    if (query.isEmpty())
        return Status::empty;
    // The list is rebuilt even for an unchanged pattern, since the document may have been edited
    // in between.
    m_matches.clear();
    bool limited = false;
    document::Path path;
    const std::function<void(const document::Node &)> walk = [&](const document::Node &parent) {
        for (std::size_t i = 0; i < parent.children.size() && !limited; ++i) {
            const document::Node &block = *parent.children[i];
            path.push_back(int(i));
            if (block.delta && !m_pattern) {
                // Literal text needs no pattern engine; it matches what the escaped pattern would.
                const QString text = block.delta->plainText();
                const Qt::CaseSensitivity cs = m_matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
                // Each search starts where the last match ended, so matches do not overlap: "aa"
                // in "aaaa" is found at 0 and 2.
                for (qsizetype at = text.indexOf(query, 0, cs); at >= 0; at = text.indexOf(query, at + query.size(), cs))
                    m_matches.push_back({path, at, at + query.size(), {}}); // no groups without a pattern
            } else if (block.delta) {
                const QString text = block.delta->plainText();
                qsizetype from = 0;
                while (from <= text.size()) {
                    const QRegularExpressionMatch m = m_re.match(text, from);
                    if (!m.isValid()) {
                        limited = true; // the bound stopped it
                        return;
                    }
                    if (!m.hasMatch())
                        break;
                    Match found{path, m.capturedStart(), m.capturedEnd(), {}};
                    for (int g = 0; g <= m_re.captureCount(); ++g)
                        found.groups << m.captured(g);
                    m_matches.push_back(std::move(found));
                    // An empty match moves on by one, or the loop would stay in place: "x*" in
                    // "ab" matches at 0, 1 and 2.
                    from = m.capturedEnd() > m.capturedStart() ? m.capturedEnd() : m.capturedEnd() + 1;
                }
            }
            walk(block);
            path.pop_back();
        }
    };
    walk(page);
    // A partial list would pass for a complete one, so a search that hit the bound keeps nothing.
    if (limited)
        m_matches.clear();
    // The index carries over from the last search and is only pulled into range: 4 becomes 2 when
    // three matches are left.
    if (!m_matches.empty())
        setCurrentIndex(m_current);
    return Status::searched;
}

void NoteSearch::setCurrentIndex(int index)
{
    m_current = m_matches.empty() ? -1 : std::clamp(index, 0, int(m_matches.size()) - 1);
}

bool NoteSearch::goTo(bool next)
{
    if (m_matches.empty())
        return false;
    const int count = int(m_matches.size());
    if (next)
        m_current = m_current + 1 >= count ? 0 : m_current + 1;
    else
        m_current = m_current <= 0 ? count - 1 : m_current - 1;
    return true;
}

QString NoteSearch::label() const
{
    if (m_query.isEmpty())
        return {};
    if (m_matches.empty())
        return QStringLiteral("No results");
    return QStringLiteral("%1 of %2").arg(m_current + 1).arg(m_matches.size());
}

std::optional<document::Transaction> NoteSearch::selectCurrent() const
{
    if (m_matches.empty() || m_current < 0)
        return std::nullopt;
    const Match &match = m_matches[std::size_t(m_current)];
    document::Transaction t;
    t.selectionAfter = document::Selection{{match.path, match.start}, {match.path, match.end}};
    t.reason = kReason;
    t.markers = kMarkers;
    t.inHistory = false;
    return t;
}

QString NoteSearch::expanded(const QString &replacement, const Match &match) const
{
    if (!m_pattern)
        return replacement;
    // With "(a)(b)" matched on "ab", the replacement "\2-\1" becomes "b-a".
    QString out = replacement;
    for (int k = 0; k < match.groups.size(); ++k)
        out.replace(QStringLiteral("\\") + QString::number(k), match.groups[k]);
    return out;
}

document::Transaction NoteSearch::replacing(const Match &match, const QString &replacement) const
{
    document::Transaction t;
    t.reason = QStringLiteral("replace");
    // An empty match has nothing to delete and becomes a plain insertion.
    if (match.end > match.start)
        t.add(document::Operation::deleteText(match.path, match.start, match.end - match.start));
    const QString text = expanded(replacement, match);
    if (!text.isEmpty())
        t.add(document::Operation::insertText(match.path, match.start, text));
    t.selectionAfter = document::Selection::caret({match.path, match.start + text.size()});
    return t;
}

std::optional<document::Transaction> NoteSearch::replaceCurrent(const QString &replacement) const
{
    if (m_query.isEmpty() || m_matches.empty() || m_current < 0)
        return std::nullopt;
    return replacing(m_matches[std::size_t(m_current)], replacement);
}

std::vector<document::Transaction> NoteSearch::replaceAll(const QString &replacement) const
{
    std::vector<document::Transaction> out;
    if (m_query.isEmpty())
        return out;
    // Going backwards keeps the earlier offsets valid. With "cat" replaced by "horse" in "cat
    // cat", changing 4 to 7 first leaves 0 to 3 in place; the other order would push the second
    // match to 6.
    for (auto it = m_matches.rbegin(); it != m_matches.rend(); ++it)
        out.push_back(replacing(*it, replacement));
    return out;
}

} // namespace editor
