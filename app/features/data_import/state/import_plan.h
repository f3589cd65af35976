#pragma once
// The rows of the other app's export mapped onto what Varnoset holds: its folders as areas, its
// lists as projects (boards for kanban lists), its columns as sections, notes, and tasks with
// their dates, reminders, repeat rules and one level of subtasks. Whatever cannot be carried over
// exactly is changed or dropped and said in a warning; only rows without a title are left out.
// A pure function of the rows (and the machine's zone for date cells without one).

#include "app/features/data_import/state/ticktick_csv.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>
#include <stdexcept>

namespace data_import {

// A date cell that is no date: the export cannot be used.
class ImportDateException final : public std::runtime_error {
public:
    explicit ImportDateException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct ImportAreaItem {
    QString name;
    QString externalId;
    bool operator==(const ImportAreaItem &) const = default;
};

struct ImportProjectItem {
    QString name;
    QString externalId;
    std::optional<QString> areaExternalId;
    bool isBoard = false;
    bool operator==(const ImportProjectItem &) const = default;
};

struct ImportSectionItem {
    QString name;
    QString projectExternalId;
    QString externalId;
    bool operator==(const ImportSectionItem &) const = default;
};

struct ImportNoteItem {
    QString title;
    QString content;
    QString externalId;
    std::optional<QString> projectExternalId;
    bool operator==(const ImportNoteItem &) const = default;
};

struct ImportRecurrence {
    QString frequency; // "daily", "weekly", "monthly" or "yearly"
    int interval = 1;
    std::optional<QList<int>> weekdays; // Monday 0 … Sunday 6, as given
    std::optional<int> monthDay;
    std::optional<int> monthWeek; // 1..4, or -1 for the last week
    std::optional<QDateTime> until; // UTC
    std::optional<int> count;
    bool operator==(const ImportRecurrence &) const = default;
};

struct ImportTaskItem {
    QString title;
    QString externalId;
    std::optional<QString> description;
    std::optional<QDateTime> dueAt; // UTC; an all-day task's is the UTC midnight of its date
    bool hasDueTime = false;
    std::optional<QDateTime> startAt;
    std::optional<int> durationMinutes;
    QString priority = QStringLiteral("none"); // "none", "low", "medium", "high"
    std::optional<QDateTime> completedAt;
    QList<int> reminderOffsets;
    std::optional<ImportRecurrence> recurrence;
    std::optional<QString> projectExternalId;
    std::optional<QString> sectionExternalId;
    std::optional<QString> parentExternalId;
    QStringList tags;
    QList<ImportChecklistItem> checklistItems;
};

struct ImportPlan {
    QList<ImportAreaItem> areas;
    QList<ImportProjectItem> projects;
    QList<ImportSectionItem> sections;
    QStringList tags;
    QList<ImportNoteItem> notes;
    // The tasks without a parent first, then the subtasks, each in row order.
    QList<ImportTaskItem> tasks;
    QList<ImportWarning> warnings;
    // What the run creates, tags aside: the progress's total.
    int itemCount = 0;
    int checklistItemCount = 0;
};

// Reminder offsets the server allows, in minutes before the due time.
inline constexpr int kAllowedReminderOffsets[] = {0, 15, 30, 60, 1440};

// The plan of `rows`; cells without a zone are read in `machineZone`. Throws ImportDateException.
[[nodiscard]] ImportPlan buildImportPlan(const QList<TickTickRow> &rows, const QTimeZone &machineZone = QTimeZone::systemTimeZone());

// An ISO 8601 date or date-time of the export in UTC; none for an empty cell. Throws
// ImportDateException for anything else.
[[nodiscard]] std::optional<QDateTime> readImportDate(const QString &cell, const QTimeZone &machineZone);

// A repeat rule (RRULE syntax) read as far as Varnoset can hold it, or why not.
struct RecurrenceReading {
    std::optional<ImportRecurrence> rule;
    QString failure; // the detail when there is no rule
};
[[nodiscard]] RecurrenceReading readRecurrence(const QString &cell);

} // namespace data_import
