/*
 * Link targets are judged by parsing, and links in note text are found by walking a block's runs.
 * Runs carry no offsets, so each lookup adds up text lengths as it goes; an offset therefore
 * counts QString units from the block's start. A link is nothing but the "href" attribute of a
 * run, so one visible link may span several runs. Text typed by a user is meant to go through
 * normalizeLinkInput before isSavableLink, which in turn relies on parseOpenableUrl.
 */
#include "app/features/editor/state/clipboard/editor_links.h"

#include <QRegularExpression>

namespace editor::clipboard {

namespace links_detail {

// A run without attributes, without the key or with a value that is no string gives the empty
// string, so callers need one test for "no link".
QString hrefOf(const document::TextRun &run)
{
    const document::Json *href = run.attributes ? toolkit::json::member(*run.attributes, "href") : nullptr;
    return href && href->is_string() ? QString::fromStdString(href->get<std::string>()) : QString();
}

} // namespace links_detail

using namespace links_detail;

std::optional<QUrl> parseOpenableUrl(const QString &text)
{
    // Strict mode refuses malformed text, where Qt's default mode would try to correct it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto" || scheme == u"tel")
        return url;
    return std::nullopt;
}

QString normalizeLinkInput(const QString &text)
{
    if (text.startsWith(u"//"))
        return QStringLiteral("https:") + text;
    static const QRegularExpression scheme(u"^[a-zA-Z][a-zA-Z0-9+.-]*:"_qs);
    if (!scheme.match(text).hasMatch())
        return QStringLiteral("https://") + text;
    return text;
}

bool isSavableLink(const QString &normalized)
{
    const auto url = parseOpenableUrl(normalized);
    if (!url)
        return false;
    const QString scheme = url->scheme().toLower();
    // "mailto:" and "tel:" addresses have no host by nature; a web address without one leads
    // nowhere.
    return !url->host().isEmpty() || (scheme != u"http" && scheme != u"https");
}

LinkRange linkRangeAt(const document::Node &block, qsizetype offset)
{
    if (!block.delta)
        return {};
    const auto &runs = block.delta->runs();
    std::vector<qsizetype> starts;
    qsizetype at = 0;
    std::optional<std::size_t> hit;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        starts.push_back(at);
        // Only a run's exact start counts; an offset inside a run leaves no hit and gives the
        // empty range. When an empty run shares its start with the next run, the later one wins.
        if (at == offset)
            hit = i;
        at += runs[i].text.size();
    }
    if (!hit)
        return {};
    const QString href = hrefOf(runs[*hit]);
    std::size_t first = *hit;
    while (first > 0 && hrefOf(runs[first - 1]) == href)
        --first;
    std::size_t last = *hit;
    while (last + 1 < runs.size() && hrefOf(runs[last + 1]) == href)
        ++last;
    // With runs "see " (plain), "foo" and "bar" (same link), offset 4 gives start 4 and length 7 +
    // 3 - 4 = 6.
    return {starts[first], starts[last] + runs[last].text.size() - starts[first]};
}

QString linkAt(const document::Node &block, qsizetype offset)
{
    if (!block.delta)
        return {};
    qsizetype at = 0;
    for (const auto &run : block.delta->runs()) {
        // The range is half-open, so the offset after the last character belongs to no run.
        if (offset >= at && offset < at + run.text.size())
            return hrefOf(run);
        at += run.text.size();
    }
    return {};
}

std::optional<QString> inlineLinkOfSelection(const document::Node &page, const document::Selection &selection)
{
    const auto &s = selection.start();
    const auto &e = selection.end();
    if (selection.isCollapsed() || s.path != e.path)
        return std::nullopt;
    const document::Node *block = document::nodeAt(page, s.path);
    if (!block || !block->delta)
        return std::nullopt;
    std::optional<QString> first;
    qsizetype at = 0;
    for (const auto &run : block->delta->runs()) {
        const qsizetype end = at + run.text.size();
        // A run that merely touches an edge of the selection is left out: it must share at least
        // one character.
        if (end > s.offset && at < e.offset) {
            const QString href = hrefOf(run);
            if (href.isEmpty())
                return std::nullopt;
            if (!first)
                first = href;
        }
        at = end;
    }
    return first;
}

QStringList linksOfSelection(const document::Node &page, const document::Selection &selection)
{
    QStringList out;
    // Works on whole blocks: a link outside the selected characters counts when its block is
    // touched.
    for (const auto &path : document::blocksInSelection(page, selection)) {
        const document::Node *block = document::nodeAt(page, path);
        if (!block || !block->delta)
            continue;
        for (const auto &run : block->delta->runs())
            if (const QString href = hrefOf(run); !href.isEmpty() && !out.contains(href))
                out << href;
    }
    return out;
}

} // namespace editor::clipboard
