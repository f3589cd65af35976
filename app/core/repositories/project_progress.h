#pragma once
// The server's tally of one project's top-level tasks, apart from the task repository so that
// the counts beside a project cost its readers no task records.

#include <QMap>
#include <QString>

namespace repositories {

// The finished and all top-level tasks of one project.
struct ProjectProgress {
    qint64 done = 0;
    qint64 total = 0;
    friend bool operator==(const ProjectProgress &, const ProjectProgress &) = default;
};
using ProjectProgressMap = QMap<QString, ProjectProgress>;

} // namespace repositories
