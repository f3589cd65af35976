#pragma once
// The words of the delete confirmations of areas, projects and sections, built from what the
// item holds: "Its 2 sub-projects and 3 sections are deleted with it."

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace projects {

struct ConfirmationText {
    QString title;
    QString message;
    friend bool operator==(const ConfirmationText &, const ConfirmationText &) = default;
};

// Empty texts dropped; then "", "a", "a and b", "a, b and c".
[[nodiscard]] QString joinWithAnd(const QStringList &texts);
// Exactly one count is above 0, and it is 1: the joined parts read as one thing.
[[nodiscard]] bool isSingleCount(std::initializer_list<qint64> counts);

[[nodiscard]] ConfirmationText areaDeleteMessage(qint64 notes, qint64 projects, qint64 tasks);
[[nodiscard]] ConfirmationText describeProjectDeletion(qint64 notes, qint64 sections, qint64 subProjects,
                                                       qint64 tasks);
// `tasks`: the section's open and completed tasks, at least 1 (without any nothing is asked).
[[nodiscard]] ConfirmationText sectionDeleteText(qint64 tasks);

} // namespace projects
