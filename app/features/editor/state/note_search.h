#pragma once
// Find and replace over a note document: every block with text, depth first, matched literally or
// as a pattern, the current match shown as a search selection. Matching is bounded, so no
// pattern a person types can hold the window; one that reaches the bound finds nothing.

#include "app/features/editor/state/document/transaction.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace editor {

class NoteSearch final {
public:
    // A search selection's reason and markers: no formatting toolbar, the keys stay in the bar.
    static inline const QString kReason = QStringLiteral("search highlight");
    static inline const QStringList kMarkers{QStringLiteral("no toolbar"), QStringLiteral("no text input")};
    static constexpr int kMatchLimit = 200'000;

    struct Match {
        document::Path path;
        qsizetype start = 0;
        qsizetype end = 0;
        QStringList groups; // pattern only: group 0 is the whole match, a group that took no part empty
    };
    enum class Status { searched, empty, invalid };

    // Searches again when the pattern changed; `cleared` tells that the old selection must go.
    Status find(const document::Node &page, const QString &query, bool *cleared = nullptr);
    void setMatchCase(bool on) { m_matchCase = on; }
    void setPatternOption(bool on) { m_pattern = on; }
    [[nodiscard]] bool matchCase() const { return m_matchCase; }
    [[nodiscard]] bool patternOption() const { return m_pattern; }
    [[nodiscard]] const QString &query() const { return m_query; }

    [[nodiscard]] const std::vector<Match> &matches() const { return m_matches; }
    [[nodiscard]] int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // Wraps at either end; false without matches.
    bool goTo(bool next);
    void clearMatches() { m_matches.clear(); }
    // "3 of 7", "No results", or empty while the query is.
    [[nodiscard]] QString label() const;

    // The current match as the selection the editor shows, with the search's reason and markers.
    [[nodiscard]] std::optional<document::Transaction> selectCurrent() const;
    // A backslash and k stand for group k, k counting up from 0 (pattern option only).
    [[nodiscard]] QString expanded(const QString &replacement, const Match &match) const;
    // The current match replaced; none without matches. An empty replacement deletes the match.
    [[nodiscard]] std::optional<document::Transaction> replaceCurrent(const QString &replacement) const;
    // Every match replaced, last first, each its own transaction.
    [[nodiscard]] std::vector<document::Transaction> replaceAll(const QString &replacement) const;

private:
    [[nodiscard]] document::Transaction replacing(const Match &match, const QString &replacement) const;

    QString m_query;
    QString m_compiledFrom; // the pattern text with its options, to tell a changed pattern
    QRegularExpression m_re;
    bool m_matchCase = false;
    bool m_pattern = false;
    std::vector<Match> m_matches;
    int m_current = 0;
};

} // namespace editor
