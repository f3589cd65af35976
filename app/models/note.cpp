#include "app/models/note.h"

#include "app/models/note_document_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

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

QString cutPreview(const QString &text)
{
    if (const std::optional<qsizetype> cut = graphemeCut(text, kPreviewLength))
        return text.left(*cut) + QChar(0x2026);
    return text;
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

struct KeptPreview {
    qint64 version = 0;
    std::optional<QString> content;
    std::optional<QString> contentDelta;
    QString preview;
};

// Enough for every note of a large account; past it the copies start again.
constexpr qsizetype kKeptPreviewLimit = 50000;

} // namespace

QString computeNotePlainTextPreview(const Note &note)
{
    if (note.contentDelta && !note.contentDelta->isEmpty()) {
        const std::optional<toolkit::json::Json> decoded =
            toolkit::json::tryParse(note.contentDelta->toUtf8());
        if (decoded && decoded->is_object()) {
            const QString text = noteDocumentPlainText(*decoded);
            if (!text.isEmpty())
                return cutPreview(text);
        }
    }
    if (!note.content || note.content->isEmpty())
        return {};
    return cutPreview(cleanMarkdown(*note.content));
}

QString notePlainTextPreview(const Note &note)
{
    static QHash<QString, KeptPreview> kept;
    const auto it = kept.constFind(note.id);
    if (it != kept.cend() && it->version == note.version && it->contentDelta == note.contentDelta
        && it->content == note.content)
        return it->preview;
    if (kept.size() >= kKeptPreviewLimit)
        kept.clear();
    QString preview = computeNotePlainTextPreview(note);
    kept.insert(note.id, KeptPreview{note.version, note.content, note.contentDelta, preview});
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
