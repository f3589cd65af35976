#pragma once
// What the view-mode toggle and the segmented control share: a sunken track with a sliding
// thumb under the current segment, the segments over it, the focus outline, and the arrow keys.
// The control follows the value it is given: picking another one calls the change handler
// (after the selection click) and waits for the new value to come back.

#include "app/components/interaction/ui/pressable.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace controls {

// One segment: its content is drawn by the control's kind, its colour runs from the subtle
// text colour (0) to the text colour (1) as it becomes selected.
class Segment : public interaction::Pressable {
    Q_OBJECT
public:
    explicit Segment(QWidget *parent);

    [[nodiscard]] qreal selectedness() const { return m_selectedness; }
    void showSelected(bool selected, bool animate);

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual void paintContent(QPainter &painter, const QColor &color) = 0;

private:
    QVariantAnimation *m_motion;
    qreal m_selectedness = 0;
};

class SegmentedTrack : public QWidget {
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(const QVariant &)>;

    [[nodiscard]] QVariant value() const { return m_value; }
    // Follows the value; one not among the items puts the thumb on the first segment.
    void setValue(const QVariant &value);
    void setOnChanged(ChangeHandler onChanged) { m_onChanged = std::move(onChanged); }

    [[nodiscard]] int currentIndex() const { return m_index; }
    [[nodiscard]] int count() const { return int(m_values.size()); }
    [[nodiscard]] Segment *segment(int index) const { return m_segments.value(index); }
    // Where the thumb is drawn now (it may be sliding).
    [[nodiscard]] QRectF thumbRect() const { return thumbRectAt(m_thumbPosition); }
    // Where it comes to rest.
    [[nodiscard]] QRectF restingThumbRect() const { return thumbRectAt(m_index); }
    [[nodiscard]] bool isCompact() const { return m_compact; }

    // A tap on a segment or an arrow key: nothing for the current value, else the selection
    // click and then the change handler.
    void select(const QVariant &value);

protected:
    SegmentedTrack(const QString &accessibleLabel, const QVariant &value, QWidget *parent);
    // Subclasses add their segments once, in item order.
    void addSegment(Segment *segment, const QVariant &value);

    // The thumb at a (fractional) segment position.
    [[nodiscard]] virtual QRectF thumbRectAt(qreal position) const = 0;
    [[nodiscard]] virtual QRect segmentRect(int index) const = 0;
    // The window's width crossed the compact line.
    virtual void compactChanged() {}

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void placeSegments();

private:
    void followWindow();
    void refreshCompact();

    QList<QVariant> m_values;
    QList<Segment *> m_segments;
    QVariant m_value;
    ChangeHandler m_onChanged;
    QVariantAnimation *m_thumbMotion;
    QPointer<QWidget> m_window;
    qreal m_thumbPosition = 0;
    int m_index = 0;
    bool m_compact = false;
};

} // namespace controls
