#pragma once
// Brings a row of a painted list into view for the find: when the row is laid out it scrolls
// there over 250 ms, 30 % from the top; otherwise it jumps to the row's place by an estimated row
// height and, for up to 23 more frames, moves on by 85 % of the view until the row is laid out.

#include <QString>

namespace task_lists {
class TaskListView;
}

namespace projects {

inline constexpr int kFindRowEstimate = 40;
inline constexpr int kFindScrollFrames = 23;

void scrollRowIntoView(task_lists::TaskListView *list, const QString &key, qsizetype position,
                       int estimatedRowHeight = kFindRowEstimate);

} // namespace projects
