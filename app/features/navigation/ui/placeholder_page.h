#pragma once
// The page of a route whose screen is not built yet: the route's title and "Not built yet".

#include <QString>
#include <QWidget>

namespace toolkit::state {
class Container;
}

namespace navigation {

class PlaceholderPage final : public QWidget {
    Q_OBJECT
public:
    // `body` (taken over) goes under the header; without one the page says "Not built yet".
    PlaceholderPage(toolkit::state::Container &container, const QString &title,
                    QWidget *body = nullptr, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace navigation
