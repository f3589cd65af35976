#pragma once
// The drop slots over the rows of one list: each row's upper half puts the item before it, its
// lower half after it, and while an acceptable payload hovers a slot the indicator line shows on
// that half's outer edge. One receiver serves the whole list, so a painted list of any length
// has one, and a slot the resolver gives no change for is refused and shows no line.

#include "app/components/dragdrop/state/row_slots.h"
#include "app/components/dragdrop/ui/drop_receiver.h"

#include <QObject>
#include <QRect>
#include <QStringList>

#include <functional>
#include <optional>

namespace dragdrop {

class DropIndicatorLine;

class RowDropSlots final : public QObject, public DropReceiver {
public:
    // Where the list's rows are, in the area's coordinates.
    struct Rows {
        std::function<int(QPoint)> rowAt;   // -1 where no row is
        std::function<QRect(int)> rowRect;
    };
    // What dropping the payload at `position` of the list (its ids in order) would change.
    using ResolveAt = std::function<std::optional<Change>(const Payload &, qsizetype position,
                                                          const QStringList &ids)>;
    using ApplyAt = std::function<void(const Payload &, const Change &)>;

    RowDropSlots(QWidget *area, Rows rows, ResolveAt resolve, ApplyAt drop, int lineIndent = 0);

    void setItemIds(QStringList ids) { m_ids = std::move(ids); }
    [[nodiscard]] const QStringList &itemIds() const { return m_ids; }
    [[nodiscard]] std::optional<qsizetype> hoveredPosition() const { return m_hovered; }
    [[nodiscard]] DropIndicatorLine *line() const { return m_line; }

    std::optional<DropHit> resolveAt(const Payload &payload, QPoint areaPos) override;
    void hoverChanged(const std::optional<DropHit> &hit) override;
    void dropped(const Payload &payload, const DropHit &hit) override;

private:
    Rows m_rows;
    ResolveAt m_resolve;
    ApplyAt m_drop;
    QStringList m_ids;
    DropIndicatorLine *m_line = nullptr;
    std::optional<qsizetype> m_hovered;
    int m_lineY = 0; // the edge the last accepted slot showed its line on
};

} // namespace dragdrop
