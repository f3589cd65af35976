#pragma once
// The rows of the "Move to" picker: the destinations of the project screens (the Inbox, each
// area with its projects and sub-projects) with the Inbox's and each project's count, then the
// projects that belong to no area under the heading "Other".

#include "app/features/organize/organize_module.h"
#include "app/models/project.h"
#include "app/models/view_state_values.h"

#include <QList>
#include <QString>

namespace task_actions {

struct MoveEntry {
    QString heading; // set only on the heading row
    organize::DestinationOption option;
    int count = 0;

    [[nodiscard]] bool isHeading() const { return !heading.isEmpty(); }
    friend bool operator==(const MoveEntry &, const MoveEntry &) = default;
};

[[nodiscard]] QList<MoveEntry> buildMoveOptions(const QString &query,
                                                const QList<models::AreaWithProjects> &areas,
                                                const QList<models::Project> &standalone,
                                                int inboxCount,
                                                const models::CountsByKey &projectCounts);

} // namespace task_actions
