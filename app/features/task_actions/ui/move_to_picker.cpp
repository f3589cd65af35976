/*
 * Shows the possible destinations as rows and closes the surface with the chosen one. Query and
 * data changes are stored in members and then lead to rebuild, which remakes the entries and
 * brings the highlight back in range. Two numberings run side by side: rows count headings,
 * options do not, and the navigation works in options while the list widget works in rows.
 * rowOfOption translates between them. The result travels as a QVariant map, which showMoveToMenu
 * turns back into a destination after waiting for the surface.
 */
#include "app/features/task_actions/ui/move_to_picker.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/pickers/state/picker_highlight.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/features/notes/notes_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/task_actions/ui/task_row_actions.h"
#include "app/features/tasks/tasks_module.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace task_actions {

namespace {

constexpr int kPickerWidth = 320;
constexpr int kPickerIndent = 24;
constexpr int kPickerSidePad = 8;
constexpr int kPickerIconSize = 20;
constexpr int kPickerDot = 10;
constexpr int kPickerGap = 12;

} // namespace

// One row of the list: a heading, or an option indented by its depth with its icon (a dot for a
// project), label and count.
void MoveToPicker::paintRow(QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) const
{
    // The row number comes from the list widget, so it is checked against the entries before it is
    // used as an index.
    if (state.row < 0 || state.row >= m_entries.size())
        return;
    const theme::AppColors colors = theme::appColorsOf(this);
    const MoveEntry &entry = m_entries.at(state.row);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (entry.isHeading()) {
        const theme::TextStyle style{12, 600, 0.2, 1.3, colors.textMuted};
        // The upper 8 pixels are left as space above the heading: in a row 40 high the line is
        // placed at top + 24, not at the middle, 20.
        pickers::paintLine(p, entry.heading, style, rect.left() + 20, rect.top() + 8 + (rect.height() - 8) / 2,
                           rect.width() - 40);
        p.restore();
        return;
    }
    // The indent moves the filled box as well as its content: depth 2 starts it at left + 8 + 48 =
    // left + 56.
    const qreal start = rect.left() + kPickerSidePad + kPickerIndent * entry.option.depth;
    const QRectF box(start, rect.top() + 1, rect.right() - kPickerSidePad - start, rect.height() - 2);
    QColor fill;
    if (state.highlighted)
        fill = pickers::withAlpha(colors.text, 0.08);
    else if (state.hovered)
        fill = pickers::withAlpha(colors.text, 0.03);
    if (fill.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, 8, 8);
    }
    const QColor tint = entry.option.color.value_or(colors.textMuted);
    qreal x = box.left() + 8;
    const qreal mid = box.center().y();
    // Both branches advance x by 20 (dot 10 + 10, icon 20), so labels of the same depth line up
    // whichever mark they have.
    if (entry.option.destination.projectId) {
        pickers::paintDot(p, x + 5, mid, kPickerDot, tint);
        x += kPickerDot + 10;
    } else {
        pickers::paintGlyph(p, entry.option.icon, kPickerIconSize, tint, x, mid);
        x += kPickerIconSize;
    }
    x += kPickerGap;
    qreal right = box.right() - 8;
    if (entry.count > 0) {
        const theme::TextStyle badgeStyle{11, 500, 0, 1.2, colors.textMuted};
        const theme::TextBlock badge(QString::number(entry.count), badgeStyle, 80, 1, false);
        // Text 6 wide would give 18 and is raised to 20, a full circle with the radius of 10; text
        // 14 wide gives 26.
        const qreal w = std::max<qreal>(20, badge.size().width() + 12);
        const QRectF pill(right - w, mid - 10, w, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(pickers::withAlpha(colors.textMuted, 0.15));
        p.drawRoundedRect(pill, 10, 10);
        badge.draw(p, QPointF(pill.left(), mid - badge.size().height() / 2), pill.width(), Qt::AlignHCenter);
        // The label's right limit moves to 8 pixels before the badge, so a long label cannot run
        // under the count.
        right = pill.left() - 8;
    }
    const theme::TextStyle label{14, state.highlighted ? 500 : 400, 0, 1.3, colors.text};
    // A deep indent in a narrow list can put x past right, so the width is held at zero or more.
    const theme::TextBlock text(entry.option.label, label, std::max<qreal>(0, right - x), 2);
    text.draw(p, QPointF(x, mid - text.size().height() / 2), std::max<qreal>(0, right - x), Qt::AlignLeft);
    p.restore();
}

MoveToPicker::MoveToPicker(overlay::Surface *surface, toolkit::state::Container &container,
                           QWidget *parent)
    : QWidget(parent), m_surface(surface), m_watch(container)
{
    setObjectName(QStringLiteral("moveToPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 16);
    column->setSpacing(8);
    overlay::AppSearchFieldOptions options;
    options.hint = QStringLiteral("Search…");
    // The query is stored and marked as changed before the rebuild, because rebuild passes m_query
    // to the pending best match.
    options.onChanged = [this](const QString &text) {
        m_query = text;
        m_navigation.markQueryChanged();
        rebuild();
    };
    m_search = new overlay::AppSearchField(options);
    m_search->setObjectName(QStringLiteral("moveToSearch"));
    // The filter lets the arrows and Enter work on the list while the text cursor stays in the
    // search field.
    m_search->lineEdit()->installEventFilter(this);
    column->addWidget(m_search);

    m_list = new pickers::PickerRowList(
        [this](QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) {
            paintRow(p, rect, state);
        },
        this);
    m_list->setObjectName(QStringLiteral("moveToList"));
    m_list->setEndPadding(0, 16);
    // Headings are not options: a tap on one chooses nothing.
    m_list->setOnTap([this](int row) {
        if (row < 0 || row >= m_entries.size() || m_entries.at(row).isHeading())
            return;
        // Counts the options above the tapped row to get its option number: with one heading at
        // row 1, a tap on row 2 gives option 1.
        int option = 0;
        for (int before = 0; before < row; ++before)
            if (!m_entries.at(before).isHeading())
                ++option;
        choose(option);
    });
    column->addWidget(m_list, 1);

    m_empty = new QLabel(QStringLiteral("No matches found"));
    m_empty->setObjectName(QStringLiteral("moveToEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(24, 24, 24, 24);
    m_empty->hide();
    column->addWidget(m_empty);
    column->addStretch(0);

    // The watches are set up after m_list and m_empty exist, because their callbacks run rebuild,
    // which uses both. Areas without a value count as an empty list, so the other destinations can
    // still be shown.
    m_watch.on(organize::destinationAreasProvider, [this](const auto &areas) {
        const QList<models::AreaWithProjects> *list = areas.valueOrNull();
        m_areas = list ? *list : QList<models::AreaWithProjects>{};
        rebuild();
    });
    m_watch.on(organize::standaloneProjectsProvider, [this](const QList<models::Project> &list) {
        m_standalone = list;
        rebuild();
    });
    m_watch.on(notes::inboxCountProvider, [this](int count) {
        m_inboxCount = count;
        rebuild();
    });
    m_watch.on(tasks::projectTaskCountsProvider, [this](const models::CountsByKey &counts) {
        m_counts = counts;
        rebuild();
    });
    if (m_surface)
        m_surface->setInitialFocus(m_search->lineEdit());
}

int MoveToPicker::optionCount() const
{
    int count = 0;
    for (const MoveEntry &entry : m_entries)
        if (!entry.isHeading())
            ++count;
    return count;
}

int MoveToPicker::highlight() const
{
    return m_navigation.chosenRow(optionCount()).value_or(-1);
}

// Walks the entries and counts only options, so the result can index m_entries directly; -1 when
// the option number is out of range, which callers must check before indexing.
int MoveToPicker::rowOfOption(int optionIndex) const
{
    int option = 0;
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].isHeading())
            continue;
        if (option == optionIndex)
            return int(row);
        ++option;
    }
    return -1;
}

// Entries, row labels and highlight are renewed together, since painting and taps look rows up in
// m_entries by number.
void MoveToPicker::rebuild()
{
    m_entries = buildMoveOptions(m_query, m_areas, m_standalone, m_inboxCount, m_counts);
    const int count = optionCount();
    QStringList labels;
    QStringList rowLabels;
    for (const MoveEntry &entry : m_entries) {
        rowLabels.push_back(entry.isHeading() ? entry.heading : entry.option.label);
        if (!entry.isHeading())
            labels.push_back(entry.option.label);
    }
    // Gets the option labels without headings, so a match's position is already an option number.
    const bool centre = m_navigation.applyPendingBestMatch(labels, m_query);
    // When the list shrinks, the highlight is pulled in: index 7 with 3 options left becomes 2.
    // The count check matters because std::clamp must not be given an upper bound of -1 below 0.
    if (count > 0)
        m_navigation.setHighlightedIndex(std::clamp(m_navigation.highlightedIndex(), 0, count - 1));
    m_list->setRowHeight(pickers::pickerRowHeight(overlay::isCompactWidth(this)));
    m_list->setRows(rowLabels);
    m_list->setHighlighted(count > 0 ? rowOfOption(m_navigation.highlightedIndex()) : -1);
    if (centre)
        centreHighlight();
    m_list->setVisible(!m_entries.isEmpty());
    m_empty->setVisible(m_entries.isEmpty());
}

// When the navigation reports no move, the list is neither repainted with a new highlight nor
// scrolled.
void MoveToPicker::moveHighlight(int step)
{
    if (!m_navigation.moveHighlight(step, optionCount()))
        return;
    m_list->setHighlighted(rowOfOption(m_navigation.highlightedIndex()));
    centreHighlight();
}

void MoveToPicker::centreHighlight()
{
    const int row = rowOfOption(m_navigation.highlightedIndex());
    if (row < 0)
        return;
    // The check runs later, when the picker may be gone. The guard is tested first, so isVisible
    // is not called on a destroyed widget.
    m_list->centreRowAfterFrame(row, [this, guard = m_lifetime.guard()] { return guard && isVisible(); });
}

// Takes an option number, not a row. Without a surface the haptic tap still happens, but no value
// is delivered.
void MoveToPicker::choose(int optionIndex)
{
    const int row = rowOfOption(optionIndex);
    if (row < 0)
        return;
    interaction::haptics::tap();
    if (m_surface)
        m_surface->close(valueOf(m_entries[row].option.destination));
}

// Returning true keeps the arrows and Enter from the line edit, and Enter is swallowed even when
// there is no option to choose. Other keys go on to the field as typing.
bool MoveToPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            moveHighlight(1);
            return true;
        case Qt::Key_Up:
            moveHighlight(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (const std::optional<int> chosen = m_navigation.chosenRow(optionCount()))
                choose(*chosen);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// With neither id set the map is empty but still a QVariantMap, which is how showMoveToMenu tells
// such a choice from a dismissal.
QVariant MoveToPicker::valueOf(const models::MoveDestination &destination)
{
    QVariantMap map;
    if (destination.areaId)
        map.insert(QStringLiteral("area"), *destination.areaId);
    if (destination.projectId)
        map.insert(QStringLiteral("project"), *destination.projectId);
    return map;
}

// Tests for the key itself, so an absent entry stays none and does not become an empty id.
models::MoveDestination MoveToPicker::destinationOf(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    models::MoveDestination out;
    if (map.contains(QStringLiteral("area")))
        out.areaId = map.value(QStringLiteral("area")).toString();
    if (map.contains(QStringLiteral("project")))
        out.projectId = map.value(QStringLiteral("project")).toString();
    return out;
}

// The container is kept by pointer across the wait, so it must outlive the open surface.
QCoro::Task<std::optional<models::MoveDestination>> showMoveToMenu(QWidget *context,
                                                                   toolkit::state::Container &container)
{
    overlay::TitledOptions options;
    options.width = kPickerWidth;
    options.height = 420;
    toolkit::state::Container *held = &container;
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showTitledSurface(
        [held](overlay::Surface &surface) -> QWidget * { return new MoveToPicker(&surface, *held); },
        context, overlay::SurfaceIntent::pick, QStringLiteral("Move to"), options);
    const overlay::SurfaceResult result = co_await std::move(showing);
    // A surface closed without a value, or with one that is not a map, counts as no choice.
    if (!result || result->typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    co_return MoveToPicker::destinationOf(*result);
}

} // namespace task_actions
