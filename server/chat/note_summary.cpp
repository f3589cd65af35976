/*
 * Picks a text's most typical sentences by counting words, with no outside help. summarizeText
 * splits the text with sentencesOf, counts each sentence's scoredWords over the whole text, ranks
 * sentences by the average count of their words and puts the best back in reading order. The only
 * shared state is the fixed word set and pattern, built on first use.
 */
#include "server/chat/note_summary.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace server {

namespace {

const QSet<QString> &commonWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *word :
             {"a", "about", "after", "all", "also", "an", "and", "any", "are", "as", "at", "be", "been", "but", "by",
              "can", "could", "did", "do", "does", "for", "from", "had", "has", "have", "he", "her", "his", "how",
              "i", "if", "in", "into", "is", "it", "its", "just", "me", "more", "my", "no", "not", "of", "on", "or",
              "our", "out", "so", "some", "than", "that", "the", "their", "them", "then", "there", "these", "they",
              "this", "to", "up", "us", "was", "we", "were", "what", "when", "which", "who", "will", "with",
              "would", "you", "your"})
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

// Lower case makes "Budget" and "budget" one word. Apostrophes stay, so "don't" is one word, while
// a hyphen splits; an apostrophe alone is dropped.
QStringList scoredWords(const QString &text)
{
    static const QRegularExpression nonWord(QStringLiteral("[^\\p{L}\\p{N}']+"));
    QStringList words;
    for (const QString &word : text.toLower().split(nonWord, Qt::SkipEmptyParts))
        if (!commonWords().contains(word) && word != u"'")
            words.push_back(word);
    return words;
}

// Sentences end at ".", "!" or "?" before a space, and at every line end.
QStringList sentencesOf(const QString &text)
{
    QStringList sentences;
    QString current;
    const auto close = [&] {
        const QString sentence = current.simplified();
        // Blank sentences are skipped, so "\r\n" and empty lines add nothing.
        if (!sentence.isEmpty())
            sentences.push_back(sentence);
        current.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r') {
            close();
            continue;
        }
        current += c;
        // Needing a space or the end after the mark keeps "3.5" whole and closes "Wait..." only at
        // its last dot.
        if ((c == u'.' || c == u'!' || c == u'?') && (i + 1 == text.size() || text.at(i + 1).isSpace()))
            close();
    }
    close();
    return sentences;
}

QString cutAfterWord(const QString &text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    // The search starts one short of the limit to leave room for the "…", so the result never
    // exceeds maxLength. Text without a usable space is cut inside the word.
    qsizetype cut = text.lastIndexOf(u' ', maxLength - 1);
    if (cut <= 0)
        cut = maxLength - 1;
    return text.left(cut).trimmed() + QChar(0x2026);
}

} // namespace

std::string summarizeText(const std::string &source, std::size_t count, std::size_t maxLength)
{
    const QStringList sentences = sentencesOf(QString::fromStdString(source));
    std::vector<QStringList> words;
    words.reserve(std::size_t(sentences.size()));
    QHash<QString, int> frequency;
    for (const QString &sentence : sentences) {
        words.push_back(scoredWords(sentence));
        for (const QString &word : words.back())
            ++frequency[word];
    }
    struct Scored {
        qsizetype index;
        double score;
    };
    std::vector<Scored> scored;
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QStringList &ws = words[std::size_t(i)];
        if (ws.isEmpty())
            continue;
        double sum = 0;
        for (const QString &word : ws)
            sum += frequency.value(word);
        // The average keeps long sentences from winning by length. In "Budget is due. Call Ada
        // about the budget." "budget" counts 2, so the first scores (2+1)/2 = 1.5 and the second
        // (1+1+2)/3 = 1.33.
        scored.push_back({i, sum / double(ws.size())});
    }
    if (scored.empty())
        return {};
    // Stable, so sentences with equal scores keep the note's order and the earlier one wins.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) { return a.score > b.score; });
    std::vector<qsizetype> chosen;
    for (const Scored &s : scored) {
        if (chosen.size() == count)
            break;
        chosen.push_back(s.index);
    }
    const auto join = [&](std::vector<qsizetype> picked) {
        std::sort(picked.begin(), picked.end());
        QStringList parts;
        for (qsizetype index : picked)
            parts.push_back(sentences.at(index));
        return parts.join(u' ');
    };
    // The weakest sentence goes first while the whole is too long.
    QString summary = join(chosen);
    while (chosen.size() > 1 && std::size_t(summary.size()) > maxLength) {
        // `chosen` is still ordered by score, as join sorts a copy, so the last entry is the
        // weakest.
        chosen.pop_back();
        summary = join(chosen);
    }
    return cutAfterWord(summary, qsizetype(maxLength)).toStdString();
}

} // namespace server
