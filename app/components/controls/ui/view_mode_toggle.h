#pragma once
// A row of icon segments with a sliding thumb; its one use is the list/grid switch.

#include "app/components/controls/ui/segmented_track.h"

#include <QList>
#include <QString>

namespace controls {

struct IconSegmentItem {
    QVariant value;
    char32_t glyph = 0;
    // The tooltip and what assistive tools read.
    QString label;
    // Drawn mirrored in right-to-left layouts.
    bool mirrorInRightToLeft = false;
};

class ViewModeToggle final : public SegmentedTrack {
    Q_OBJECT
public:
    ViewModeToggle(QList<IconSegmentItem> items, const QVariant &value, const QString &accessibleLabel,
                   QWidget *parent = nullptr);

    // The list/grid switch "View mode": true means grid.
    static ViewModeToggle *listGrid(bool grid, std::function<void(bool grid)> onChanged, QWidget *parent = nullptr);

    // 44 px in compact windows, else 34.
    [[nodiscard]] int segmentWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    [[nodiscard]] QRectF thumbRectAt(qreal position) const override;
    [[nodiscard]] QRect segmentRect(int index) const override;
    void compactChanged() override;

private:
    [[nodiscard]] int controlHeight() const;
};

} // namespace controls
