/*
 * Finds item links in stored text and rewrites them, optionally stripping markdown from the text
 * around them. parseMentionLinks yields the links with their offsets; replaceMentionLinks walks
 * those offsets, sending each link to one function and each plain piece to another. The two
 * plain-text forms differ only in whether stripMarkdown is that second function.
 */
#include "app/core/services/mention_text.h"

#include <QRegularExpression>

namespace services {

namespace {

const QRegularExpression &mentionPattern()
{
    // Three alternatives with three groups each (label, type, id): triple brackets fill 1 to 3,
    // "[#" 4 to 6, "[@" 7 to 9. Adding a group shifts the numbers parseMentionLinks relies on. The
    // type ends at the first colon, so "a:b:c" gives type "a" and id "b:c".
    static const QRegularExpression pattern(QStringLiteral(
        R"(\[\[\[([^\]]+)\]\]\]\(([^:]+):([^)]+)\)|\[#([^\]]+)\]\(([^:]+):([^)]+)\)|\[@([^\]]+)\]\(([^:]+):([^)]+)\))"));
    return pattern;
}

QString atLabel(const MentionLink &link)
{
    return mentionHandle(link.label);
}

// Keeps one plain space for each whitespace character (line breaks of blank lines included)
// that stood before a list marker, so indentation survives.
QString replaceKeepingIndent(const QString &text, const QRegularExpression &pattern)
{
    QString out;
    qsizetype position = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(position, m.capturedStart() - position);
        // Group 1 must be the indentation: a tab before "- milk" becomes one space before "milk".
        out += QString(m.capturedLength(1), QLatin1Char(' '));
        position = m.capturedEnd();
    }
    out += QStringView(text).mid(position);
    return out;
}

} // namespace

QList<MentionLink> parseMentionLinks(const QString &text)
{
    QList<MentionLink> links;
    // Each link form contains "](", so text without it skips the regular expression.
    if (!text.contains(QLatin1String("](")))
        return links;
    auto it = mentionPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        MentionLink link;
        link.start = m.capturedStart();
        link.end = m.capturedEnd();
        int first;
        // Just one alternative takes part in a match, so its label group tells the form.
        // "[@Ann](person:7)" captures groups 7, 8 and 9 as "Ann", "person" and "7", with start 0
        // and end 16.
        if (m.hasCaptured(1)) {
            link.form = MentionForm::wikiLink;
            first = 1;
        } else if (m.hasCaptured(4)) {
            link.form = MentionForm::hash;
            first = 4;
        } else {
            link.form = MentionForm::at;
            first = 7;
        }
        link.label = m.captured(first);
        link.entityType = m.captured(first + 1);
        link.entityId = m.captured(first + 2);
        links.append(std::move(link));
    }
    return links;
}

QString replaceMentionLinks(const QString &text, const MentionReplacement &replace,
                            const PlainPieceTransform &transform)
{
    const QList<MentionLink> links = parseMentionLinks(text);
    if (links.isEmpty())
        return transform ? transform(text) : text;
    QString out;
    qsizetype position = 0;
    for (const MentionLink &link : links) {
        if (position < link.start) {
            QString piece = text.mid(position, link.start - position);
            if (transform)
                piece = transform(piece);
            out += piece;
        }
        // Called without a check, so replace must not be empty once the text holds a link.
        out += replace(link);
        position = link.end;
    }
    // May be empty when the text ends in a link; transform is still called and must accept that.
    QString rest = text.mid(position);
    out += transform ? transform(rest) : rest;
    return out;
}

QString mentionPlainText(const QString &text)
{
    return replaceMentionLinks(text, atLabel);
}

QString mentionLinksToPlainText(const QString &text)
{
    // Labels bypass stripMarkdown, so underscores or asterisks in a name survive.
    return replaceMentionLinks(text, atLabel, stripMarkdown);
}

QString mentionHandle(const QString &name)
{
    return QLatin1Char('@') + name;
}

QString stripMarkdown(const QString &text)
{
    using RE = QRegularExpression;
    struct Step {
        RE pattern;
        QString replacement;
    };
    // Order matters. Images go before links, or "![cat](x)" would leave "!cat". Double markers go
    // before single ones: "***a***" first becomes "*a*", then "a". The heading and quote patterns
    // need multiline mode for ^ to match at each line, not just at the start of the text.
    static const Step steps[] = {
        {RE(QStringLiteral(R"(!\[([^\]]*)\]\([^)]+\))")), QStringLiteral("\\1")},
        {RE(QStringLiteral(R"(\[([^\]]+)\]\([^)]+\))")), QStringLiteral("\\1")},
        {RE(QStringLiteral(R"(\*\*(.+?)\*\*)")), QStringLiteral("\\1")},
        {RE(QStringLiteral(R"(__(.+?)__)")), QStringLiteral("\\1")},
        {RE(QStringLiteral(R"(~~(.+?)~~)")), QStringLiteral("\\1")},
        {RE(QStringLiteral(R"(`([^`]+)`)")), QStringLiteral("\\1")},
        {RE(QStringLiteral(R"((?<!\*)\*(?!\*)(.+?)(?<!\*)\*(?!\*))")), QStringLiteral("\\1")},
        {RE(QStringLiteral(R"((?<!_)_(?!_)(.+?)(?<!_)_(?!_))")), QStringLiteral("\\1")},
        {RE(QStringLiteral(R"(^#{1,6}\s+)"), RE::MultilineOption), QString()},
        {RE(QStringLiteral(R"(^>\s?)"), RE::MultilineOption), QString()},
    };
    // Kept out of the steps because their group 1 is turned into spaces rather than copied back.
    static const RE bullets(QStringLiteral(R"(^([\s]*)[-*+]\s+)"), RE::MultilineOption);
    static const RE numbered(QStringLiteral(R"(^([\s]*)\d+\.\s+)"), RE::MultilineOption);

    QString out = text;
    for (const Step &step : steps)
        out.replace(step.pattern, step.replacement);
    // Bullets go first, so "- 1. x" loses both markers and ends as "x".
    out = replaceKeepingIndent(out, bullets);
    return replaceKeepingIndent(out, numbered);
}

} // namespace services
