/*
 * Lists the tags in one column with search, sorting, a menu for each tag and reordering by drag.
 * Two watches feed it, the tag list and the sort order, and each ends in refresh(), which groups
 * and filters the tags, resets the model and picks the page to show. Rows change only there, so
 * user actions start tasks or dialogs and leave the rows alone. The delegate draws and hit-tests
 * rows by the model's roles, and tasks that use the screen or container after a wait check a guard
 * first.
 */
#include "app/features/tags/ui/tags_screen.h"

#include "app/components/dragdrop/ui/drag_source.h"
#include "app/components/dragdrop/ui/row_drop_slots.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/menus/ui/sort_menu_button.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/tags/state/tag_mutations.h"
#include "app/features/tags/state/tag_units.h"
#include "app/features/tags/ui/tag_dialogs.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tags {

namespace ts = toolkit::state;
using models::Tag;
using models::TagSort;

namespace {

constexpr int kColumnWidth = 720;
constexpr char32_t kAdd = 0xE047;
constexpr char32_t kHandle = 0xE207;
constexpr char32_t kMore = 0xE402;

using TagSortMenu = menus::SortMenuButton<TagSort>;

// Two groups: the sorts the app works out and the custom order. The manual case leaves the switch
// for the shared return, so each function returns on every path, and its glyph is the one drawn as
// the drag handle.
menus::SortOptionSet<TagSort> tagSortOptions()
{
    menus::SortOptionSet<TagSort> set;
    set.groups = {{TagSort::usage, TagSort::name, TagSort::recent}, {TagSort::manual}};
    set.glyph = [](TagSort sort) {
        switch (sort) {
        case TagSort::usage:
            return menus::SortGlyph{0xE8E5};
        case TagSort::name:
            return menus::SortGlyph{0xE5D3};
        case TagSort::recent:
            return menus::SortGlyph{0xE050};
        case TagSort::manual:
            break;
        }
        return menus::SortGlyph{kHandle};
    };
    set.label = [](TagSort sort) {
        switch (sort) {
        case TagSort::usage:
            return QStringLiteral("Most used");
        case TagSort::name:
            return QStringLiteral("Name");
        case TagSort::recent:
            return QStringLiteral("Recently added");
        case TagSort::manual:
            break;
        }
        return QStringLiteral("Custom order");
    };
    return set;
}

QToolButton *iconButton(char32_t glyph, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setIcon(icons::icon(glyph, 20, theme::appColorsOf(parent).textSecondary));
    button->setIconSize(QSize(20, 20));
    return button;
}

} // namespace

// ---- model ---------------------------------------------------------------------------------

void TagRowsModel::setGroups(TagsScreenGroups groups)
{
    // The groups change between begin and end, as Qt requires. A reset makes all earlier indexes
    // invalid, so code that waits keeps a tag or its id instead of an index.
    beginResetModel();
    m_groups = std::move(groups);
    endResetModel();
}

// Main tags, then one heading row, then the unused tags; without unused tags there is no heading.
// With 3 main and 2 unused tags that is 3 + 2 + 1 = 6 rows, the heading at row 3. A valid parent
// gives 0 because rows have no children.
int TagRowsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const qsizetype unused = m_groups.unused.size();
    return int(m_groups.main.size() + (unused ? unused + 1 : 0));
}

// Maps a row to its tag, or to nothing for the heading and for rows outside the list, which lets
// callers pass any number. With 3 main tags, row 3 gives 3 - 3 - 1 = -1, the heading, and row 4
// gives 0, the first unused tag.
std::optional<Tag> TagRowsModel::tagAt(int row) const
{
    if (row < 0)
        return std::nullopt;
    if (row < m_groups.main.size())
        return m_groups.main.at(row);
    const int inUnused = row - int(m_groups.main.size()) - 1;
    if (inUnused >= 0 && inUnused < m_groups.unused.size())
        return m_groups.unused.at(inUnused);
    return std::nullopt;
}

QStringList TagRowsModel::mainIds() const
{
    QStringList ids;
    for (const Tag &tag : m_groups.main)
        ids.append(tag.id);
    return ids;
}

QVariant TagRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const std::optional<Tag> tag = tagAt(index.row());
    // A valid index without a tag is the heading. Its count is the number of unused tags, and the
    // roles it does not answer, such as HandleRole, read as false.
    if (!tag) {
        if (role == HeaderRole)
            return true;
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return QStringLiteral("Unused");
        if (role == CountRole)
            return qint64(m_groups.unused.size());
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return tag->name;
    // A screen reader hears the usage with the name: home used once gives "home, 1 item", three
    // times "home, 3 items", and an unused tag just its name.
    case Qt::AccessibleTextRole:
        return tag->usageCount ? tag->name + QStringLiteral(", ") + QString::number(tag->usageCount)
                                     + (tag->usageCount == 1 ? QStringLiteral(" item") : QStringLiteral(" items"))
                               : tag->name;
    case TagIdRole:
        return tag->id;
    case ColorRole:
        return pickers::itemColorOrDefault(tag->color.value_or(QString()));
    case CountRole:
        return tag->usageCount;
    case HeaderRole:
        return false;
    case HandleRole:
        // Only main rows of a reorderable list get a handle. The delegate draws the menu button on
        // the other tag rows, so this one role decides between dragging and the button.
        return m_groups.reorderable && index.row() < m_groups.main.size();
    default:
        return {};
    }
}

// ---- delegate ------------------------------------------------------------------------------

TagRowDelegate::TagRowDelegate(std::function<void(int, QRect)> onActions, QObject *parent)
    : QStyledItemDelegate(parent), m_onActions(std::move(onActions))
{
}

QSize TagRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return {option.rect.width(),
            index.data(TagRowsModel::HeaderRole).toBool() ? kHeaderHeight : kRowHeight};
}

// One geometry serves the drawing, the delegate's click test and the screen's clicked handler, so
// they cannot disagree. For a row whose right() is 719 the box starts at x 679 and is 32 wide;
// handleRect() plays the same part for the handle.
QRect TagRowDelegate::actionsRect(const QRect &row)
{
    return QRect(row.right() - 8 - 32, row.center().y() - 16, 32, 32);
}

QRect TagRowDelegate::handleRect(const QRect &row)
{
    return QRect(row.left() + 8, row.center().y() - 12, 24, 24);
}

// Lays the row out from both ends: x runs right past handle and dot, right runs left past button
// and count, and the name gets what remains, shortened with an ellipsis. For a row from 0 to 719
// without a handle, x reaches 34 and right is 671; a count 20 wide brings right to 639, so the
// name has 605.
void TagRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    const theme::AppColors colors = theme::appColorsOf(option.widget);
    const qreal dpr = painter->device()->devicePixelRatioF();
    // Each way out needs the matching restore(), the heading's early return included, since the
    // view uses one painter for its rows.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    if (index.data(TagRowsModel::HeaderRole).toBool()) {
        const QFont font = theme::TextStyle{12, 600, 0.4}.font();
        painter->setFont(font);
        painter->setPen(colors.textMuted);
        const QString text = QStringLiteral("Unused  ") + QString::number(index.data(TagRowsModel::CountRole).toLongLong());
        painter->drawText(row.adjusted(12, 12, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
        return;
    }
    const bool hovered = option.state & QStyle::State_MouseOver;
    // The current row is only outlined, and only while the keyboard is in use: a list that took
    // the focus by itself shows no row as chosen.
    const bool focused = (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus();
    const QRectF box = QRectF(row).adjusted(2, 2, -2, -2);
    if (hovered) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(interaction::hoverFillColor(option.widget));
        painter->drawRoundedRect(box, 8, 8);
    }
    if (const auto outline = interaction::focusOutlineDecoration(option.widget, focused, 8))
        interaction::paintOutline(*painter, box, *outline);
    int x = row.left() + 12;
    if (index.data(TagRowsModel::HandleRole).toBool()) {
        const QRect handle = handleRect(row);
        painter->drawPixmap(handle.topLeft() + QPoint(2, 2), icons::pixmap(kHandle, 20, colors.textSubtle, dpr));
        x = handle.right() + 4 + 4;
    }
    const QColor dot = index.data(TagRowsModel::ColorRole).value<QColor>();
    painter->setPen(Qt::NoPen);
    painter->setBrush(dot);
    painter->drawEllipse(QRectF(x, row.center().y() - 5, 10, 10));
    x += 10 + 12;

    const QRect actions = actionsRect(row);
    int right = actions.left() - 8;
    const qint64 count = index.data(TagRowsModel::CountRole).toLongLong();
    if (count != 0) {
        const QFont countFont = theme::TextStyle{13, 500}.font();
        const QString text = QLocale(QLocale::English).toString(count);
        const int width = QFontMetrics(countFont).horizontalAdvance(text);
        painter->setFont(countFont);
        painter->setPen(colors.textMuted);
        painter->drawText(QRect(right - width, row.top(), width, row.height()), Qt::AlignRight | Qt::AlignVCenter, text);
        right -= width + 12;
    }
    const QFont nameFont = theme::TextStyle{14, 500}.font();
    painter->setFont(nameFont);
    painter->setPen(colors.text);
    painter->drawText(QRect(x, row.top(), right - x, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(nameFont).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, right - x));
    if (!index.data(TagRowsModel::HandleRole).toBool())
        painter->drawPixmap(actions.topLeft() + QPoint(6, 6), icons::pixmap(kMore, 20, colors.textMuted, dpr));
    painter->restore();
}

// Handles a left release on the menu button and passes the rect in viewport coordinates, which
// showMenu() expects. Rows with a handle are left out because no button is drawn there. Other
// events go to the base class.
bool TagRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                 const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && !index.data(TagRowsModel::HeaderRole).toBool()
        && !index.data(TagRowsModel::HandleRole).toBool()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && actionsRect(option.rect).contains(mouse->position().toPoint())) {
            if (m_onActions)
                m_onActions(index.row(), actionsRect(option.rect));
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- screen --------------------------------------------------------------------------------

TagsScreen::TagsScreen(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("tagsScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *actions = new QWidget(this);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(4);
    QToolButton *create = iconButton(kAdd, QStringLiteral("New tag"), actions);
    create->setObjectName(QStringLiteral("tagsNew"));
    connect(create, &QToolButton::clicked, this, [this] { createTag(); });
    m_searchToggle = iconButton(icons::glyphs::search, QStringLiteral("Search tags"), actions);
    m_searchToggle->setObjectName(QStringLiteral("tagsSearchToggle"));
    connect(m_searchToggle, &QToolButton::clicked, this, [this] { setSearching(!m_searching); });
    // The choice is only stored here. m_sort and the menu's current entry change when
    // tagSortProvider reports a value, in the watch at the end of this constructor.
    m_sortSlot = new TagSortMenu({m_sort, [this](TagSort sort) {
                                      toolkit::async::runDetached(
                                          m_container.notifier(task_views::listPreferencesProvider)
                                              .set(QStringLiteral("tags_sort"),
                                                   models::enumNameText(sort)),
                                          QStringLiteral("[TagsScreen] sort"));
                                  },
                                  QStringLiteral("Sort tags"), tagSortOptions()},
                                 actions);
    m_sortSlot->setObjectName(QStringLiteral("tagsSort"));
    actionRow->addWidget(create);
    actionRow->addWidget(m_searchToggle);
    actionRow->addWidget(m_sortSlot);

    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Tags");
    header.subtitle = tagsScreenSubtitle({});
    header.trailing = actions;
    header.sidebarRoom = true;
    header.horizontalPadding = 12; // in line with the rows' dots

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(8);
    // The header stands in the list's column, as on the other pages of one column.
    m_header = new structure::PageHeader(container, header, column);
    columnLayout->addWidget(m_header);
    overlay::AppSearchFieldOptions searchOptions;
    searchOptions.hint = QStringLiteral("Search tags…");
    searchOptions.onChanged = [this](const QString &text) { setQuery(text); };
    searchOptions.onEscape = [this] { setSearching(false); };
    m_search = new overlay::AppSearchField(std::move(searchOptions), column);
    m_search->setObjectName(QStringLiteral("tagsSearch"));
    m_search->hide();
    columnLayout->addWidget(m_search);

    m_stack = new QStackedWidget(column);
    auto *newTag = new QPushButton(QStringLiteral("New tag"));
    theme::setButtonVariant(newTag, theme::ButtonVariant::filled);
    connect(newTag, &QPushButton::clicked, this, [this] { createTag(); });
    logo::EmptyStateOptions empty;
    empty.icon = 0xE364;
    empty.title = QStringLiteral("No tags yet");
    empty.subtitle = QStringLiteral("Make one here, or add a tag to a task or note. Either way it lands here, "
                                    "ready to rename, recolour or merge.");
    empty.action = newTag;
    m_emptyPage = new logo::EmptyStateView(empty, m_stack);
    m_emptyPage->setObjectName(QStringLiteral("tagsEmpty"));
    m_stack->addWidget(m_emptyPage);

    m_model = new TagRowsModel(this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("tagsList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new TagRowDelegate([this](int row, QRect rect) { showMenu(row, rect); }, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMouseTracking(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    // A scroll area gets key presses itself but mouse events through its viewport, hence one
    // filter here and another on the viewport below.
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        // The release that ends a long press can also count as a click; without this the tag's
        // page would open behind the menu. exchange() clears the flag, so only one click is
        // swallowed.
        if (std::exchange(m_longPressed, false))
            return;
        // clicked() hands over only the index, so the point comes from the cursor, mapped into the
        // viewport where the rects are measured.
        const QPoint at = m_list->viewport()->mapFromGlobal(QCursor::pos());
        const QRect row = m_list->visualRect(index);
        if (index.data(TagRowsModel::HandleRole).toBool() && TagRowDelegate::handleRect(row).contains(at))
            return;
        // The "…" opens the row's menu (its delegate did), not the tag's page behind it.
        if (!index.data(TagRowsModel::HandleRole).toBool() && TagRowDelegate::actionsRect(row).contains(at))
            return;
        openRow(index.row());
    });
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint &point) {
        const QModelIndex index = m_list->indexAt(point);
        if (index.isValid())
            showMenu(index.row(), QRect(point, QSize(1, 1)));
    });
    m_stack->addWidget(m_list);
    m_list->viewport()->installEventFilter(this);
    // Rows move by their handle only, on the window's drag layer.
    m_dragSource = new dragdrop::DragSource(
        m_list->viewport(), container, [this](QPoint at) -> std::optional<dragdrop::DragStart> {
            const QModelIndex index = m_list->indexAt(at);
            if (!index.isValid() || !index.data(TagRowsModel::HandleRole).toBool()
                || !TagRowDelegate::handleRect(m_list->visualRect(index)).contains(at))
                return std::nullopt;
            // A drag and a pending long press must not run together, or the menu would open in the
            // middle of the drag.
            m_hold.cancel();
            dragdrop::DragStart start;
            start.payload = TagRowDrag{index.data(TagRowsModel::TagIdRole).toString(), index.row()};
            start.picture = m_list->viewport();
            start.pictureRect = m_list->visualRect(index);
            return start;
        });
    m_slots = new dragdrop::RowDropSlots(
        m_list->viewport(),
        {[this](QPoint at) {
             QModelIndex index = m_list->indexAt(at);
             // Below the last row is after it: the end of the order takes a drop anywhere there.
             if (!index.isValid() && m_model->rowCount() > 0) {
                 const QModelIndex last = m_model->index(m_model->rowCount() - 1);
                 if (at.y() > m_list->visualRect(last).bottom())
                     index = last;
             }
             // -1 stands for no slot. Rows without a handle give it: the heading, the unused tags
             // and, when the list is not reorderable, each row.
             return index.isValid() && index.data(TagRowsModel::HandleRole).toBool() ? index.row() : -1;
         },
         [this](int row) { return m_list->visualRect(m_model->index(row)); }},
        [this](const dragdrop::Payload &payload, qsizetype position,
               const QStringList &) -> std::optional<dragdrop::Change> {
            // A payload of another type gives a null pointer here, so drags of other things are
            // turned down. Positions are gaps between rows: for row 2, gap 2 lies just before it
            // and gap 3 just after, so neither would move it.
            const auto *drag = std::any_cast<TagRowDrag>(&payload);
            if (!drag || !m_model->groups().reorderable)
                return std::nullopt;
            // Next to itself the row stays where it is: no line.
            if (position == drag->from || position == drag->from + 1)
                return std::nullopt;
            // The cast matters: the drop reads this back with any_cast<int>, which gives null for
            // a qsizetype.
            return dragdrop::Change(int(position));
        },
        [this](const dragdrop::Payload &payload, const dragdrop::Change &change) {
            // The list may have been refreshed during the drag. If the starting row now holds
            // another tag, the drop is ignored instead of moving the wrong one.
            const auto *drag = std::any_cast<TagRowDrag>(&payload);
            const auto *position = std::any_cast<int>(&change);
            if (drag && position && m_model->tagAt(drag->from) && m_model->tagAt(drag->from)->id == drag->tagId)
                moveRow(drag->from, *position);
        },
        12);

    theme::TextStyle muted;
    muted.size = 14;
    muted.color = theme::appColorsOf(this).textMuted;
    m_noMatch = new theme::TextLabel(QString(), muted, m_stack);
    m_noMatch->setObjectName(QStringLiteral("tagsNoMatch"));
    m_noMatch->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_stack->addWidget(m_noMatch);
    columnLayout->addWidget(m_stack, 1);

    auto *frame = new structure::PageBodyFrame(container, column, {kColumnWidth, 16}, this);
    frame->setPageScroll(m_list);
    outer->addWidget(frame, 1);

    // While the list loads or failed, the screen is as with no tags.
    m_watch.on(tagsProvider, [this](const ts::AsyncValue<QList<Tag>> &value) {
        const QList<Tag> *list = value.valueOrNull();
        m_tags = list ? *list : QList<Tag>();
        refresh();
    });
    // Only current is replaced; the callback, tooltip and options are kept from the inputs the
    // menu already has. The cast holds because m_sortSlot was set to the TagSortMenu made above.
    m_watch.on(task_views::tagSortProvider, [this](const TagSort &sort) {
        m_sort = sort;
        static_cast<TagSortMenu *>(m_sortSlot)->setInputs([&] {
            TagSortMenu::Inputs inputs = static_cast<TagSortMenu *>(m_sortSlot)->inputs();
            inputs.current = sort;
            return inputs;
        }());
        refresh();
    });
}

// Stops the hold timer, whose callback uses this object, and ends the lifetime before the members
// are destroyed, so tasks still waiting on a menu or dialog find their guard false.
TagsScreen::~TagsScreen()
{
    m_hold.cancel();
    m_lifetime.end();
}

// Watches the mouse for a long press beside the list's own handling; it returns false on each path
// so that clicks, hover and drags still work. A press starts the hold, and release or enough
// movement cancels it.
bool TagsScreen::viewportMouse(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        m_hold.cancel();
        // A long press may end without a click, for example when released elsewhere; clearing the
        // flag at the next press keeps that press's click from being swallowed.
        m_longPressed = false;
        const QModelIndex index = m_list->indexAt(at);
        if (mouse->button() != Qt::LeftButton || !index.isValid() || index.data(TagRowsModel::HeaderRole).toBool())
            return false;
        if (index.data(TagRowsModel::HandleRole).toBool()
            && TagRowDelegate::handleRect(m_list->visualRect(index)).contains(at))
            return false;
        m_pressPos = at;
        // The id is kept, not the index, because a refresh during the hold resets the model. The
        // row is looked up again when the time is up, and nothing opens if the tag has gone.
        const QString id = index.data(TagRowsModel::TagIdRole).toString();
        m_hold.start(kLongPress, [this, id] {
            const QModelIndexList found =
                m_model->match(m_model->index(0), TagRowsModel::TagIdRole, id, 1, Qt::MatchExactly);
            if (found.isEmpty())
                return;
            m_longPressed = true;
            showMenu(found.first().row(), m_list->visualRect(found.first()));
        });
        return false;
    }
    case QEvent::MouseMove:
        // Small jitter is allowed: moving by (2, 2) adds up to 4 and keeps the hold, (3, 2) gives
        // 5 and ends it.
        if (m_hold.isActive() && (at - m_pressPos).manhattanLength() > 4)
            m_hold.cancel();
        return false;
    case QEvent::MouseButtonRelease:
        m_hold.cancel();
        return false;
    default:
        return false;
    }
}

// Brings subtitle, model and page in line with m_tags, m_sort and m_query; call it after changing
// any of them. No tags at all shows the empty page, tags that the query rules out show the
// no-match text, and otherwise the list appears.
void TagsScreen::refresh()
{
    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Tags");
    header.subtitle = tagsScreenSubtitle(m_tags);
    header.sidebarRoom = true;
    m_header->subtitleLabel()->setText(*header.subtitle);
    TagsScreenGroups groups = tagsScreenGroups(m_tags, m_sort, m_query);
    const bool any = !groups.main.isEmpty() || !groups.unused.isEmpty();
    m_model->setGroups(std::move(groups));
    if (m_tags.isEmpty()) {
        m_shown = Shown::empty;
        m_stack->setCurrentWidget(m_emptyPage);
    } else if (!any) {
        m_shown = Shown::noMatch;
        m_noMatch->setText(QStringLiteral("No tags match \"") + m_query + QLatin1Char('"'));
        m_stack->setCurrentWidget(m_noMatch);
    } else {
        m_shown = Shown::list;
        m_stack->setCurrentWidget(m_list);
    }
}

// Opens or closes the search field and turns its toggle into the matching button. Closing also
// drops the filter, as a hidden field must not keep rows out of the list.
void TagsScreen::setSearching(bool on)
{
    m_searching = on;
    m_search->setVisible(on);
    const theme::AppColors colors = theme::appColorsOf(this);
    m_searchToggle->setToolTip(on ? QStringLiteral("Close search") : QStringLiteral("Search tags"));
    m_searchToggle->setAccessibleName(m_searchToggle->toolTip());
    m_searchToggle->setIcon(icons::icon(on ? icons::glyphs::close : icons::glyphs::search, 20, colors.textSecondary));
    if (on) {
        m_search->lineEdit()->setFocus();
        return;
    }
    m_search->setText(QString());
    // Clears the filter even if setText() reports no change; if it did report one, the text is
    // equal and setQuery() returns at once.
    setQuery(QString());
}

void TagsScreen::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    refresh();
}

void TagsScreen::openRow(int row)
{
    const std::optional<Tag> tag = m_model->tagAt(row);
    if (!tag)
        return;
    const auto navigator = m_container.read(entities::entityNavigatorProvider);
    if (navigator && navigator->push)
        navigator->push(QStringLiteral("/tags/") + tag->id);
}

// The anchor is in viewport coordinates and is mapped through the screen to the window's own,
// keeping its size. The tag is copied now, so the choice acts on the tag the menu was opened for
// even if the rows change while it is open.
void TagsScreen::showMenu(int row, QRect anchor)
{
    const std::optional<Tag> tag = m_model->tagAt(row);
    if (!tag)
        return;
    const QRect global(m_list->viewport()->mapToGlobal(anchor.topLeft()), anchor.size());
    const QRectF inWindow = QRectF(window()->mapFromGlobal(global.topLeft()), QSizeF(global.size()));
    QList<overlay::MenuOption> options{
        {QStringLiteral("edit"), {}, QStringLiteral("Rename & recolour…")},
        {QStringLiteral("merge"), {}, QStringLiteral("Merge into…")},
        {QStringLiteral("delete"), {}, QStringLiteral("Delete"), true},
    };
    // What the coroutine needs goes in as parameters, which its frame keeps. Captures would live
    // in the lambda object, which is gone after this statement while the menu is still open.
    toolkit::async::runDetached(
        [](TagsScreen *self, toolkit::async::Lifetime::Guard guard, QRectF anchor,
           QList<overlay::MenuOption> options, Tag tag) -> QCoro::Task<> {
            auto choosing = overlay::showAnchoredMenu(anchor, self, std::move(options));
            const std::optional<QString> choice = co_await std::move(choosing);
            if (guard && choice)
                self->runMenuChoice(*choice, tag);
        }(this, m_lifetime.guard(), inWindow, std::move(options), *tag),
        QStringLiteral("[TagsScreen] menu"));
}

// Shared by the menu and the Delete key. Merge and delete are wrapped in a coroutine that drops
// their result, so the detached task has none, and the tag goes in by value because the reference
// may end before the dialogs do.
void TagsScreen::runMenuChoice(const QString &choice, const Tag &tag)
{
    if (choice == QLatin1String("edit"))
        toolkit::async::runDetached(openTagEditDialog(this, m_container, tag), QStringLiteral("[TagsScreen] edit"));
    else if (choice == QLatin1String("merge"))
        toolkit::async::runDetached(
            [](QWidget *screen, ts::Container &container, Tag tag) -> QCoro::Task<> {
                (void)co_await openMergeTagDialog(screen, container, std::move(tag));
            }(this, m_container, tag),
            QStringLiteral("[TagsScreen] merge"));
    else if (choice == QLatin1String("delete"))
        toolkit::async::runDetached(
            [](QWidget *screen, ts::Container &container, Tag tag) -> QCoro::Task<> {
                (void)co_await deleteTagWithConfirmation(screen, container, std::move(tag));
            }(this, m_container, tag),
            QStringLiteral("[TagsScreen] delete"));
}

void TagsScreen::deleteRow(int row)
{
    if (const std::optional<Tag> tag = m_model->tagAt(row))
        runMenuChoice(QStringLiteral("delete"), *tag);
}

// Sends the new order and leaves the rows as they are; they change when the tag list reports it.
// reorderable is tested again because the sort may have changed during the drag, and an empty
// result from reorderedTagIds() sends nothing.
void TagsScreen::moveRow(int from, int to)
{
    if (!m_model->groups().reorderable)
        return;
    const std::optional<QStringList> ids = reorderedTagIds(m_model->mainIds(), from, to);
    if (!ids)
        return;
    toolkit::async::runDetached(
        [](ts::Container &container, QStringList ids) -> QCoro::Task<> {
            auto &mutations = container.notifier(tagMutationsProvider);
            // The window's units, and the container with them, may be gone by the reply.
            const auto alive = mutations.lifetime();
            try {
                auto reordering = mutations.reorderTags(std::move(ids));
                co_await std::move(reordering);
            } catch (...) {
                // The order came back; say why.
                if (alive)
                    feedback::showOperationError(container, std::current_exception());
            }
        }(m_container, *ids),
        QStringLiteral("[TagsScreen] reorder"));
}

// Opens the dialog, then shows a notice for the new tag. Without a created tag there is nothing to
// announce, and the guard is tested before self is used.
void TagsScreen::createTag()
{
    toolkit::async::runDetached(
        [](TagsScreen *self, toolkit::async::Lifetime::Guard guard, ts::Container &container) -> QCoro::Task<> {
            auto creating = openTagCreateDialog(self, container);
            const std::optional<Tag> created = co_await std::move(creating);
            if (!created || !guard)
                co_return;
            // A filter could hide the new tag, so the search closes first. The notice is built
            // after that and therefore sees an empty m_query.
            if (self->m_searching || !self->m_query.isEmpty())
                self->setSearching(false);
            feedback::showToast(container, createdTagNotice(*created, self->m_query, self->m_sort));
        }(this, m_lifetime.guard(), m_container),
        QStringLiteral("[TagsScreen] create"));
}

bool TagsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
            || event->type() == QEvent::MouseButtonRelease))
        return viewportMouse(event);
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // -1 when no row is current. openRow(), showMenu() and deleteRow() look the row up with
        // tagAt() and ignore it.
        const int row = m_list->currentIndex().row();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            openRow(row);
            return true;
        // Looks up to two rows away because the heading may lie next to the tag. With 3 main tags
        // and some unused ones, Delete on row 2 skips the heading at 3 and goes to row 4. The row
        // number was read before the focus moved, so deleteRow() still gets the tag the key was
        // pressed on.
        case Qt::Key_Delete: {
            // The focus goes on first: to the next tag row, else the one before.
            for (const int next : {row + 1, row + 2, row - 1, row - 2})
                if (m_model->tagAt(next) && next != row) {
                    m_list->setCurrentIndex(m_model->index(next));
                    break;
                }
            deleteRow(row);
            return true;
        }
        case Qt::Key_Menu:
            showMenu(row, m_list->visualRect(m_list->currentIndex()));
            return true;
        case Qt::Key_F10:
            if (key->modifiers() & Qt::ShiftModifier) {
                showMenu(row, m_list->visualRect(m_list->currentIndex()));
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tags
