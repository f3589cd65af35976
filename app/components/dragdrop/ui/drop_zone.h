#pragma once
// An empty drop area, such as an empty board column ("No tasks yet") or an empty day: a
// highlight round a dashed outline, the idle label while nothing hovers, and the drop icon over
// "Drop here" in the accent colour while a dragged item does. Given a resolver it is its own
// drop target.

#include "app/components/dragdrop/state/drop_zone_outline.h"
#include "app/components/dragdrop/ui/drop_target_area.h"

#include <QWidget>

namespace theme {
class TextLabel;
}

namespace dragdrop {

class DropHighlight;

class DropZone final : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kDropGlyph = 0xF01AB;

    explicit DropZone(const QString &idleLabel, QWidget *parent = nullptr);

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    // Makes the zone a drop target; active while an acceptable payload hovers it.
    void acceptDrops(Resolve resolve, ApplyDrop drop);

    // What a person reads in it now.
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool showsIcon() const;
    [[nodiscard]] DropHighlight *highlight() const { return m_highlight; }
    [[nodiscard]] const DropZoneOutline &outline() const { return m_outline; }
    // How often the outline asked for a repaint (its colour changed).
    [[nodiscard]] int outlineRepaints() const { return m_outlineRepaints; }

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class DropZoneBody;
    void rebuild();

    QString m_idleLabel;
    bool m_active = false;
    DropHighlight *m_highlight = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_icon = nullptr;
    theme::TextLabel *m_label = nullptr;
    DropTargetArea *m_target = nullptr;
    DropZoneOutline m_outline{QColor()};
    int m_outlineRepaints = 0;
};

} // namespace dragdrop
