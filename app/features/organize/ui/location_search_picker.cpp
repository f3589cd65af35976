/*
 * Rows are derived, not edited: typing stores the query, the areas watch stores its newest value,
 * and both then call rebuild(), which remakes the rows, the highlight, the message and the list
 * from them. Keys for the search field pass through eventFilter() first, so the arrows move the
 * highlight while the field keeps the focus. Enter and a tap both end in choose(), which hands the
 * destination to onChosen and leaves closing to the caller. The list draws by calling back into
 * paintRow(), which looks the row up in m_rows.
 */
#include "app/features/organize/ui/location_search_picker.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/pickers/state/picker_highlight.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace organize {

namespace {

using toolkit::state::AsyncValue;

constexpr char32_t kInboxGlyph = 0xF126;
constexpr int kHeaderHeight = 56; // the search row and the line under it

} // namespace

LocationSearchPicker::LocationSearchPicker(toolkit::state::Container &container, Inputs inputs,
                                           QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_watch(container)
{
    setObjectName(QStringLiteral("locationSearchPicker"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    overlay::AppSearchFieldOptions options;
    options.hint = QStringLiteral("Search…");
    options.onChanged = [this](const QString &text) {
        m_query = text;
        // Marked before rebuild(), which asks the navigation for the pending best match; the other
        // way round the new rows would be built with the mark still unset.
        m_navigation.markQueryChanged();
        rebuild();
    };
    m_search = new overlay::AppSearchField(std::move(options), this);
    auto *searchRow = new QWidget(this);
    // 55 here and the 1 of spacing below add up to 56, so the line that paintEvent() draws at y 55
    // falls into the gap and not under a child widget.
    searchRow->setFixedHeight(kHeaderHeight - 1);
    auto *searchLayout = new QVBoxLayout(searchRow);
    searchLayout->setContentsMargins(10, 8, 10, 8);
    searchLayout->addWidget(m_search);
    layout->addWidget(searchRow);
    layout->addSpacing(1); // the line under the field, painted below

    m_skeleton = loading::skeletonListView(QStringLiteral("your projects"),
                                           loading::SkeletonRow{loading::SkeletonLeading::none, 32, 130,
                                                                std::nullopt, QMarginsF(12, 11.5, 12, 11.5)},
                                           4, QMarginsF(0, 8, 0, 8));
    m_skeleton->setParent(this);
    layout->addWidget(m_skeleton);
    m_list = new pickers::PickerRowList(
        [this](QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) {
            paintRow(p, rect, state);
        },
        this);
    m_list->setObjectName(QStringLiteral("locationRows"));
    m_list->setEndPadding(8, 8);
    m_list->setOnTap([this](int row) { choose(row); });
    layout->addWidget(m_list, 1);
    // With the list hidden this takes the spare height, so that the search row stays at the top.
    layout->addStretch(0);

    m_search->lineEdit()->installEventFilter(this);
    // Wired last: rebuild() uses m_list and m_skeleton, so both have to exist before the first
    // report can come.
    m_watch.on(destinationAreasProvider, [this](const AsyncValue<QList<models::AreaWithProjects>> &areas) {
        m_areas = areas;
        rebuild();
    });
}

LocationSearchPicker::~LocationSearchPicker() = default;

QString LocationSearchPicker::bodyText() const
{
    return m_bodyText;
}

// An error that still carries a value counts as loaded here: the rows are built from that value
// and the failure text stays away.
void LocationSearchPicker::rebuild()
{
    const QList<models::AreaWithProjects> *areas = m_areas.valueOrNull();
    // The placeholder keeps its room even hidden: it goes once the areas are there.
    if ((areas || m_areas.hasError()) && m_skeleton) {
        layout()->removeWidget(m_skeleton);
        m_skeleton->hide();
        m_skeleton->deleteLater();
        m_skeleton = nullptr;
    }
    // m_built is left alone on this path, so a failed load followed by a good one still gets the
    // first-build highlight.
    if (!areas) {
        m_rows.clear();
        m_list->hide();
        m_bodyText = m_areas.hasError() ? QStringLiteral("Could not load locations") : QString();
        update();
        return;
    }
    const bool first = !m_built;
    m_built = true;
    m_rows = buildLocationOptions(*areas, m_query, m_inputs.currentAreaId, m_inputs.currentProjectId);
    // Has to follow the new m_rows, since the navigation picks an index into these labels. On the
    // first build the item's own place, when it is not row 0, then overrides the result.
    bool centre = m_navigation.applyPendingBestMatch(labelsOf(m_rows), m_query);
    if (first) {
        // The item's own place, at once and in the middle.
        const int current = initialLocationHighlight(m_rows);
        if (current != 0) {
            m_navigation.setHighlightedIndex(current);
            centre = true;
        }
    }
    m_bodyText = m_rows.isEmpty() ? QStringLiteral("No matches found") : QString();
    m_list->setVisible(!m_rows.isEmpty());
    m_list->setRowHeight(pickers::pickerRowHeight(overlay::isCompactWidth(this)));
    QList<bool> selected;
    for (const LocationOption &row : std::as_const(m_rows))
        selected.append(row.isCurrent);
    m_list->setRows(labelsOf(m_rows), selected);
    m_list->setHighlighted(m_navigation.highlightedIndex());
    if (centre) {
        // The list asks this after the frame, when the picker may be hidden or already deleted;
        // the QPointer is null in the second case, and the answer is no in both.
        const QPointer<LocationSearchPicker> self(this);
        m_list->centreRowAfterFrame(m_navigation.highlightedIndex(),
                                    [self] { return self && self->isVisible(); });
    }
    update();
}

void LocationSearchPicker::moveHighlight(int delta)
{
    if (!m_navigation.moveHighlight(delta, int(m_rows.size())))
        return;
    m_list->setHighlighted(m_navigation.highlightedIndex());
    const QPointer<LocationSearchPicker> self(this);
    m_list->centreRowAfterFrame(m_navigation.highlightedIndex(), [self] { return self && self->isVisible(); });
}

void LocationSearchPicker::chooseHighlighted()
{
    if (const std::optional<int> row = m_navigation.chosenRow(int(m_rows.size())))
        choose(*row);
}

void LocationSearchPicker::choose(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    interaction::haptics::selectionClick();
    const models::MoveDestination destination = m_rows.at(row).option.destination;
    if (m_inputs.onChosen)
        m_inputs.onChosen(destination);
}

bool LocationSearchPicker::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the line edit. Modifiers are not looked at, so Shift+Down
    // moves the highlight as well.
    if (watched == m_search->lineEdit() && event->type() == QEvent::KeyPress) {
        // Key-down and its repeats both arrive as presses; other keys reach the field.
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            moveHighlight(+1);
            return true;
        case Qt::Key_Up:
            moveHighlight(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            chooseHighlighted();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LocationSearchPicker::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.fillRect(QRect(0, kHeaderHeight - 1, width(), 1), pickers::withAlpha(colors.border, 0.5));
    if (m_bodyText.isEmpty())
        return;
    const bool failed = m_areas.hasError() && !m_areas.hasValue();
    const theme::TextStyle style{14, 400, 0, 1.4, failed ? colors.accent : colors.textMuted};
    const qreal room = width() - 32;
    // Capped at the room so that a long text starts at the 16 margin: in a width of 400 the room
    // is 368, so a text of 120 starts at 140, and one of 500 counts as 368 and starts at 16.
    const qreal textWidth = std::min(room, pickers::lineWidth(m_bodyText, style));
    const qreal left = failed ? 16 : (width() - textWidth) / 2;
    pickers::paintLine(p, m_bodyText, style, left, kHeaderHeight + 28, room);
}

void LocationSearchPicker::paintRow(QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) const
{
    // After a failed load m_rows is empty while the hidden list keeps the rows it had, so its row
    // numbers can run past m_rows.
    if (state.row < 0 || state.row >= m_rows.size())
        return;
    const LocationOption &row = m_rows.at(state.row);
    const theme::AppColors colors = theme::appColorsOf(this);
    if (state.highlighted)
        p.fillRect(rect, colors.backgroundSunken);
    else if (state.hovered)
        p.fillRect(rect, pickers::withAlpha(colors.text, 0.03));
    const QColor rowColour = row.option.color.value_or(colors.textSubtle);
    const qreal centre = rect.center().y();
    // `x` and `right` close in on the label as the parts are drawn. For a current project of depth
    // 1 in a rect from 0 to 400, the dot is at 28, the label at 28 + 8 + 10 = 46 and the check
    // mark at 372; the label's room ends at 364, which leaves 318.
    qreal x = rect.left() + 12 + 16 * row.option.depth;
    qreal right = rect.right() - 12;
    switch (row.kind) {
    case LocationKind::inbox:
        pickers::paintGlyph(p, kInboxGlyph, 18, colors.textMuted, x, centre);
        x += 18;
        break;
    case LocationKind::area:
        pickers::paintGlyph(p, row.option.icon, 18, rowColour, x, centre);
        x += 18;
        break;
    case LocationKind::project:
        pickers::paintDot(p, x, centre, 8, rowColour);
        x += 8;
        break;
    }
    x += 10;
    if (row.isCurrent) {
        pickers::paintGlyph(p, icons::glyphs::check, 16, colors.text, right - 16, centre);
        right -= 16 + 8;
    }
    const int weight = row.isCurrent ? 700 : row.kind == LocationKind::area ? 500 : 400;
    pickers::paintLine(p, row.option.label, theme::TextStyle{14, weight, 0, 1.3, colors.text}, x, centre,
                       right - x);
}

} // namespace organize
