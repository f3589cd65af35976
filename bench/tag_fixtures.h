#pragma once
// The tag lists the tag benchmarks run over: 1,000 tags, a third without colour, every seventh
// a "home" tag, and the tag list unit standing in with them.

#include "app/features/tags/state/tag_units.h"
#include "toolkit/time/clock.h"

namespace bench_tags {

inline QList<models::Tag> thousandTags()
{
    QList<models::Tag> tags;
    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    for (int i = 0; i < 1000; ++i) {
        models::Tag tag;
        tag.id = QStringLiteral("tag-%1").arg(i);
        tag.name = QStringLiteral("Tag %1 %2").arg(i).arg(i % 7 ? QStringLiteral("work") : QStringLiteral("home"));
        tag.color = i % 3 ? std::optional<QString>(QStringLiteral("#6B7DA3")) : std::nullopt;
        tag.createdAt = now;
        tag.updatedAt = now;
        tags.append(tag);
    }
    return tags;
}

// `withUsage`: every fifth tag unused, the others on 1 to 4 items.
template<bool withUsage = false>
class FixedTags final : public tags::TagsNotifier {
protected:
    QCoro::Task<QList<models::Tag>> build() override
    {
        QList<models::Tag> tags = thousandTags();
        if constexpr (withUsage)
            for (qsizetype i = 0; i < tags.size(); ++i)
                tags[i].usageCount = i % 5;
        co_return tags;
    }
};

} // namespace bench_tags
