#pragma once
// Draws one row of a task list from its inputs and its motion, and says where its parts are:
// the checkbox (or the selection circle), the drag handle, the title with its item links, the
// chips of the detail line, the location chip and the hover buttons. Nothing here holds state;
// the list keeps the motion and the hover, and caches the geometry per width.
//
// The row: a box set in 8 px across and 2 px down with 8 px corners; inside it the check slot
// (44 by 28, the hit area 44 by 44), the title in at most two lines, the trailing part on the
// first line and the detail line under the title.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/components/theme/state/palette.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_lists/state/list_items.h"
#include "app/features/task_lists/state/row_motion.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace mention_text {
class MentionRichLayout;
}

namespace task_lists {

// What a row shows that its task alone does not say: from the lists and units around it.
struct RowDecor {
    std::optional<QString> parentTitle;
    // The location chip: shown only when the row shows it and the list is not the task's place.
    std::optional<task_actions::TaskPlace> place;
    QStringList tags;
    bool hasSubtasks = false;
    int subtasksDone = 0;
    int subtasksTotal = 0;
    bool activeInPanel = false;
    // Text marked wherever a note card's title and preview hold it (the list's find); empty: none.
    QString highlight;
    // The list's find: a row that matches, or the current match.
    enum class FindMark { none, match, current } findMark = FindMark::none;
    friend bool operator==(const RowDecor &, const RowDecor &) = default;
};

enum class RowPart {
    none,
    body,
    checkbox,
    selectionCircle,
    handle,
    titleLink,
    dateChip,
    locationChip,
    schedule,
    priority,
    move,
    more,
};

struct RowHit {
    RowPart part = RowPart::none;
    QRectF rect;   // in the row's coordinates
    QString route; // a title link's or the location chip's
    QString label; // a hover button's tooltip and accessible name
    std::optional<mention_text::MentionSpan> mention; // a pill's item, for its hover card
};

// The row's look of the moment, besides its motion.
struct RowLook {
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
    bool checkboxHovered = false;
    RowPart hoveredPart = RowPart::none;
    bool completing = false;
    bool showButtons = true;
    // How far a note card's handle and "More options" have faded in.
    qreal reveal = 0;
};

class GlyphCache;

// The laid-out parts of a row at one width.
struct RowGeometry {
    qreal width = 0;
    qreal height = 0;
    QRectF box;
    QRectF checkArea; // 28 by 28, the checkbox drawn 20 by 20 in its middle
    QRectF checkHit;  // 44 by 44
    QRectF handle;
    QRectF title;
    QStringList titleLines;
    QList<qreal> titleLineWidths;
    // The title's and the description's lines shaped once for their fonts: a frame of the row's
    // motion draws their glyphs without shaping the text again.
    QList<QStaticText> titleText;
    QList<QStaticText> descriptionText;
    // A title or preview holding item links, laid out with their pills (then painted from these
    // instead of the lines above); none for plain text.
    std::shared_ptr<const mention_text::MentionRichLayout> titlePills;
    std::shared_ptr<const mention_text::MentionRichLayout> descriptionPills;
    struct Link {
        QRectF rect;
        QString route;
        std::optional<mention_text::MentionSpan> mention; // when the link is a pill
    };
    QList<Link> links;
    struct Chip {
        enum class Kind { parent, deadline, completion, date, reminder, subtasks, tag } kind;
        QRectF rect;
        QString text;
        char32_t icon = 0;
        QColor color;
        QColor fill = Qt::transparent; // none: no fill
        bool bold = false;
        bool dot = false;
        bool tappable = false;
        QStaticText shapedText; // the text shaped once for its font; none on a card
    };
    QList<Chip> chips;
    QRectF place;
    QString placeText;
    QStringList placeLines; // a note card's place: at most two lines
    QStringList description;
    QRectF descriptionRect;
    std::vector<RowHit> buttons; // hover buttons, right to left on the first line
    // A note card's pin mark, its meta line ("Updated …" after the location) and whether its
    // text is the "Nothing written yet" stand-in.
    QRectF pin;
    struct Run {
        QString text;
        qreal x = 0;
        bool link = false; // bold in the accent colour
    };
    QList<Run> titleRuns; // the title line in plain and link runs; empty when it has no links
    QRectF meta;
    QString metaText;
    bool emptyPreview = false;
};

class TaskRowPainter final {
public:
    explicit TaskRowPainter(theme::AppColors colors);
    ~TaskRowPainter();
    TaskRowPainter(const TaskRowPainter &) = delete;
    TaskRowPainter &operator=(const TaskRowPainter &) = delete;

    void setColors(theme::AppColors colors);
    [[nodiscard]] const theme::AppColors &colors() const { return m_colors; }

    [[nodiscard]] RowGeometry layOut(const ListItem &item, const RowDecor &decor, qreal width,
                                     const LocalDate &today) const;
    // The parts under a point of the row, the innermost first.
    // `buttons`: the hover buttons are offered (they show only while hovered).
    [[nodiscard]] RowHit hitAt(const RowGeometry &geometry, const ListItem &item, QPointF pos,
                               bool hovered, bool buttons = true) const;
    [[nodiscard]] QList<RowHit> parts(const RowGeometry &geometry, const ListItem &item,
                                      bool hovered, bool buttons = true) const;

    // Paints at the row's origin (the painter is translated there); the row's opacity and
    // offset are the caller's.
    void paint(QPainter &painter, const ListItem &item, const RowDecor &decor,
               const RowGeometry &geometry, const RowLook &look, const RowFrame &frame) const;
    // The dots around the checkbox, in the row's coordinates (drawn unclipped by the list).
    void paintBurst(QPainter &painter, const ListItem &item, const RowGeometry &geometry,
                    const RowFrame &frame, const std::vector<qreal> &directions) const;
    [[nodiscard]] static QRectF burstBounds(const RowGeometry &geometry);

    // The colours of the row's checkbox and burst.
    [[nodiscard]] QColor ringColor(const ListItem &item) const;
    [[nodiscard]] qreal ringWidth(const ListItem &item) const;
    [[nodiscard]] QColor burstColor(const ListItem &item) const;

    // A board card: the checkbox, the title in two lines, up to four lines of the description
    // and the chips, in a bordered card with a shadow while open.
    [[nodiscard]] RowGeometry layOutCard(const ListItem &item, const RowDecor &decor, qreal width,
                                         const LocalDate &today) const;
    void paintCard(QPainter &painter, const ListItem &item, const RowDecor &decor,
                   const RowGeometry &geometry, const RowLook &look, const RowFrame &frame) const;

    // A note card: the selection box or the handle's gap, the pin mark, the title with its item
    // links, two lines of preview when the note has both a title and text, the meta line (the
    // place in its colour, then "Updated …") and at most three tags; "More options" while
    // hovered. A preview-only card (the journal's) shows its text instead of a title.
    [[nodiscard]] RowGeometry layOutNoteCard(const ListItem &item, const RowDecor &decor, qreal width,
                                             const toolkit::time::Timestamp &now) const;
    [[nodiscard]] QList<RowHit> noteParts(const RowGeometry &geometry, const ListItem &item, bool hovered) const;
    void paintNoteCard(QPainter &painter, const ListItem &item, const RowDecor &decor, const RowGeometry &geometry,
                       const RowLook &look) const;

    [[nodiscard]] const QFont &titleFont() const { return m_titleFont; }

private:
    void paintCheckbox(QPainter &painter, const ListItem &item, const RowGeometry &geometry,
                       const RowLook &look, const RowFrame &frame) const;
    void paintChips(QPainter &painter, const RowGeometry &geometry) const;
    [[nodiscard]] QFont chipFont(const RowGeometry::Chip &chip) const;

    theme::AppColors m_colors;
    QFont m_titleFont;
    QFont m_chipFont;
    QFont m_deadlineFont;
    QFont m_descriptionFont;
    std::unique_ptr<GlyphCache> m_glyphs;
};

// Pixmaps of glyphs by code point, size and colour, made once.
class GlyphCache final {
public:
    [[nodiscard]] const QPixmap &glyph(char32_t codePoint, int size, const QColor &color, qreal dpr);

private:
    QHash<QString, QPixmap> m_pixmaps;
};

} // namespace task_lists
