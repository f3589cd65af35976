#pragma once
// The completed subtasks under a task: a header "3 completed" that folds the rows in and out,
// turning its chevron; the rows are made by the caller, one per item id, and kept while their id
// stays in the list.

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class QVBoxLayout;

namespace task_elements {

class CompletedItemsGroup final : public QWidget {
public:
    using RowBuilder = std::function<QWidget *(const QString &id)>;

    CompletedItemsGroup(RowBuilder buildRow, QWidget *parent = nullptr);

    void setItems(const QStringList &ids);
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void toggle();
    [[nodiscard]] QString headerText() const;
    [[nodiscard]] QWidget *header() const { return m_header; }
    // The rows, in list order; none are made before the first expansion.
    [[nodiscard]] QList<QWidget *> rows() const;
    // 0 … 1: how far the rows are shown.
    [[nodiscard]] qreal openness() const { return m_open; }

private:
    void place();

    RowBuilder m_buildRow;
    QStringList m_ids;
    QHash<QString, QWidget *> m_rows;
    QWidget *m_header = nullptr;
    QWidget *m_region = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QVariantAnimation *m_motion = nullptr;
    qreal m_open = 0;
    bool m_expanded = false;
};

} // namespace task_elements
