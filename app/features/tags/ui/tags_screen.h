#pragma once
// "/tags": every tag, searched, sorted, grouped ("Unused") and, in the custom order, reordered;
// each row opens its tag's page and offers rename, merge and delete. One painted list over a
// model of header and tag rows: a thousand tags cost their visible rows.

#include "app/features/tags/state/tag_screen_rules.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

class QStackedWidget;

namespace dragdrop {
class DragSource;
class RowDropSlots;
}
class QToolButton;

namespace overlay {
class AppSearchField;
}
namespace structure {
class PageHeader;
}
namespace theme {
class TextLabel;
}

namespace tags {

// The main list's tags, then the "Unused" header and the unused tags.
class TagRowsModel final : public QAbstractListModel {
public:
    enum Role { TagIdRole = Qt::UserRole + 1, ColorRole, CountRole, HeaderRole, HandleRole };

    using QAbstractListModel::QAbstractListModel;

    void setGroups(TagsScreenGroups groups);
    [[nodiscard]] const TagsScreenGroups &groups() const { return m_groups; }
    // The tag of a row; none on the header.
    [[nodiscard]] std::optional<models::Tag> tagAt(int row) const;
    // The ids of the main list, in order.
    [[nodiscard]] QStringList mainIds() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    TagsScreenGroups m_groups;
};

class TagRowDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 40;

    explicit TagRowDelegate(std::function<void(int row, QRect rowRect)> onActions, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    [[nodiscard]] static QRect actionsRect(const QRect &row);
    [[nodiscard]] static QRect handleRect(const QRect &row);

private:
    std::function<void(int, QRect)> m_onActions;
};

// What a row dragged by its handle carries: where it was in the main list.
struct TagRowDrag {
    QString tagId;
    int from = 0;
};

class TagsScreen final : public QWidget {
public:
    static constexpr std::chrono::milliseconds kLongPress{500};

    explicit TagsScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~TagsScreen() override;

    enum class Shown { empty, list, noMatch };
    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] structure::PageHeader *header() const { return m_header; }
    [[nodiscard]] QListView *list() const { return m_list; }
    [[nodiscard]] TagRowsModel *model() const { return m_model; }
    [[nodiscard]] overlay::AppSearchField *searchField() const { return m_search; }
    [[nodiscard]] bool isSearching() const { return m_searching; }
    [[nodiscard]] theme::TextLabel *noMatchLabel() const { return m_noMatch; }
    [[nodiscard]] dragdrop::RowDropSlots *dropSlots() const { return m_slots; }

    void setSearching(bool on);
    void setQuery(const QString &query);
    void openRow(int row);
    void showMenu(int row, QRect anchor);
    // A row of the main list dragged from `from` and dropped at `to`, as the list reports it.
    void moveRow(int from, int to);
    void createTag();
    void deleteRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    // A press held without moving opens the row's menu; a handle's press is the drag's.
    bool viewportMouse(QEvent *event);
    void runMenuChoice(const QString &choice, const models::Tag &tag);

    toolkit::state::Container &m_container;
    structure::PageHeader *m_header;
    QToolButton *m_searchToggle;
    QWidget *m_sortSlot;
    overlay::AppSearchField *m_search;
    QStackedWidget *m_stack;
    QWidget *m_emptyPage;
    QListView *m_list;
    TagRowsModel *m_model;
    theme::TextLabel *m_noMatch;
    dragdrop::DragSource *m_dragSource = nullptr;
    dragdrop::RowDropSlots *m_slots = nullptr;
    toolkit::time::Timer m_hold;
    QPoint m_pressPos;
    bool m_longPressed = false;
    QList<models::Tag> m_tags;
    models::TagSort m_sort = models::TagSort::usage;
    QString m_query;
    bool m_searching = false;
    Shown m_shown = Shown::empty;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace tags
