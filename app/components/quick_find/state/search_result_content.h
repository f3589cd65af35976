#pragma once
// What a search result row shows for one hit, decided apart from the painting: its icon and
// colours, the title and whether it is struck through, the task meta line or the subtitle, the
// archived badge and the kind label.

#include "app/components/theme/state/palette.h"
#include "app/models/search.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace quick_find {

inline constexpr char32_t kCompletedTaskIcon = 0xF635; // check_circle

struct MetaItem {
    enum class Kind { due, priority, done };
    Kind kind = Kind::due;
    QString text;
    QColor color;
    // Priority only: the dot's colour, none (an invisible dot) for a priority it does not name.
    std::optional<QColor> dot;

    friend bool operator==(const MetaItem &, const MetaItem &) = default;
};

struct SearchResultContent {
    char32_t icon = 0;
    QColor iconColor;
    QString title; // mention links as their plain text
    QColor titleColor;
    bool struck = false;
    QList<MetaItem> meta;         // a task's meta line; empty when it has none
    std::optional<QString> subtitle; // only without a meta line
    bool archived = false;
    QString kindLabel;
};

// `textColor` is the title's normal colour, `iconColor` the colour of a tag's icon.
[[nodiscard]] SearchResultContent searchResultContent(const models::SearchResult &result,
                                                      const theme::AppColors &colors,
                                                      const QColor &textColor, const QColor &iconColor);

} // namespace quick_find
