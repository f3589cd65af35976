#pragma once
// What the import screen says of a plan and of a run, as pure functions: the kinds' labels, the
// count tiles, the headlines, the one line about the plan's most common issue and the two warning
// groups.

#include "app/features/data_import/state/import_engine.h"

#include <QList>
#include <QPair>
#include <QString>

namespace data_import {

// "Task" / "Tasks" for "task" and the other kinds; any other key with its first letter upper-cased.
[[nodiscard]] QString kindLabel(const QString &key, bool plural);

// A count tile: the kind's key and its count.
using CountTile = QPair<QString, int>;
// In the order task, subtask, project, section, note, tag, area, then any other key; only above 0.
[[nodiscard]] QList<CountTile> countTiles(const QMap<QString, int> &counts);
// The plan's tiles: tasks, checklist items as subtasks, projects, sections, notes, distinct tags, areas.
[[nodiscard]] QMap<QString, int> planCounts(const ImportPlan &plan);

[[nodiscard]] QString previewHeadline(const ImportPlan &plan);
// The line about the most frequent issue among the losses (all warnings when there are none);
// empty without warnings.
[[nodiscard]] QString issueSummaryLine(const QList<ImportWarning> &warnings);
[[nodiscard]] bool isAdjustment(const QString &code);

[[nodiscard]] QString summaryHeadline(const ImportRunResult &result);
// "Import 12 items"
[[nodiscard]] QString importButtonText(int itemCount);
// "Importing your export…", or "Importing tasks…" for the kind being sent.
[[nodiscard]] QString runningHeadline(const std::optional<QString> &entity);

} // namespace data_import
