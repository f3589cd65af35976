#pragma once
// The kinds of quick-find row: a command (a quick action or a go-to command), a search hit and
// a group's caption. The dialog owns the highlighted row and the query; each row runs its own tap and reports
// hovering with the pointer's global position.

#include "app/models/search.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace quick_find {

struct CommandRow {
    char32_t icon = 0;
    std::optional<QColor> iconColor; // textMuted when not given
    QString label;
    std::optional<QColor> textColor; // text when not given
    std::function<void()> onTap;
    std::function<void(QPoint)> onHover;
};

struct SearchResultRow {
    models::SearchResult result;
    std::optional<QColor> textColor; // text when not given
    std::optional<QColor> iconColor; // a tag's icon; textMuted when not given
    std::function<void()> onTap;
    std::function<void(QPoint)> onHover;
};

// A group's caption: painted like the dialog's headers, never highlighted, hovered or tapped.
struct HeaderRow {
    QString label;
};

using QuickFindRow = std::variant<CommandRow, SearchResultRow, HeaderRow>;

} // namespace quick_find
