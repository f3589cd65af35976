#pragma once
// "/tags/:id": everything that carries one tag, in eight groups of fixed order (tasks, notes,
// people, organizations, projects, goals, areas, habits) with their counts ("3 of 12"). One
// painted list over the group headers and item rows; a row opens its item's page.

#include "app/models/tag.h"
#include "toolkit/state/state.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

class QStackedWidget;

namespace structure {
class PageHeader;
}
namespace theme {
class TextLabel;
}

namespace tags {

struct TagContentsGroupInfo {
    QString label;
    QString kind;
    char32_t icon;
    QRgb color;
};
// The eight groups in the page's order.
[[nodiscard]] const QList<TagContentsGroupInfo> &tagContentsGroups();
// A group's total: "totals" under the kind's name, else the items it holds.
[[nodiscard]] qint64 tagContentsTotalFor(const models::TagContents &contents, const QString &kind);
// "3 of 12", or "3" when the list holds them all.
[[nodiscard]] QString tagContentsCountText(qsizetype shown, qint64 total);
// "#" and the tag's name, else the loaded contents' name, else "Tag".
[[nodiscard]] QString tagPageTitle(const std::optional<models::Tag> &tag,
                                   const std::optional<models::TagContents> &contents);

class TagChip;

class TagContentsModel final : public QAbstractListModel {
public:
    enum Role { HeaderRole = Qt::UserRole + 1, SubtitleRole, ColorRole, IconRole, CountRole, RouteRole };

    using QAbstractListModel::QAbstractListModel;
    void setContents(const models::TagContents &contents);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Row {
        bool header = false;
        QString text;
        QString subtitle;
        QString count;
        QColor color;
        char32_t icon = 0;
        QString route;
    };
    QList<Row> m_rows;
};

class TagContentsDelegate final : public QStyledItemDelegate {
public:
    static constexpr int kHeaderHeight = 40;
    static constexpr int kRowHeight = 52;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

class TagContentsPage final : public QWidget {
public:
    enum class Shown { loading, error, empty, list };

    TagContentsPage(toolkit::state::Container &container, QString tagId, QWidget *parent = nullptr);
    ~TagContentsPage() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] structure::PageHeader *header() const { return m_header; }
    [[nodiscard]] TagContentsModel *model() const { return m_model; }
    [[nodiscard]] QListView *list() const { return m_list; }
    // The tag's chip ahead of the title; none while the tag is not known.
    [[nodiscard]] TagChip *chip() const { return m_chip; }
    void openRow(int row);
    void retry();

private:
    void refresh();
    void showError(const std::exception_ptr &error);

    toolkit::state::Container &m_container;
    QString m_tagId;
    structure::PageHeader *m_header;
    TagChip *m_chip = nullptr;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    QWidget *m_errorPage;
    theme::TextLabel *m_errorMessage;
    QWidget *m_empty;
    QListView *m_list;
    TagContentsModel *m_model;
    std::optional<models::Tag> m_tag;
    std::optional<models::TagContents> m_contents;
    Shown m_shown = Shown::loading;
    toolkit::state::Watch m_watch; // last
};

} // namespace tags
