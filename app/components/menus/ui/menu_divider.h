#pragma once
// A divider line between the groups of a view menu, with 4 px of room above and below.

#include <QWidget>

namespace menus {

class MenuDivider final : public QWidget {
public:
    explicit MenuDivider(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {1, 9}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace menus
