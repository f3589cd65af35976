#pragma once
// The "View" control: how far the graph reaches from the focused item (Direct, Nearby,
// Workspace), with the description of the current choice cross-fading as it changes. A
// segmented control at normal text sizes, a drop-down list under large text.

#include "app/models/enums/graph_density.h"
#include "toolkit/state/state.h"

#include <QWidget>

class QComboBox;
class QVariantAnimation;

namespace controls {
class SegmentedControl;
}

namespace graph {

[[nodiscard]] QString graphDensityLabel(models::GraphDensity density);
[[nodiscard]] QString graphDensityDescription(models::GraphDensity density);

class GraphScopeControl final : public QWidget {
public:
    explicit GraphScopeControl(toolkit::state::Container &container, QWidget *parent = nullptr);

    // One of the two is there, by the text size when the control was made.
    [[nodiscard]] controls::SegmentedControl *segments() const { return m_segments; }
    [[nodiscard]] QComboBox *dropDown() const { return m_dropDown; }
    [[nodiscard]] QString description() const { return m_description; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void choose(models::GraphDensity density);
    void show(models::GraphDensity density);
    [[nodiscard]] QRectF descriptionRect() const;

    toolkit::state::Container &m_container;
    controls::SegmentedControl *m_segments = nullptr;
    QComboBox *m_dropDown = nullptr;
    QString m_description;
    QString m_previousDescription;
    QVariantAnimation *m_fade;
    toolkit::state::Watch m_watch;
};

} // namespace graph
