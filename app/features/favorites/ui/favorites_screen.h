#pragma once
// "/favorites": the pinned items whose items are loaded, as rows that open them, move up and
// down or by their handle on the window's drag layer, and are removed (from the menu, or a
// swipe from the end) with a 6 s Undo. Every order sent names every favourite: those no row
// shows keep their places.

#include "app/features/favorites/state/resolved_favorites.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QWidget>

class QStackedWidget;
class QVBoxLayout;

namespace dragdrop {
class RowDropSlots;
}
namespace structure {
class PageHeader;
}

namespace favorites {

// What a row dragged by its handle carries: its key and where it was.
struct FavoriteRowDrag {
    QString key;
    int from = 0;
};

class FavoritesScreen final : public QWidget {
public:
    enum class Shown { loading, error, empty, list };

    explicit FavoritesScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~FavoritesScreen() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] structure::PageHeader *header() const { return m_header; }
    [[nodiscard]] const QList<FavoriteDisplayItem> &items() const { return m_items; }

    [[nodiscard]] dragdrop::RowDropSlots *dropSlots() const { return m_slots; }
    // The row widgets in order, each a swipe row round its favourite row.
    [[nodiscard]] QList<QWidget *> rowWidgets() const;

    void moveFavorite(int from, int to);
    // A row dragged from `from` and dropped at `position` of the list (0 … count).
    void dropRow(int from, int position);
    void removeFavoriteWithUndo(int index);
    void open(int index);

private:
    void refresh();
    void rebuildRows();

    toolkit::state::Container &m_container;
    structure::PageHeader *m_header;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    QWidget *m_errorPage;
    QWidget *m_errorContent = nullptr;
    QWidget *m_empty;
    QWidget *m_listPage;
    QVBoxLayout *m_rows;
    dragdrop::RowDropSlots *m_slots = nullptr;
    toolkit::state::AsyncValue<QList<models::Favorite>> m_state = toolkit::state::AsyncValue<QList<models::Favorite>>::loading();
    QList<FavoriteDisplayItem> m_items;
    Shown m_shown = Shown::loading;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace favorites
