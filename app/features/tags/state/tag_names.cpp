/*
 * Compares tag names in a normalised, lower-cased form, so that lookup and the creation check
 * agree on what typed text means.
 */
#include "app/features/tags/state/tag_names.h"

namespace tags {

// " # #work " becomes "#work" after one round and "work" after the next; a lone "#" ends up empty.
QString normalizeTagName(const QString &text)
{
    QString name = text.trimmed();
    while (name.startsWith(QLatin1Char('#')))
        name = name.mid(1).trimmed();
    return name;
}

std::optional<models::Tag> findTagByName(const QList<models::Tag> &tags, const QString &text)
{
    const QString wanted = normalizeTagName(text).toLower();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const models::Tag &tag : tags)
        if (normalizeTagName(tag.name).toLower() == wanted)
            return tag;
    return std::nullopt;
}

bool canCreateTag(const QList<models::Tag> &tags, const QString &text)
{
    // size() counts UTF-16 units, so many emoji use two.
    const qsizetype length = normalizeTagName(text).size();
    return length >= 1 && length <= kMaximumTagNameLength && !findTagByName(tags, text);
}

QList<models::Tag> filterTagsByQuery(const QList<models::Tag> &tags, const QString &query)
{
    const QString q = normalizeTagName(query).toLower();
    if (q.isEmpty())
        return tags;
    QList<models::Tag> kept;
    kept.reserve(tags.size());
    // Matches anywhere in the name: "#work" also finds "Homework".
    for (const models::Tag &tag : tags)
        if (tag.name.toLower().contains(q))
            kept.append(tag);
    return kept;
}

} // namespace tags
