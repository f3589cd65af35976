#pragma once
// The item finder: a modal list of the items the graph shows, with a search field. The order is
// fixed when it opens (the current item first), the rows are painted on one list, choosing a
// row (or submitting the field over at least one row) closes it with that node's key.

#include "app/features/graph/state/graph_data.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace overlay {
class AppSearchField;
class Surface;
} // namespace overlay

namespace pickers {
class PickerRowList;
}

namespace theme {
class TextLabel;
}

class QLabel;

namespace graph {

class GraphItemFinder final : public QWidget {
public:
    // `surface` is closed with the chosen key; none outside a surface (tests, the gallery).
    GraphItemFinder(GraphData graph, std::optional<QString> currentKey, QString noun, overlay::Surface *surface,
                    QWidget *parent = nullptr);

    void setQuery(const QString &query);
    // Chooses the first row when there is one; true when it did.
    bool submit();
    void choose(int row);

    [[nodiscard]] overlay::AppSearchField *searchField() const { return m_search; }
    [[nodiscard]] pickers::PickerRowList *list() const { return m_list; }
    [[nodiscard]] QLabel *emptyLabel() const { return m_empty; }
    [[nodiscard]] theme::TextLabel *titleLabel() const { return m_title; }
    [[nodiscard]] theme::TextLabel *subtitleLabel() const { return m_subtitle; }
    // The keys of the rows shown, in order.
    [[nodiscard]] QStringList rowKeys() const;
    // The key it was closed with, when outside a surface.
    [[nodiscard]] const std::optional<QString> &chosenKey() const { return m_chosen; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void paintRow(QPainter &painter, const QRectF &rect, int row, bool hovered) const;

    GraphData m_graph;
    std::optional<QString> m_currentKey;
    QString m_noun;
    overlay::Surface *m_surface;
    std::vector<int> m_order;
    std::vector<int> m_rows;
    QString m_query;
    std::optional<QString> m_chosen;
    theme::TextLabel *m_title = nullptr;
    theme::TextLabel *m_subtitle = nullptr;
    overlay::AppSearchField *m_search = nullptr;
    pickers::PickerRowList *m_list = nullptr;
    QLabel *m_empty = nullptr;
};

// At most 520 wide (24 px from the window's sides), the window's height less 64 held to 240 … 560.
[[nodiscard]] QSize graphFinderSize(const QSize &window);

// Opens the finder over `context` and completes with the chosen key, or none.
QCoro::Task<std::optional<QString>> showGraphFindPicker(QWidget *context, GraphData graph,
                                                        std::optional<QString> currentKey,
                                                        QString noun = QStringLiteral("item"));

} // namespace graph
