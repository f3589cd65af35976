#pragma once
// A thin separator: a 0.5 px line in the border colour across the full width, taking 1 px of
// height; assistive tools do not see it. The strong weight draws it in the stronger border colour,
// for a line that stands alone on the page background.

#include <QWidget>

namespace structure {

class HairlineDivider final : public QWidget {
    Q_OBJECT
public:
    enum class Weight { normal, strong };

    explicit HairlineDivider(QWidget *parent = nullptr, Weight weight = Weight::normal);

    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Weight m_weight;
};

} // namespace structure
