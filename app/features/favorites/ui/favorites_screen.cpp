/*
 * Lays out the favourites page and keeps one of four stacked pages in view: loading, error, empty
 * or the list. Two watches feed it, the store's state choosing between error, loading and data,
 * and the resolved items supplying the rows; both end in refresh, which rebuilds the rows from
 * scratch. Opening, moving, dropping and removing a row start from its index in m_items. Writes go
 * to the store in detached coroutines, and their result returns through the watches, so no handler
 * edits the rows directly.
 */
#include "app/features/favorites/ui/favorites_screen.h"

#include "app/components/dragdrop/ui/row_drop_slots.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/loading/state/skeleton_layout.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/pickers/ui/favorite_row.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/swipe/ui/swipe_action_row.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/favorites/state/favorites_page_rules.h"
#include "app/features/favorites/state/favorites_store.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace favorites {

namespace ts = toolkit::state;
using models::Favorite;

namespace {

constexpr int kFavoritesColumnWidth = 720;
constexpr auto kRemoveUndoFor = std::chrono::seconds(6);
constexpr char32_t kStarOutlined = 0xE83A;
constexpr char32_t kStarFilled = 0xE5F9;

// The kind is part of the key, so equal ids of two kinds stay apart. The key names the row widgets
// and also lets a drop check that it still has the row it started with.
QString rowKey(const Favorite &favorite)
{
    return models::enumNameText(favorite.type) + QLatin1Char(':') + favorite.entityId;
}

} // namespace

FavoritesScreen::FavoritesScreen(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("favoritesScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Favorites");
    header.subtitle = favoritesCountLine(0);
    header.sidebarRoom = true;
    header.horizontalPadding = 44; // in line with the rows' icons

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 16);
    // The header stands in the list's column, as on the other pages of one column.
    m_header = new structure::PageHeader(container, header, column);
    columnLayout->addWidget(m_header);
    m_stack = new QStackedWidget(column);
    columnLayout->addWidget(m_stack);

    loading::SkeletonRow skeletonRow;
    skeletonRow.leading = loading::SkeletonLeading::square;
    skeletonRow.leadingSize = 20;
    skeletonRow.padding = QMarginsF(0, 8, 0, 8);
    m_loading = loading::skeletonListView(QStringLiteral("your favorites"), skeletonRow, 5);
    m_stack->addWidget(m_loading);

    m_errorPage = new QWidget(m_stack);
    // Installed on the page by its constructor; refresh reaches it again through layout().
    new QVBoxLayout(m_errorPage);
    m_stack->addWidget(m_errorPage);

    logo::EmptyStateOptions empty;
    empty.icon = kStarOutlined;
    empty.title = QStringLiteral("No favorites yet");
    empty.subtitle = QStringLiteral("Star anything from its detail page to pin it here.");
    m_empty = new logo::EmptyStateView(empty, m_stack);
    m_empty->setObjectName(QStringLiteral("favoritesEmpty"));
    m_stack->addWidget(m_empty);

    auto *scroll = new QScrollArea(m_stack);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    m_listPage = new QWidget;
    m_listPage->setObjectName(QStringLiteral("favoritesList"));
    m_rows = new QVBoxLayout(m_listPage);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    // The stretch keeps the rows at the top and must remain the last entry: rebuildRows clears
    // down to it and inserts the rows before it.
    m_rows->addStretch(1);
    scroll->setWidget(m_listPage);
    m_slots = new dragdrop::RowDropSlots(
        m_listPage,
        {[this](QPoint at) {
             // Row geometry is relative to the list page. A point in the gap between two rows, or
             // below the last one, belongs to no row and gives -1.
             const QList<QWidget *> rows = rowWidgets();
             for (int i = 0; i < rows.size(); ++i)
                 if (rows.at(i)->geometry().contains(at))
                     return i;
             return -1;
         },
         [this](int row) {
             const QList<QWidget *> rows = rowWidgets();
             return row >= 0 && row < rows.size() ? rows.at(row)->geometry() : QRect();
         }},
        [](const dragdrop::Payload &payload, qsizetype position,
           const QStringList &) -> std::optional<dragdrop::Change> {
            // The pointer form of any_cast gives null for a payload of another type, so a drag
            // that did not start from a favourite row is turned down. Positions count the gaps
            // between rows: row 2 has gap 2 above it and gap 3 below, and a drop in either would
            // leave it in place.
            const auto *drag = std::any_cast<FavoriteRowDrag>(&payload);
            // Next to itself a row stays where it is: no line.
            if (!drag || position == drag->from || position == drag->from + 1)
                return std::nullopt;
            // The cast to int matters: the drop callback below reads the change with
            // any_cast<int>, which matches the exact type, and a qsizetype stored here would make
            // it ignore the drop.
            return dragdrop::Change(int(position));
        },
        [this](const dragdrop::Payload &payload, const dragdrop::Change &change) {
            const auto *drag = std::any_cast<FavoriteRowDrag>(&payload);
            const auto *position = std::any_cast<int>(&change);
            // The list can change while a row is being dragged. The drop counts only if the same
            // favourite still stands at the index where the drag began; otherwise the index would
            // move some other row.
            if (drag && position && drag->from < m_items.size() && rowKey(m_items.at(drag->from).favorite) == drag->key)
                dropRow(drag->from, *position);
        });
    m_stack->addWidget(scroll);

    auto *frame = new structure::PageBodyFrame(container, column, {kFavoritesColumnWidth, 16}, this);
    frame->setPageScroll(scroll);
    outer->addWidget(frame, 1);

    m_watch.on(favoritesProvider, [this](const ts::AsyncValue<QList<Favorite>> &value) {
        m_state = value;
        refresh();
    });
    m_watch.on(resolvedFavoritesProvider, [this](const QList<FavoriteDisplayItem> &items) {
        m_items = items;
        refresh();
    });
}

// Tells a reorder still waiting for its reply that the page is gone, so that it does not use the
// container to show an error.
FavoritesScreen::~FavoritesScreen()
{
    m_lifetime.end();
}

// The order of the tests sets the precedence: an error comes before everything else, then anything
// that is not data counts as loading, and only data touches the rows. The count line follows the
// resolved items, the same list the rows are built from.
void FavoritesScreen::refresh()
{
    m_header->subtitleLabel()->setText(favoritesCountLine(m_items.size()));
    if (m_state.hasError()) {
        // A new view is made for each error, as it takes the exception when constructed; the
        // former one goes first so that the page holds one at a time.
        delete m_errorContent;
        m_errorContent = new feedback::ErrorView(
            m_state.error()->exception,
            [this] { toolkit::async::runDetached(m_container.notifier(favoritesProvider).reload(),
                                                 QStringLiteral("[FavoritesScreen] retry")); },
            false, m_errorPage);
        m_errorPage->layout()->addWidget(m_errorContent);
        m_shown = Shown::error;
        m_stack->setCurrentWidget(m_errorPage);
        return;
    }
    if (!m_state.isData()) {
        m_shown = Shown::loading;
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    m_shown = m_items.isEmpty() ? Shown::empty : Shown::list;
    // Index 3 is the scroll area, added after the loading, error and empty pages. A page added
    // before it would shift that number.
    m_stack->setCurrentWidget(m_items.isEmpty() ? m_empty : m_stack->widget(3));
    rebuildRows();
}

// Builds all rows anew from m_items, because each row's handlers and its move actions depend on
// its place.
void FavoritesScreen::rebuildRows()
{
    while (m_rows->count() > 1) {
        QLayoutItem *item = m_rows->takeAt(0);
        // Later: a removal may come from inside the row's own swipe or menu.
        if (QWidget *row = item->widget()) {
            // Hidden at once, since the widget stays a child of the list page until the event loop
            // deletes it. It has already left the layout, so rowWidgets no longer counts it.
            row->hide();
            row->deleteLater();
        }
        // takeAt hands the layout item to the caller, and deleting it leaves the widget alone.
        delete item;
    }
    const theme::Theme *theme = theme::themeOf(this);
    // Without a theme on the widget the light theme supplies the colour.
    const QColor dangerColor = (theme ? *theme : theme::buildLightTheme()).scheme.error;
    for (int i = 0; i < m_items.size(); ++i) {
        const FavoriteDisplayItem &item = m_items.at(i);
        pickers::FavoriteRow::Inputs inputs;
        inputs.favorite = {item.favorite, item.title, item.done};
        inputs.index = i;
        // The handlers capture the index by value, so they mean the row as numbered in this
        // rebuild, not a fixed favourite.
        inputs.onOpen = [this, i] { open(i); };
        inputs.onRemove = [this, i] { removeFavoriteWithUndo(i); };
        // The first row gets no move up and the last no move down; a single row gets neither.
        if (i > 0)
            inputs.onMoveUp = [this, i] { moveFavorite(i, i - 1); };
        if (i + 1 < m_items.size())
            inputs.onMoveDown = [this, i] { moveFavorite(i, i + 1); };
        const QString key = rowKey(item.favorite);
        // Key and index travel together in the payload, because the drop compares the two against
        // m_items.
        inputs.payloadFor = [key](int index) -> std::optional<dragdrop::Payload> {
            return dragdrop::Payload(FavoriteRowDrag{key, index});
        };
        auto *row = new pickers::FavoriteRow(m_container, std::move(inputs));
        row->setObjectName(key);
        // Pulled from the end towards the start, the row is removed.
        swipe::RowSwipeAction remove;
        remove.icon = kStarFilled;
        remove.background = dangerColor;
        remove.label = QStringLiteral("Remove from favorites");
        remove.handler = [this, i] { removeFavoriteWithUndo(i); };
        auto *swiped = new swipe::SwipeActionRow(row, remove, std::nullopt);
        swiped->setObjectName(QStringLiteral("dismiss-") + key);
        swiped->setParent(m_listPage);
        // Inserting at i keeps the layout in the order of m_items and pushes the stretch to the
        // end.
        m_rows->insertWidget(i, swiped);
    }
}

// An index out of range, an item without a route, or a navigator that is missing or has no push
// function makes this a no-op.
void FavoritesScreen::open(int index)
{
    if (index < 0 || index >= m_items.size() || m_items.at(index).route.isEmpty())
        return;
    const auto navigator = m_container.read(entities::entityNavigatorProvider);
    if (navigator && navigator->push)
        navigator->push(m_items.at(index).route);
}

// The stretch has no widget and is skipped, so a position in the result is also the index in
// m_items.
QList<QWidget *> FavoritesScreen::rowWidgets() const
{
    QList<QWidget *> rows;
    for (int i = 0; i < m_rows->count(); ++i)
        if (QWidget *row = m_rows->itemAt(i)->widget())
            rows.append(row);
    return rows;
}

// Turns a gap into a row index. Taking the row out first moves the later gaps up by one: from 1 to
// gap 3 gives row 2, while from 3 to gap 1 stays 1. The gap just below the row gives the row
// itself, and nothing is written.
void FavoritesScreen::dropRow(int from, int position)
{
    const int to = from < position ? position - 1 : position;
    if (to != from)
        moveFavorite(from, to);
}

// Both indexes count shown rows, whereas the store reorders the whole list, so the new order is
// worked out from the store's current list together with m_items. This happens before the
// coroutine starts, on the list as it is at the moment of the move.
void FavoritesScreen::moveFavorite(int from, int to)
{
    FavoritesNotifier &store = m_container.notifier(favoritesProvider);
    const QList<Favorite> ordered = movedFavorites(store.current(), m_items, from, to);
    // The lambda captures nothing and receives all it needs as parameters. Parameters are kept in
    // the coroutine's own frame, while captures would sit in the temporary lambda, which is gone
    // by the time the reply arrives.
    toolkit::async::runDetached(
        [](ts::Container &container, toolkit::async::Lifetime::Guard shown, QList<Favorite> ordered) -> QCoro::Task<> {
            FavoritesNotifier &store = container.notifier(favoritesProvider);
            try {
                auto reordering = store.reorder(std::move(ordered));
                co_await std::move(reordering);
            } catch (...) {
                // The page's container may be gone by the reply while the store it reached lives
                // on: the page's own guard says whether the container still is.
                if (shown)
                    feedback::showOperationError(container, std::current_exception());
            }
        }(m_container, m_lifetime.guard(), ordered),
        QStringLiteral("[FavoritesScreen] reorder"));
}

// Removes the favourite and then offers an undo that puts it back in its old place. The favourite
// and its place are copied before the write starts, because the store drops the entry at once and
// the rows are rebuilt.
void FavoritesScreen::removeFavoriteWithUndo(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    const Favorite removed = m_items.at(index).favorite;
    // The place in the whole list: rows not shown count too.
    const int fullIndex = favoriteIndex(m_container.notifier(favoritesProvider).current(), removed.entityId,
                                        removed.type)
                              .value_or(index);
    toolkit::async::runDetached(
        [](ts::Container &container, Favorite removed, int fullIndex) -> QCoro::Task<> {
            FavoritesNotifier &store = container.notifier(favoritesProvider);
            // The window's units, and the container with them, may be gone by the reply.
            const auto alive = store.lifetime();
            try {
                auto removing = store.remove(removed.entityId, removed.type);
                co_await std::move(removing);
            } catch (...) {
                if (alive)
                    feedback::showFailureToast(container.notifier(feedback::currentToastProvider),
                                               std::current_exception());
                co_return;
            }
            if (!alive)
                co_return;
            ts::Container *target = &container;
            container.notifier(feedback::currentToastProvider)
                .present(feedback::ToastMessage(
                    QStringLiteral("Removed from favorites"), feedback::ToastTone::destructive,
                    feedback::ToastAction::undoWith([target, removed, fullIndex]() -> QCoro::Task<> {
                        // Looked up again when the undo is pressed, which can be seconds after the
                        // removal finished.
                        FavoritesNotifier &store = target->notifier(favoritesProvider);
                        const auto storeAlive = store.lifetime();
                        // Adding takes no position, so the old place needs a second write. The
                        // reorder must wait for the add, because it starts from the store's
                        // current list with the item back in it; with a full index of 2 the item
                        // is to return to position 2 there.
                        auto adding = store.add(removed.entityId, removed.type);
                        co_await std::move(adding);
                        // The first write may outlast the store, and without it there is no list
                        // left to reorder.
                        if (!storeAlive)
                            co_return;
                        auto reordering = target->notifier(favoritesProvider)
                                              .reorder(favoritesWithItemAt(target->notifier(favoritesProvider).current(),
                                                                           removed.entityId, removed.type, fullIndex));
                        co_await std::move(reordering);
                    }),
                    kRemoveUndoFor));
        }(m_container, removed, fullIndex),
        QStringLiteral("[FavoritesScreen] remove"));
}

} // namespace favorites
