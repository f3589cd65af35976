#pragma once
// One action a swiped row offers: its panel's look and what it runs.

#include <QColor>
#include <QString>

#include <functional>

namespace swipe {

struct RowSwipeAction {
    char32_t icon = 0;
    QColor background;
    QColor foreground = Qt::white;
    std::function<void()> handler;
    // Also the name of the assistive action.
    QString label;
};

} // namespace swipe
