#pragma once
// Lays its content out at least `minimumWidth` wide, from the top left, whatever room it is
// given: with less room the content keeps that width and is cut off at the right.

#include "app/components/title_bar/ui/title_bar_metrics.h"

#include <QWidget>

namespace title_bar {

class ContentMinWidthBox final : public QWidget {
public:
    // Takes the content as its child.
    explicit ContentMinWidthBox(QWidget *content, int minimumWidth = kContentMinWidth,
                                QWidget *parent = nullptr);

    [[nodiscard]] QWidget *content() const { return m_content; }

    [[nodiscard]] QSize sizeHint() const override;
    // The box itself may shrink below the content's width; only the content keeps it.
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content;
    int m_minimumWidth;
};

} // namespace title_bar
