#include "app/models/note.h"

#include "app/models/note_document_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

MODELS_DEFINE_RECORD(models::Note);
MODELS_DEFINE_RECORD(models::CreateNoteRequest);
MODELS_DEFINE_RECORD(models::UpdateNoteRequest);
MODELS_DEFINE_RECORD(models::Attachment);

namespace models {

namespace {

// The first `count` user-perceived characters, so an emoji or an accented letter is never split;
// none when the text is not longer.
std::optional<qsizetype> graphemeCut(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        end = finder.toNextBoundary();
        if (end < 0 || end >= text.size())
            return std::nullopt;
    }
    return end;
}

} // namespace

QString noteDisplayTitle(const Note &note)
{
    if (!note.title.trimmed().isEmpty())
        return note.title;
    const QString text = notePlainTextPreview(note);
    if (text.trimmed().isEmpty())
        return QStringLiteral("Untitled Note");
    const QString line = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (const std::optional<qsizetype> cut = graphemeCut(line, 50))
        return line.left(*cut) + QChar(0x2026);
    return line;
}

namespace {

constexpr int kPreviewLength = 200;

// Where the first clusters up to the limit end, or -1 when the text holds no more than that.
qsizetype clustersEnd(const QChar *chars, qsizetype length)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, chars, length);
    qsizetype end = 0;
    for (int count = 0; count < kPreviewLength; ++count) {
        end = finder.toNextBoundary();
        if (end < 0 || end >= length)
            return -1;
    }
    return end;
}

// At most the limit in grapheme clusters, so an emoji or an accented letter is never split.
QString cutPreview(const QString &text)
{
    // No more code units than the limit, so no more clusters either.
    if (text.size() <= kPreviewLength)
        return text;
    // The clusters are read in a window at the start, not over a long body: a boundary before
    // the window's end depends only on what precedes it, so it is the whole text's boundary too.
    const qsizetype window = std::min(text.size(), qsizetype(kPreviewLength) * 8);
    qsizetype end = clustersEnd(text.constData(), window);
    if (end < 0 && window < text.size())
        end = clustersEnd(text.constData(), text.size());
    if (end < 0)
        return text;
    return text.left(end) + QChar(0x2026);
}

struct MarkdownRule {
    QRegularExpression pattern;
    QString replacement;
    // None of the rule's matches can start without this text, so a body without it is skipped.
    QString needs;
};

const std::vector<MarkdownRule> &markdownRules()
{
    const auto perLine = QRegularExpression::MultilineOption;
    static const std::vector<MarkdownRule> rules = {
        {QRegularExpression(QStringLiteral("^#{1,6}\\s+"), perLine), {}, QStringLiteral("#")},
        {QRegularExpression(QStringLiteral("\\*\\*(.+?)\\*\\*")), QStringLiteral("\\1"), QStringLiteral("**")},
        {QRegularExpression(QStringLiteral("\\*(.+?)\\*")), QStringLiteral("\\1"), QStringLiteral("*")},
        {QRegularExpression(QStringLiteral("~~(.+?)~~")), QStringLiteral("\\1"), QStringLiteral("~~")},
        {QRegularExpression(QStringLiteral("`(.+?)`")), QStringLiteral("\\1"), QStringLiteral("`")},
        {QRegularExpression(QStringLiteral("^\\s*[-*+]\\s+"), perLine), {}, {}},
        {QRegularExpression(QStringLiteral("^\\s*\\d+\\.\\s+"), perLine), {}, QStringLiteral(".")},
        {QRegularExpression(QStringLiteral("^\\s*>\\s+"), perLine), {}, QStringLiteral(">")},
        {QRegularExpression(QStringLiteral("\\[([^\\]]+)\\]\\([^)]+\\)")), QStringLiteral("\\1"), QStringLiteral("](")},
        {QRegularExpression(QStringLiteral("^---+$"), perLine), {}, QStringLiteral("---")},
        {QRegularExpression(QStringLiteral("^\\|.*\\|$"), perLine), {}, QStringLiteral("|")},
        {QRegularExpression(QStringLiteral("\\n{3,}")), QStringLiteral("\n\n"), QStringLiteral("\n\n\n")},
    };
    return rules;
}

bool mayHaveBullets(const QString &text)
{
    return text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('*'))
           || text.contains(QLatin1Char('+'));
}

QString cleanMarkdown(QString text)
{
    for (const MarkdownRule &rule : markdownRules()) {
        if (rule.needs.isEmpty() ? !mayHaveBullets(text) : !text.contains(rule.needs))
            continue;
        text.replace(rule.pattern, rule.replacement);
    }
    return text.trimmed();
}

// A note id with its hash taken once: ids of one account often share long prefixes, so a probe
// that met another id compares hashes rather than nearly whole ids.
struct PreviewKey {
    QString id;
    size_t hash = 0;

    friend bool operator==(const PreviewKey &a, const PreviewKey &b)
    {
        return a.hash == b.hash && a.id == b.id;
    }
};

size_t qHash(const PreviewKey &key, size_t seed = 0)
{
    return key.hash ^ seed;
}

// One note's preview with the texts it was made from. The texts are held, so their data cannot
// be freed and reused while the entry compares their addresses.
struct KeptPreview {
    QString id;
    qint64 version = 0;
    std::optional<QString> content;
    std::optional<QString> contentDelta;
    QString preview;
};

// The same text data, not merely equal text: an address and a length compared.
bool sameData(const QString &a, const QString &b)
{
    return a.size() == b.size() && a.constData() == b.constData();
}

bool sameData(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.has_value() == b.has_value() && (!a || sameData(*a, *b));
}

// Kept in the order they were first asked for, with an index by id. A list is drawn in order,
// so the entry after the last one asked for is tried first: read in sequence, without hashing an
// id or jumping about the table.
struct KeptPreviews {
    std::vector<KeptPreview> entries;
    QHash<PreviewKey, std::size_t> byId;
    std::size_t next = 0;
};

// Enough for every note of a large account; past it the copies start again.
constexpr std::size_t kKeptPreviewLimit = 50000;

} // namespace

QString computeNotePlainTextPreview(const Note &note)
{
    if (note.contentDelta && !note.contentDelta->isEmpty()) {
        const QByteArray stored = note.contentDelta->toUtf8();
        const std::optional<QString> text =
            storedDocumentPlainText(std::string_view(stored.constData(), std::size_t(stored.size())));
        if (text && !text->isEmpty())
            return cutPreview(*text);
    }
    if (!note.content || note.content->isEmpty())
        return {};
    return cutPreview(cleanMarkdown(*note.content));
}

QString notePreviewLine(const Note &note)
{
    return notePlainTextPreview(note).simplified();
}

std::optional<QString> noteLinkedText(const Note &note)
{
    if (!note.contentDelta || !note.contentDelta->contains(QLatin1String("\"mention\"")))
        return std::nullopt;
    const QByteArray stored = note.contentDelta->toUtf8();
    return storedDocumentPlainText(std::string_view(stored.constData(), std::size_t(stored.size())), true);
}

QString notePlainTextPreview(const Note &note)
{
    static KeptPreviews kept;
    if (kept.next < kept.entries.size()) {
        const KeptPreview &entry = kept.entries[kept.next];
        if (sameData(entry.id, note.id) && entry.version == note.version && sameData(entry.content, note.content)
            && sameData(entry.contentDelta, note.contentDelta)) {
            ++kept.next;
            return entry.preview;
        }
    }
    PreviewKey key{note.id, ::qHash(note.id)};
    if (const auto it = kept.byId.constFind(key); it != kept.byId.cend()) {
        KeptPreview &entry = kept.entries[*it];
        kept.next = *it + 1;
        if (entry.version != note.version || entry.content != note.content
            || entry.contentDelta != note.contentDelta)
            entry.preview = computeNotePlainTextPreview(note);
        // The note's own texts from now on, so the next reading in sequence matches by address.
        entry.id = note.id;
        entry.version = note.version;
        entry.content = note.content;
        entry.contentDelta = note.contentDelta;
        return entry.preview;
    }
    if (kept.entries.size() >= kKeptPreviewLimit) {
        kept.entries.clear();
        kept.byId.clear();
    }
    QString preview = computeNotePlainTextPreview(note);
    kept.byId.insert(std::move(key), kept.entries.size());
    kept.entries.push_back(KeptPreview{note.id, note.version, note.content, note.contentDelta, preview});
    kept.next = kept.entries.size();
    return preview;
}

QList<Note> archivedNotesNewestFirst(QList<Note> notes)
{
    const auto stamp = [](const Note &n) { return n.archivedAt.value_or(n.updatedAt); };
    std::stable_sort(notes.begin(), notes.end(),
                     [&](const Note &a, const Note &b) { return stamp(a).isAfter(stamp(b)); });
    return notes;
}

Timestamp nextLocalMidnight(const Timestamp &now)
{
    return LocalDate::of(now.toLocal()).addDays(1).toLocalMidnight();
}

bool dayChangeRefreshDue(const std::optional<Timestamp> &lastEdit, const Timestamp &now)
{
    if (!lastEdit)
        return true;
    const std::int64_t wholeSeconds = lastEdit->microsecondsUntil(now) / 1000000;
    return wholeSeconds >= kDailyNoteEditPause.count();
}

bool isDailyNoteOfEarlierDay(const std::optional<Note> &held, const LocalDate &today)
{
    return held && held->dailyNoteDate && *held->dailyNoteDate < today;
}

} // namespace models
