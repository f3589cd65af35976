/*
 * Declares the text variant of the track: it supplies the size hints, the thumb and segment
 * geometry and the reaction to a compact change, while the base keeps the value and handles taps,
 * arrow keys and the slide. The items stay in a member of their own beside the base's list of
 * values.
 */
#pragma once
// Text segments sharing the width, with a thumb under the current one.

#include "app/components/controls/ui/segmented_track.h"

#include <QList>
#include <QString>

namespace controls {

struct TextSegmentItem {
    QVariant value;
    QString label;
};

class SegmentedControl final : public SegmentedTrack {
    Q_OBJECT
public:
    SegmentedControl(QList<TextSegmentItem> items, const QVariant &value, const QString &accessibleLabel,
                     QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    [[nodiscard]] QRectF thumbRectAt(qreal position) const override;
    [[nodiscard]] QRect segmentRect(int index) const override;
    void compactChanged() override;

private:
    [[nodiscard]] int controlHeight() const;
    [[nodiscard]] QRectF inner() const;

    QList<TextSegmentItem> m_items;
};

} // namespace controls
