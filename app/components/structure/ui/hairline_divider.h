#pragma once
// A thin separator: a 0.5 px line in the border colour across the full width, taking 1 px of
// height; assistive tools do not see it.

#include <QWidget>

namespace structure {

class HairlineDivider final : public QWidget {
    Q_OBJECT
public:
    explicit HairlineDivider(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace structure
