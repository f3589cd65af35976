/*
 * Draws where a task lives, as a small chip for rows and as a larger tile for the detail view.
 * Both widgets derive a TaskPlace from ids and the loaded projects and areas, and derive it again
 * whenever those lists change. The lists come either from a watch set up in the constructor or,
 * with watchPlaces off, from an owner calling showPlaces. Measuring and painting the chip are free
 * functions that work without a widget, and they must agree on paddings and lead width or the text
 * would wrap differently than measured.
 */
#include "app/features/task_actions/ui/task_location_chip.h"

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/task_actions/ui/task_action_glyphs.h"
#include "app/features/task_views/task_views_module.h"

#include <QPainter>

#include <cmath>

namespace task_actions {

namespace {

constexpr qreal kChipPadX = 6;
constexpr qreal kChipPadY = 3;
constexpr qreal kDot = 6;
constexpr qreal kChipIcon = 12;
constexpr qreal kChipGap = 4;

theme::TextStyle chipText(const QColor &color)
{
    return theme::TextStyle{12, 500, 0, 1.35, color};
}

// A dot of the place's colour, unless the name is itself an emoji (it marks the place already).
bool showsDot(const TaskPlace &place)
{
    if (!place.color || place.kind == PlaceKind::inbox)
        return false;
    const std::optional<QString> emoji = task_views::emojiIconOf(place.name);
    // Only a name that is nothing but the emoji drops the dot: " 🏠 " has none, while "🏠 Home"
    // keeps it.
    return !(emoji && *emoji == place.name.trimmed());
}

// The space before the text: 12 + 4 = 16 for the inbox icon, 6 + 4 = 10 for a dot, otherwise 0.
// paintTaskLocationChip advances x by the same amounts.
qreal leadWidth(const TaskPlace &place)
{
    if (place.kind == PlaceKind::inbox)
        return kChipIcon + kChipGap;
    return showsDot(place) ? kDot + kChipGap : 0;
}

template<typename Units>
QList<typename Units::value_type> listOf(const toolkit::state::AsyncValue<Units> &value)
{
    // No value yet, as while loading, reads as an empty list.
    const Units *list = value.valueOrNull();
    return list ? *list : Units{};
}

// Both forms follow the loaded projects and areas the same way.
void watchPlaceLists(toolkit::state::Watch &watch, QList<models::Project> &projects,
                     QList<models::AreaWithProjects> &areas, const std::function<void()> &changed)
{
    // Both lists are captured by reference and must live as long as the watch. `changed` runs
    // after either one arrives, so it has to cope with the other still being empty.
    watch.on(repositories::projectsProvider, [&projects, changed](const auto &value) {
        projects = listOf(value);
        changed();
    });
    watch.on(storage::areasWithProjectsProvider, [&areas, changed](const auto &value) {
        areas = listOf(value);
        changed();
    });
}

} // namespace

qreal taskLocationChipMaxWidth(const QWidget *context)
{
    return overlay::isCompactWidth(context) ? 100 : 140;
}

QSizeF taskLocationChipSize(const TaskPlace &place, qreal maxWidth)
{
    const qreal lead = leadWidth(place);
    // At a maximum of 140 with a dot, 140 - 12 - 10 leaves 118 for the text. The black colour
    // plays no part in the measuring.
    const qreal room = std::max<qreal>(0, maxWidth - 2 * kChipPadX - lead);
    const theme::TextBlock text(place.name, chipText(Qt::black), room, 2);
    // Whole pixels and one spare, so that the painted text never wraps where it was measured on
    // one line.
    return {std::min(maxWidth, std::ceil(text.size().width()) + 1 + lead + 2 * kChipPadX),
            std::ceil(text.size().height() + 2 * kChipPadY)};
}

void paintTaskLocationChip(QPainter &p, const QRectF &rect, const TaskPlace &place,
                           const theme::AppColors &colors, bool hovered)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor back = place.color.value_or(colors.textMuted);
    // The background is a faint tint of the place's colour, or of the muted text colour if it has
    // none; hovering strengthens it.
    back.setAlphaF(hovered ? 0.14f : 0.08f);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(rect, 4, 4);
    qreal x = rect.left() + kChipPadX;
    const qreal mid = rect.center().y();
    if (place.kind == PlaceKind::inbox) {
        p.drawPixmap(QPointF(x, mid - kChipIcon / 2),
                     icons::pixmap(glyph::inbox, int(kChipIcon), colors.textMuted, p.device()->devicePixelRatioF()));
        x += kChipIcon + kChipGap;
    } else if (showsDot(place)) {
        QColor dot = *place.color;
        // Scales the colour's own alpha, so a translucent place colour stays fainter than an
        // opaque one.
        dot.setAlphaF(dot.alphaF() * 0.8f);
        p.setBrush(dot);
        p.drawEllipse(QRectF(x, mid - kDot / 2, kDot, kDot));
        x += kDot + kChipGap;
    }
    // The room is worked out from the rectangle, not from the maximum width. In the 74 wide chip
    // measured above, x stands at 16 and 74 - 6 - 16 leaves 52, enough for the 50.3 of text.
    const qreal room = std::max<qreal>(0, rect.right() - kChipPadX - x);
    const theme::TextBlock text(place.name, chipText(colors.textSecondary), room, 2);
    text.draw(p, QPointF(x, mid - text.size().height() / 2), room, Qt::AlignLeft);
    p.restore();
}

TaskLocationChip::TaskLocationChip(toolkit::state::Container &container, std::optional<QString> projectId,
                                   std::optional<QString> areaId, QWidget *parent, bool watchPlaces)
    : Pressable(nullptr, parent), m_container(container), m_projectId(std::move(projectId)),
      m_areaId(std::move(areaId)), m_watch(container)
{
    setObjectName(QStringLiteral("taskLocationChip"));
    setCornerRadius(4);
    setMinimumTarget(0);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The route is read from m_place at the tap, so it follows later changes of the lists. Without
    // a navigator or its push function the tap only gives the haptic click.
    setOnTap([this] {
        interaction::haptics::selectionClick();
        const auto navigator = m_container.read(entities::entityNavigatorProvider);
        if (navigator && navigator->push)
            navigator->push(m_place.route);
    });
    // Runs before any list is there, so the chip has a place, a name and a size from the start,
    // even when it does not watch.
    refreshPlace();
    if (watchPlaces)
        watchPlaceLists(m_watch, m_projects, m_areas, [this] { refreshPlace(); });
}

void TaskLocationChip::showPlaces(QList<models::Project> projects, QList<models::AreaWithProjects> areas)
{
    m_projects = std::move(projects);
    m_areas = std::move(areas);
    refreshPlace();
}

void TaskLocationChip::refreshPlace()
{
    m_place = rowChipPlace(m_projectId, m_areaId, m_projects, m_areas);
    setAccessibleName(m_place.name);
    setAccessibleDescription(QStringLiteral("Open ") + m_place.name);
    // A new name can change the chip's width and height, so the layout has to ask for sizeHint()
    // again as well as repaint.
    updateGeometry();
    QWidget::update();
}

QSize TaskLocationChip::sizeHint() const
{
    // Rounding loses nothing here: the width and height are rounded up already, and the caps of
    // 100 and 140 are whole.
    return taskLocationChipSize(m_place, taskLocationChipMaxWidth(this)).toSize();
}

void TaskLocationChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintTaskLocationChip(p, QRectF(rect()), m_place, theme::appColorsOf(this), isHovered());
}

// ---- the detail's tile --------------------------------------------------------------------

namespace {

constexpr int kTileIcon = 18;

// Areas and active projects leave the switch and share the folder glyph below it.
char32_t placeIcon(PlaceKind kind)
{
    switch (kind) {
    case PlaceKind::inbox: return glyph::inbox;
    case PlaceKind::archivedProject: return glyph::archived;
    case PlaceKind::unknownProject: return glyph::missing;
    case PlaceKind::area:
    case PlaceKind::project: break;
    }
    return glyph::place;
}

} // namespace

TaskLocationTile::TaskLocationTile(toolkit::state::Container &container, models::Task task, QColor fallback,
                                   std::function<void()> onTap, QWidget *parent, bool watchPlaces)
    : Pressable(nullptr, parent), m_task(std::move(task)), m_fallback(std::move(fallback)), m_watch(container)
{
    setObjectName(QStringLiteral("taskLocationTile"));
    setCornerRadius(8);
    // Only a tile with a callback reacts to taps.
    if (onTap)
        setOnTap(std::move(onTap));
    else
        setFocusPolicy(Qt::NoFocus);
    // Must follow setOnTap, whose result it reads. A tile without a callback lets clicks through
    // to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !hasTapAction());
    recompute();
    if (watchPlaces)
        watchPlaceLists(m_watch, m_projects, m_areas, [this] { recompute(); });
}

void TaskLocationTile::showPlaces(QList<models::Project> projects, QList<models::AreaWithProjects> areas)
{
    m_projects = std::move(projects);
    m_areas = std::move(areas);
    recompute();
}

void TaskLocationTile::setTask(models::Task task)
{
    m_task = std::move(task);
    recompute();
}

void TaskLocationTile::recompute()
{
    // Unlike the chip, the tile has a fixed size hint, so a new place needs a repaint but no new
    // layout.
    m_place = detailPlace(m_task, m_projects, m_areas);
    setAccessibleName(QStringLiteral("Location: ") + m_place.name);
    update();
}

QSize TaskLocationTile::sizeHint() const
{
    return {220, 44};
}

void TaskLocationTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintBackground(p);
    const theme::AppColors colors = theme::appColorsOf(this);
    const bool placed = m_task.projectId || m_task.areaId;
    // A known place without a readable colour takes the theme's place colour.
    const bool known = m_place.kind == PlaceKind::area || m_place.kind == PlaceKind::project
                       || m_place.kind == PlaceKind::archivedProject;
    // The place's own colour comes first, then slate for a known place without one; the inbox or
    // an unknown project without a colour takes the fallback given by the owner.
    const QColor placeColor = m_place.color ? *m_place.color : known ? colors.slate : m_fallback;
    const qreal mid = height() / 2.0;
    p.drawPixmap(QPointF(8, mid - kTileIcon / 2.0),
                 icons::pixmap(placeIcon(m_place.kind), kTileIcon, placeColor, devicePixelRatioF()));
    // Text starts at 8 + 18 + 12 = 38; at the hinted width of 220 that leaves 220 - 38 - 8 = 174.
    const qreal x = 8 + kTileIcon + 12;
    const qreal room = std::max<qreal>(0, width() - x - 8);
    const theme::TextBlock caption(QStringLiteral("Location"), theme::TextStyle{11, 500, 0, 1.3, colors.textMuted},
                                   room, 1, false);
    // The name takes the place's colour only if the task has a project or area id; the icon uses
    // it either way.
    const theme::TextBlock name(m_place.name,
                                theme::TextStyle{14, 400, 0.25, 1.43, placed ? placeColor : colors.textSecondary},
                                room, 1, false);
    // Centres caption, a gap of 2 and name as one block: heights of 14 and 20 make 36, so in a
    // tile 44 high the caption starts at 22 - 18 = 4.
    const qreal top = mid - (caption.size().height() + 2 + name.size().height()) / 2;
    caption.draw(p, QPointF(x, top), room, Qt::AlignLeft);
    name.draw(p, QPointF(x, top + caption.size().height() + 2), room, Qt::AlignLeft);
}

} // namespace task_actions
