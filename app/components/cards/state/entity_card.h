#pragma once
// One entity card as a value: what the card frame (ui/entity_card_view.h) draws for an item of
// any kind. The builders (card_builders.h) make one from a record or a tool's JSON item; colours
// are resolved against the palette when the card is built.

#include "app/components/entities/state/entity_navigator.h"
#include "toolkit/time/local_date.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace cards {

using toolkit::time::LocalDate;

// The leading tile or mark of the header.
struct IconTile {
    QColor color;
    char32_t icon = 0;
    std::optional<QColor> iconColor; // the tile's colour when none
    friend bool operator==(const IconTile &, const IconTile &) = default;
};
struct AvatarTile {
    QString initials;
    friend bool operator==(const AvatarTile &, const AvatarTile &) = default;
};
struct DateTile {
    std::optional<LocalDate> date;
    friend bool operator==(const DateTile &, const DateTile &) = default;
};
struct NoteTile {
    bool pinned = false;
    friend bool operator==(const NoteTile &, const NoteTile &) = default;
};
struct CompletionMark {
    bool done = false;
    QColor color;
    friend bool operator==(const CompletionMark &, const CompletionMark &) = default;
};
using CardLeading = std::variant<IconTile, AvatarTile, DateTile, NoteTile, CompletionMark>;

// The chips under the title.
struct MetaChip {
    char32_t icon = 0;
    QString label;
    QColor color;
    friend bool operator==(const MetaChip &, const MetaChip &) = default;
};
struct DueChip {
    QString label;
    QColor color;
    bool recurring = false;
    friend bool operator==(const DueChip &, const DueChip &) = default;
};
struct IconMark {
    char32_t icon = 0;
    int size = 14;
    QColor color;
    friend bool operator==(const IconMark &, const IconMark &) = default;
};
using CardChip = std::variant<MetaChip, DueChip, IconMark>;

// The task priority badge at the end of the header.
struct PriorityBadge {
    QString label;
    QColor color;
    friend bool operator==(const PriorityBadge &, const PriorityBadge &) = default;
};

// The pieces of the details section, top to bottom.
struct DetailText {
    QString text;
    friend bool operator==(const DetailText &, const DetailText &) = default;
};
struct ContactLine {
    char32_t icon = 0;
    QString text;
    friend bool operator==(const ContactLine &, const ContactLine &) = default;
};
struct GuestRow {
    QString name;
    char32_t icon = 0;
    QColor color;
    friend bool operator==(const GuestRow &, const GuestRow &) = default;
};
struct ProgressBar {
    double value = 0; // 0 … 1
    QColor color;
    friend bool operator==(const ProgressBar &, const ProgressBar &) = default;
};
// A small capital caption over a muted text ("IT USED TO SAY" over a memory's old content).
struct CaptionedText {
    QString caption;
    QString text;
    friend bool operator==(const CaptionedText &, const CaptionedText &) = default;
};
using CardDetail = std::variant<DetailText, ContactLine, GuestRow, ProgressBar, CaptionedText>;

struct CardText {
    QString text;
    int maxLines = 1;
    friend bool operator==(const CardText &, const CardText &) = default;
};

struct CardTitle {
    QString text;
    int maxLines = 1;
    bool struckThrough = false;
    std::optional<QColor> color; // the frame's title colour when none
    friend bool operator==(const CardTitle &, const CardTitle &) = default;
};

// What the open action opens: a card target, or (generic cards) an item by its kind text.
struct CardOpen {
    std::optional<entities::CardTarget> target;
    QString kind;
    QString id;
    friend bool operator==(const CardOpen &, const CardOpen &) = default;
};

struct EntityCard {
    QColor accentColor;
    CardLeading leading;
    CardTitle title;
    std::optional<CardText> subtitle;
    QList<CardChip> chips;
    std::optional<PriorityBadge> trailing;
    // None: the card does not expand. An empty list still expands (to the open button).
    std::optional<QList<CardDetail>> details;
    std::optional<CardOpen> onOpen;
    QString openLabel;

    // A tap expands a card with details, else opens it; a card with neither is inert.
    [[nodiscard]] bool isTappable() const { return details.has_value() || onOpen.has_value(); }

    friend bool operator==(const EntityCard &, const EntityCard &) = default;
};

} // namespace cards
