#pragma once
// Plain-text forms of stored text: item links ("[@Ann](person:7)") become "@Ann", and markdown
// syntax can be removed, for places that cannot render either (notifications, previews, tray).

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace services {

enum class MentionForm { at, wikiLink, hash };

struct MentionLink {
    qsizetype start = 0; // UTF-16 offsets into the text; end is exclusive
    qsizetype end = 0;
    QString label;
    QString entityType;
    QString entityId;
    MentionForm form = MentionForm::at;

    friend bool operator==(const MentionLink &, const MentionLink &) = default;
};

using MentionReplacement = std::function<QString(const MentionLink &)>;
using PlainPieceTransform = std::function<QString(const QString &)>;

// The links in text order, without overlaps.
[[nodiscard]] QList<MentionLink> parseMentionLinks(const QString &text);
// Each link replaced by `replace`; the plain pieces between links go through `transform` one by
// one (never across a link) when one is given.
[[nodiscard]] QString replaceMentionLinks(const QString &text, const MentionReplacement &replace,
                                          const PlainPieceTransform &transform = {});
// Every link as "@" + label; markdown left as it is.
[[nodiscard]] QString mentionPlainText(const QString &text);
// Every link as "@" + label, and markdown removed from the text around the links.
[[nodiscard]] QString mentionLinksToPlainText(const QString &text);
[[nodiscard]] QString mentionHandle(const QString &name);
[[nodiscard]] QString stripMarkdown(const QString &text);

} // namespace services
