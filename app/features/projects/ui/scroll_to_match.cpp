/*
 * Drives the scroll through a chain of single-shot timers. scrollRowIntoView makes the first try,
 * step repeats it one frame at a time until the row is laid out, and both end in settleOn, which
 * needs a laid-out row.
 */
#include "app/features/projects/ui/scroll_to_match.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/features/task_lists/task_lists_module.h"

#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace projects {

namespace {

constexpr std::chrono::milliseconds kFrame{16};

void settleOn(task_lists::TaskListView *list, int index)
{
    QScrollBar *bar = list->verticalScrollBar();
    // The rect is measured from the top of the view, so the scrolled distance is added back. A row
    // at 1000 in a view 600 high gives the target 1000 - 180 = 820.
    const int rowTop = list->itemRect(index).top() + bar->value();
    const int target = std::clamp(rowTop - int(0.3 * list->viewport()->height()), bar->minimum(), bar->maximum());
    lifecycle::scrollSmoothlyTo(*bar, target, std::chrono::milliseconds(250), QEasingCurve(QEasingCurve::InOutCubic));
}

void step(QPointer<task_lists::TaskListView> list, QString key, int framesLeft)
{
    if (!list)
        return;
    // Looked up again on each frame, since the list may have changed in between; a row that has
    // left it ends the chain.
    const int index = list->indexOfKey(key);
    if (index < 0)
        return;
    if (list->isRealized(index)) {
        settleOn(list, index);
        return;
    }
    QScrollBar *bar = list->verticalScrollBar();
    if (framesLeft <= 0 || bar->value() >= bar->maximum())
        return;
    bar->setValue(std::min(bar->maximum(), bar->value() + int(0.85 * list->viewport()->height())));
    QTimer::singleShot(kFrame, list, [list, key, framesLeft] { step(list, key, framesLeft - 1); });
}

} // namespace

void scrollRowIntoView(task_lists::TaskListView *list, const QString &key, qsizetype position, int estimatedRowHeight)
{
    if (!list)
        return;
    const int index = list->indexOfKey(key);
    if (index < 0)
        return;
    if (list->isRealized(index)) {
        settleOn(list, index);
        return;
    }
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(std::clamp(int(position * estimatedRowHeight), bar->minimum(), bar->maximum()));
    const QPointer<task_lists::TaskListView> held = list;
    QTimer::singleShot(kFrame, list, [held, key] { step(held, key, kFindScrollFrames); });
}

} // namespace projects
