/*
 * Turns exported rows into an import plan of areas, projects, sections, tags, notes and tasks,
 * linked by outside ids. PlanBuilder first gives each row its outside id and indexes the rows by
 * task id, then walks them in order, creating areas, projects and sections on first use and
 * building each task in smaller steps. Most things that cannot be carried over become a warning
 * and the row goes on, while an unreadable date throws and ends the whole build. The date and
 * recurrence readers keep no state between calls and can also be used on their own.
 */
#include "app/features/data_import/state/import_plan.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>
#include <utility>

namespace data_import {

namespace {

const QString kInbox = QStringLiteral("Inbox");

// ---- dates ---------------------------------------------------------------------------------

// A reader over one cell: digits, single characters, the end.
class Cursor {
public:
    explicit Cursor(QStringView text) : m_text(text) {}
    [[nodiscard]] bool atEnd() const { return m_at >= m_text.size(); }
    // At the end this gives the null character, which equals none of the characters the readers
    // ask for, so take fails there without a check of its own.
    [[nodiscard]] QChar peek() const { return atEnd() ? QChar() : m_text[m_at]; }
    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    // Exactly `count` digits.
    std::optional<int> digits(int count)
    {
        // All or nothing: the position moves after the last digit has passed, so a failed read
        // leaves the cursor where it was. Callers ask for at most 6 digits, which an int holds.
        if (m_at + count > m_text.size())
            return std::nullopt;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const QChar c = m_text[m_at + i];
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        m_at += count;
        return value;
    }
    [[nodiscard]] bool nextIsDigit() const { return !atEnd() && peek() >= u'0' && peek() <= u'9'; }
    [[nodiscard]] qsizetype position() const { return m_at; }
    void setPosition(qsizetype at) { m_at = at; }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

// The defaults fill in the parts a cell leaves out: T09 is 09:00:00.000, and a cell with no time
// at all is midnight.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// What follows the date: time, zone; false when the rest does not fit the grammar.
bool readRest(Cursor &in, std::optional<TimeOfDay> &time, std::optional<int> &offsetSeconds, bool &hasZone)
{
    // Reads an optional zone after an optional blank. Text that starts no zone puts the cursor
    // back and counts as good just at the end of the cell, so trailing characters fail the read.
    const auto readZone = [&] {
        const qsizetype before = in.position();
        in.take(u' ');
        if (in.take(u'Z') || in.take(u'z')) {
            hasZone = true;
            offsetSeconds = 0;
            return true;
        }
        const QChar sign = in.peek();
        if (sign == u'+' || sign == u'-') {
            in.take(sign);
            const std::optional<int> hours = in.digits(2);
            if (!hours)
                return false;
            int minutes = 0;
            const bool colon = in.take(u':');
            // The minutes may follow with or without a colon, or be left out: +05:30, +0530 and
            // +05 all read. A colon with no digits after it fails.
            if (in.nextIsDigit() || colon) {
                const std::optional<int> read = in.digits(2);
                if (!read)
                    return false;
                minutes = *read;
            }
            if (*hours > 23 || minutes > 59)
                return false;
            hasZone = true;
            // +05:30 gives 5 * 3600 + 30 * 60 = 19800 seconds, which parseDate takes off again:
            // 09:00 there becomes 03:30 UTC.
            offsetSeconds = (sign == u'-' ? -1 : 1) * (*hours * 3600 + minutes * 60);
            return true;
        }
        in.setPosition(before);
        return in.atEnd();
    };
    if (in.atEnd())
        return true;
    const qsizetype before = in.position();
    if (in.take(u'T') || in.take(u' ')) {
        if (!in.nextIsDigit()) {
            // A blank before a zone, not before a time.
            in.setPosition(before);
            return readZone() && in.atEnd();
        }
        TimeOfDay t;
        const std::optional<int> hour = in.digits(2);
        if (!hour)
            return false;
        t.hour = *hour;
        const qsizetype beforeMinutes = in.position();
        const bool colon = in.take(u':');
        if (in.nextIsDigit()) {
            const std::optional<int> minute = in.digits(2);
            if (!minute)
                return false;
            t.minute = *minute;
            const qsizetype beforeSeconds = in.position();
            const bool secondColon = in.take(u':');
            if (in.nextIsDigit()) {
                const std::optional<int> second = in.digits(2);
                if (!second)
                    return false;
                t.second = *second;
                if (in.take(u'.') || in.take(u',')) {
                    if (!in.nextIsDigit())
                        return false;
                    // The digits count 100, 10, 1 and then 0, so .5 gives 500 and .1234 gives 123.
                    // Further digits are read but add nothing, and the sum cannot pass 999.
                    int scale = 100;
                    while (in.nextIsDigit()) {
                        t.millisecond += (in.peek().unicode() - u'0') * scale;
                        scale /= 10;
                        in.take(in.peek());
                    }
                }
            } else if (secondColon) {
                in.setPosition(beforeSeconds);
                return false;
            }
        } else if (colon) {
            in.setPosition(beforeMinutes);
            return false;
        }
        if (t.hour > 23 || t.minute > 59 || t.second > 59)
            return false;
        time = t;
    }
    if (in.atEnd())
        return true;
    return readZone() && in.atEnd();
}

// 20240305 reads with a 4-digit year as 5 March 2024. In 120240305 four digits give year 1202,
// month 40, day 30 and a leftover 5, so that read fails and five digits give 5 March 12024. Month
// and day are not checked against the calendar until the rest of the cell fits.
std::optional<QDateTime> parseDate(QStringView cell, const QTimeZone &machineZone)
{
    // The year takes 4 to 6 digits: the first length after which the rest reads wins.
    for (int yearDigits = 4; yearDigits <= 6; ++yearDigits) {
        Cursor in(cell);
        int sign = 1;
        if (in.take(u'-'))
            sign = -1;
        else
            in.take(u'+');
        const std::optional<int> year = in.digits(yearDigits);
        if (!year)
            return std::nullopt;
        in.take(u'-');
        const std::optional<int> month = in.digits(2);
        if (!month)
            continue;
        in.take(u'-');
        const std::optional<int> day = in.digits(2);
        if (!day)
            continue;
        std::optional<TimeOfDay> time;
        std::optional<int> offset;
        bool hasZone = false;
        if (!readRest(in, time, offset, hasZone))
            continue;
        // The grammar has fitted by now, so an impossible day such as 2024-02-30 ends the read
        // instead of trying a longer year.
        const QDate date(sign * *year, *month, *day);
        if (!date.isValid())
            return std::nullopt;
        const TimeOfDay t = time.value_or(TimeOfDay{});
        const QTime clock(t.hour, t.minute, t.second, t.millisecond);
        if (hasZone)
            return QDateTime(date, clock, Qt::UTC).addSecs(-*offset);
        // Without a zone the clock is read in the machine's zone, so the same cell can give
        // different instants on machines in different zones.
        const QDateTime local(date, clock, machineZone);
        if (!local.isValid())
            return std::nullopt;
        return local.toUTC();
    }
    return std::nullopt;
}

// ---- rules ---------------------------------------------------------------------------------

// A whole number: digits after an optional sign.
std::optional<qint64> ruleNumber(const QString &text)
{
    // At most 12 digits, so toLongLong cannot overflow; the callers check their own ranges before
    // narrowing to int.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d{1,12}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

// Gives 0 for MO up to 6 for SU, and -1 for other letters. The order of the list is the numbering
// that goes out as weekdays.
int weekdayOf(QStringView letters)
{
    static const QStringList days = {QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"), QStringLiteral("TH"),
                                     QStringLiteral("FR"), QStringLiteral("SA"), QStringLiteral("SU")};
    return int(days.indexOf(letters.toString()));
}

// ---- reminders -----------------------------------------------------------------------------

bool isReminderSeparator(QChar c)
{
    return c != QChar(0x0085) && isImportWhiteSpace(c);
}

QStringList reminderTokens(const QString &cell)
{
    QStringList tokens;
    QString token;
    for (const QChar c : cell) {
        if (isReminderSeparator(c)) {
            if (!token.isEmpty())
                tokens.append(std::exchange(token, QString()));
        } else {
            token.append(c);
        }
    }
    if (!token.isEmpty())
        tokens.append(token);
    return tokens;
}

QString allowedOffsetsText()
{
    QStringList segments;
    for (const int offset : kAllowedReminderOffsets)
        segments.append(QString::number(offset));
    return u'[' + segments.join(QStringLiteral(", ")) + u']';
}

// ---- the plan ------------------------------------------------------------------------------

class PlanBuilder {
public:
    // The rows are held by reference and must outlive the builder. A builder is good for one
    // build, which moves the plan out.
    PlanBuilder(const QList<TickTickRow> &rows, const QTimeZone &machineZone) : m_rows(rows), m_machineZone(machineZone) {}

    ImportPlan build()
    {
        // Ids come first: the main loop and parentOf take them by row position, even for a parent
        // that stands further down.
        m_ids = assignRowExternalIds(m_rows, [this](ImportWarning w) { m_plan.warnings.append(std::move(w)); });
        // Rows that will be skipped are indexed as well, so parentOf can tell a parent with an
        // empty title from one that is not in the export. When two rows share a task id, the later
        // one holds the entry.
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            if (!m_rows[i].taskId.isEmpty())
                m_byTaskId.insert(m_rows[i].taskId, i);
        // Subtasks wait here until all rows are read, because a child may stand above its parent
        // in the export.
        QList<ImportTaskItem> children;
        m_plan.tasks.reserve(m_rows.size());
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            const TickTickRow &row = m_rows[i];
            // The check comes before tags, areas and projects are touched, so the loop adds
            // nothing for a skipped row but its warning.
            if (trimImportWhiteSpace(row.title).isEmpty()) {
                warn(QStringLiteral("empty_title"),
                     QStringLiteral("A row in list \"") + row.listName + QStringLiteral("\" (created ") + row.createdTime
                         + QStringLiteral(") has an empty Title, which the server requires; this row is skipped entirely"),
                     std::nullopt);
                continue;
            }
            for (const QString &tag : row.tags)
                if (!m_plan.tags.contains(tag))
                    m_plan.tags.append(tag);
            checkKind(row, sink());
            if (row.isFloating)
                warn(QStringLiteral("floating_task"),
                     QStringLiteral("Task \"") + row.title
                         + QStringLiteral("\" is marked floating (no fixed timezone); imported as a normal task"),
                     row.title);
            const std::optional<QString> project = projectOf(row);
            const std::optional<QString> section = sectionOf(row, project);
            if (row.kind == TickTickKind::note) {
                m_plan.notes.append({row.title, normaliseLineEnds(row.content), m_ids[i], project});
                continue;
            }
            ImportTaskItem task = taskOf(i, project, section);
            (task.parentExternalId ? children : m_plan.tasks).append(std::move(task));
        }
        // Top-level tasks go first. parentOf links only to rows with no parent of their own, so
        // every parent is in the first group and two groups are enough to put it ahead of its
        // children.
        m_plan.tasks.append(children);
        for (const ImportTaskItem &task : std::as_const(m_plan.tasks))
            m_plan.checklistItemCount += int(task.checklistItems.size());
        // Tags are left out of the total, while each checklist item counts on its own: 1 project
        // and 2 tasks with 3 checklist items in all give 6.
        m_plan.itemCount = int(m_plan.areas.size() + m_plan.projects.size() + m_plan.sections.size() + m_plan.notes.size()
                               + m_plan.tasks.size())
                           + m_plan.checklistItemCount;
        return std::move(m_plan);
    }

private:
    WarningSink sink()
    {
        return [this](ImportWarning w) { m_plan.warnings.append(std::move(w)); };
    }
    void warn(const QString &code, const QString &message, std::optional<QString> subject)
    {
        m_plan.warnings.append({code, message, std::move(subject)});
    }

    // Finds or creates the row's project, and its area when the row has a folder. The project id
    // comes from the list name alone, so lists of one name in two folders merge, and the first row
    // seen settles area and view mode. An Inbox outside a folder gives no project; one inside a
    // folder is an ordinary list.
    std::optional<QString> projectOf(const TickTickRow &row)
    {
        if (row.folderName.isEmpty() && row.listName == kInbox)
            return std::nullopt;
        std::optional<QString> area;
        if (!row.folderName.isEmpty()) {
            auto found = m_areas.constFind(row.folderName);
            if (found == m_areas.cend()) {
                const QString id = importDigest({QStringLiteral("area"), row.folderName});
                m_plan.areas.append({row.folderName, id});
                found = m_areas.insert(row.folderName, id);
            }
            area = *found;
        }
        // m_projects holds positions, not pointers, since appending to the plan's projects can
        // move its elements.
        const auto known = m_projects.constFind(row.listName);
        if (known != m_projects.cend()) {
            const ImportProjectItem &project = m_plan.projects[*known];
            // The list's id stays one across exports: one project, in its first folder's area.
            if (!row.folderName.isEmpty() && project.areaExternalId && area != project.areaExternalId) {
                const QString first = m_folderOfList.value(row.listName);
                // The null character keeps the two names apart: list ab in folder c and list a in
                // folder bc give different pairs. One warning goes out per pair, however many rows
                // repeat it.
                const QString pair = row.listName + QChar(u'\0') + row.folderName;
                if (!m_listFolderWarned.contains(pair)) {
                    m_listFolderWarned.insert(pair);
                    warn(QStringLiteral("list_in_two_folders"),
                         QStringLiteral("List \"") + row.listName + QStringLiteral("\" is in the folders \"") + first
                             + QStringLiteral("\" and \"") + row.folderName + QStringLiteral("\"; both import into one project in \"")
                             + first + u'"',
                         row.listName);
                }
            }
            return project.externalId;
        }
        const QString id = importDigest({QStringLiteral("project"), row.listName});
        m_projects.insert(row.listName, m_plan.projects.size());
        m_folderOfList.insert(row.listName, row.folderName);
        m_plan.projects.append({row.listName, id, area, row.viewMode == u"kanban"});
        return id;
    }

    // A task outside a project gets no section, whatever its column says. The project id is part
    // of both the key and the digest, so a column Done in two lists gives two sections.
    std::optional<QString> sectionOf(const TickTickRow &row, const std::optional<QString> &project)
    {
        if (!project || row.columnName.isEmpty() || row.columnName == u"Not Sectioned")
            return std::nullopt;
        const QString key = *project + QStringLiteral(">>") + row.columnName;
        const auto found = m_sections.constFind(key);
        if (found != m_sections.cend())
            return *found;
        const QString id = importDigest({QStringLiteral("section"), *project, row.columnName});
        m_sections.insert(key, id);
        m_plan.sections.append({row.columnName, *project, id});
        return id;
    }

    // An empty cell is a missing date, but one that cannot be read throws. Nothing in the builder
    // catches it, so no partial plan comes back.
    std::optional<QDateTime> date(const QString &cell, const char *column, const TickTickRow &row)
    {
        if (cell.isEmpty())
            return std::nullopt;
        std::optional<QDateTime> read = parseDate(cell, m_machineZone);
        if (!read)
            throw ImportDateException(QStringLiteral("The ") + QString::fromLatin1(column) + QStringLiteral(" \"") + cell
                                      + QStringLiteral("\" of \"") + row.title + QStringLiteral("\" is not a date"));
        return read;
    }

    // The steps fill one task by reference, and their order matters: recurrenceOf and parentOf
    // both have to run before the last check, which drops the rule of a task that got a parent. A
    // row that parentOf leaves at top level keeps its rule.
    ImportTaskItem taskOf(qsizetype i, const std::optional<QString> &project, const std::optional<QString> &section)
    {
        const TickTickRow &row = m_rows[i];
        ImportTaskItem task;
        task.title = row.title;
        task.externalId = m_ids[i];
        task.projectExternalId = project;
        task.sectionExternalId = section;
        task.tags = row.tags;
        if (row.kind == TickTickKind::checklist) {
            ChecklistSplit split = splitChecklist(row, m_ids[i], sink());
            task.description = std::move(split.description);
            task.checklistItems = std::move(split.items);
        } else if (!row.content.isEmpty()) {
            task.description = normaliseLineEnds(row.content);
        }
        datesOf(row, task);
        const bool completed = row.status == 2;
        if (completed)
            task.completedAt = date(row.completedTime, "Completed Time", row);
        recurrenceOf(row, completed, task);
        remindersOf(row, task);
        priorityOf(row, task);
        parentOf(row, task);
        if (task.recurrence && task.parentExternalId) {
            task.recurrence.reset();
            warn(QStringLiteral("subtask_recurrence_dropped"),
                 QStringLiteral("Subtask \"") + row.title
                     + QStringLiteral("\" had a recurrence rule; dropped (the server does not allow a recurring subtask, "
                                      "and the whole row would otherwise be rejected)"),
                 row.title);
        }
        return task;
    }

    // A timed row keeps its instants. An all-day row keeps just a calendar day, stored as midnight
    // UTC, and its start date is not read at all.
    void datesOf(const TickTickRow &row, ImportTaskItem &task)
    {
        const std::optional<QDateTime> due = date(row.dueDate, "Due Date", row);
        if (!row.isAllDay) {
            const std::optional<QDateTime> start = date(row.startDate, "Start Date", row);
            task.dueAt = due;
            task.startAt = start;
            task.hasDueTime = due.has_value();
            // Whole minutes, rounded down: 09:00 to 10:30 gives 5400 / 60 = 90. Exactly 1440 still
            // passes. A due time at or before the start gives no duration and no warning.
            if (due && start && *due > *start) {
                const qint64 minutes = start->secsTo(*due) / 60;
                if (minutes <= 1440)
                    task.durationMinutes = int(minutes);
                else
                    warn(QStringLiteral("duration_over_24h"),
                         QStringLiteral("Task \"") + row.title + QStringLiteral("\" spans ") + QString::number(minutes)
                             + QStringLiteral(" minutes from Start to Due, over the server's 24h cap; imported with both "
                                              "dates but no duration"),
                         row.title);
            }
            return;
        }
        if (!due)
            return;
        // The UTC day is the fallback when no zone can be applied. A due date of 2024-03-04T23:00Z
        // in Europe/Berlin is already 5 March there, so dueAt becomes 2024-03-05T00:00Z; the UTC
        // day would be one too early.
        QDate day = due->toUTC().date();
        if (row.timezone.isEmpty()) {
            warn(QStringLiteral("timezone_unknown"),
                 QStringLiteral("No timezone recorded for all-day task \"") + row.title + QStringLiteral("\"; using the raw UTC date"),
                 row.title);
        } else {
            auto known = m_zones.constFind(row.timezone);
            if (known == m_zones.cend())
                known = m_zones.insert(row.timezone, QTimeZone(row.timezone.toUtf8()));
            const QTimeZone &zone = *known;
            // No zone at all: the system's database is missing, and no all-day date can be told.
            static const bool database = !QTimeZone::availableTimeZoneIds().isEmpty();
            // With a database present, an invalid zone means an unknown name in this one row, and
            // the warning below is enough.
            if (!zone.isValid() && !database)
                throw ImportDateException(QStringLiteral("The time-zone database cannot be loaded"));
            if (zone.isValid())
                day = due->toTimeZone(zone).date();
            else
                warn(QStringLiteral("timezone_unknown"),
                     QStringLiteral("Unknown timezone \"") + row.timezone + QStringLiteral("\" for \"") + row.title
                         + QStringLiteral("\"; using the raw UTC date"),
                     row.title);
        }
        task.dueAt = QDateTime(day, QTime(0, 0), QTimeZone::utc());
    }

    // Blank cells leave before readRecurrence is called: it answers them with neither rule nor
    // failure, which the last branch would report as a refusal without a reason.
    void recurrenceOf(const TickTickRow &row, bool completed, ImportTaskItem &task)
    {
        if (trimImportWhiteSpace(row.repeat).isEmpty())
            return;
        if (completed) {
            warn(QStringLiteral("completed_recurrence_dropped"),
                 QStringLiteral("Completed task \"") + row.title
                     + QStringLiteral("\" had a recurrence rule; dropped (completed tasks never carry recurrence, or it would "
                                      "advance a series that was never live in Varnoset)"),
                 row.title);
            return;
        }
        RecurrenceReading reading = readRecurrence(row.repeat);
        if (reading.rule)
            task.recurrence = std::move(reading.rule);
        else
            warn(QStringLiteral("recurrence_inexpressible"),
                 QStringLiteral("Recurrence for \"") + row.title + QStringLiteral("\" is not expressible (") + reading.failure
                     + QStringLiteral("); imported as non-recurring"),
                 row.title);
    }

    void remindersOf(const TickTickRow &row, ImportTaskItem &task)
    {
        // The minus is optional and not captured, so PT15M and -PT15M both count as 15 minutes
        // before the due date.
        static const QRegularExpression pattern(
            QStringLiteral("^-?P(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)S)?)?$"));
        QList<int> kept;
        for (const QString &token : reminderTokens(trimImportWhiteSpace(row.reminder))) {
            const QRegularExpressionMatch match = pattern.match(token);
            if (!match.hasMatch()) {
                warn(QStringLiteral("reminder_unparseable"),
                     QStringLiteral("Reminder \"") + token + QStringLiteral("\" for \"") + row.title
                         + QStringLiteral("\" is not a recognized ISO-8601 duration; skipped"),
                     row.title);
                continue;
            }
            // Absent parts count as 0, and doubles take digit runs too long for an int. P1DT2H
            // gives 1440 + 120 = 1560 minutes. Seconds round to the nearest minute: 30 give 1, 29
            // give 0.
            const auto segment = [&](int n) { return match.captured(n).isEmpty() ? 0.0 : match.captured(n).toDouble(); };
            const double minutes = segment(1) * 1440 + segment(2) * 60 + segment(3) + std::round(segment(4) / 60.0);
            // The loop takes the first allowed offset that is large enough, which is the nearest
            // one up only while the table is in ascending order. When none is large enough, 1440
            // stands, so reminders further ahead are pulled in to one day.
            int snapped = 1440;
            for (const int allowed : kAllowedReminderOffsets)
                if (allowed >= minutes) {
                    snapped = allowed;
                    break;
                }
            if (double(snapped) != minutes)
                warn(QStringLiteral("reminder_normalized"),
                     QStringLiteral("Reminder ") + QString::number(qint64(minutes)) + QStringLiteral(" min before due for \"")
                         + row.title + (snapped > minutes ? QStringLiteral("\" rounded up to ") : QStringLiteral("\" rounded down to "))
                         + QString::number(snapped) + QStringLiteral(" min (server only allows ") + allowedOffsetsText()
                         + u')',
                     row.title);
            // Duplicates are judged after snapping, so two reminders that land on one offset count
            // once, and the cap below counts distinct offsets in the order of the cell.
            if (!kept.contains(snapped))
                kept.append(snapped);
        }
        if (kept.size() > 5) {
            warn(QStringLiteral("reminder_capped"),
                 QStringLiteral("More than 5 distinct reminders for \"") + row.title + QStringLiteral("\"; kept the first 5"),
                 row.title);
            kept = kept.mid(0, 5);
        }
        task.reminderOffsets = kept;
    }

    void priorityOf(const TickTickRow &row, ImportTaskItem &task)
    {
        // Values between the known ones are not rounded to a neighbour: 2 and 4 become none with a
        // warning, as does 9.
        switch (row.priority) {
        case 0: task.priority = QStringLiteral("none"); return;
        case 1: task.priority = QStringLiteral("low"); return;
        case 3: task.priority = QStringLiteral("medium"); return;
        case 5: task.priority = QStringLiteral("high"); return;
        default:
            task.priority = QStringLiteral("none");
            warn(QStringLiteral("priority_out_of_range"),
                 QStringLiteral("Priority ") + QString::number(row.priority) + QStringLiteral(" for \"") + row.title
                     + QStringLiteral("\" is outside TickTick's 0/1/3/5 scale; treated as none (exact map, no ranges)"),
                 row.title);
        }
    }

    // Sets a parent only when the link passes every check; otherwise it warns and leaves the task
    // at top level. The first failed check returns, so a row gets one warning at most. The checks
    // read the parent's raw row, so they work whether or not that row has been turned into a task
    // yet.
    void parentOf(const TickTickRow &row, ImportTaskItem &task)
    {
        if (row.parentId.isEmpty())
            return;
        const auto references = [&](const char *rest) {
            return QStringLiteral("Task \"") + row.title + QStringLiteral("\" references parentId \"") + row.parentId
                   + QString::fromUtf8(rest);
        };
        const auto found = m_byTaskId.constFind(row.parentId);
        if (found == m_byTaskId.cend()) {
            warn(QStringLiteral("dangling_parent"), references("\", which is not present in this export; imported as top-level"),
                 row.title);
            return;
        }
        const TickTickRow &parent = m_rows[*found];
        if (trimImportWhiteSpace(parent.title).isEmpty()) {
            warn(QStringLiteral("parent_skipped"),
                 references("\", whose row is skipped (empty Title) and will never be created; imported as top-level"), row.title);
            return;
        }
        if (parent.kind == TickTickKind::note) {
            warn(QStringLiteral("parent_is_note"), references("\", which resolves to a Note, not a Task; imported as top-level"),
                 row.title);
            return;
        }
        // A row that names itself as its parent ends here too, since its own parentId is not
        // empty.
        if (!parent.parentId.isEmpty()) {
            warn(QStringLiteral("parent_nesting_too_deep"),
                 QStringLiteral("Task \"") + row.title
                     + QStringLiteral("\" is nested more than one level deep; the server only supports a top-level parent, so "
                                      "it imported as top-level"),
                 row.title);
            return;
        }
        // A completed parent is let through, since recurrenceOf drops its rule and it ends up
        // non-recurring. For an open parent a filled cell is enough, even if its rule proves
        // inexpressible.
        if (!parent.repeat.isEmpty() && parent.status != 2) {
            warn(QStringLiteral("recurring_parent_flattened"),
                 QStringLiteral("Parent of \"") + row.title
                     + QStringLiteral("\" is recurring; the server requires a non-recurring parent, so the child imported as "
                                      "top-level"),
                 row.title);
            return;
        }
        task.parentExternalId = m_ids[*found];
    }

    const QList<TickTickRow> &m_rows;
    QTimeZone m_machineZone;
    ImportPlan m_plan;
    // One outside id per row, in row order: an index into m_rows is also an index into this list.
    QStringList m_ids;
    QHash<QString, qsizetype> m_byTaskId;
    QHash<QString, QString> m_areas;       // folder name → id
    QHash<QString, qsizetype> m_projects;  // list name → position in the plan
    QHash<QString, QString> m_folderOfList;
    QSet<QString> m_listFolderWarned;
    QHash<QString, QString> m_sections;    // project id ">>" column → id
    QHash<QString, QTimeZone> m_zones;     // the rows' zones, each made once
};

} // namespace

std::optional<QDateTime> readImportDate(const QString &cell, const QTimeZone &machineZone)
{
    if (cell.isEmpty())
        return std::nullopt;
    std::optional<QDateTime> read = parseDate(cell, machineZone);
    if (!read)
        throw ImportDateException(QStringLiteral("\"") + cell + QStringLiteral("\" is not a date"));
    return read;
}

// Gives one of three answers: a rule, a failure text, or neither for a blank cell. One part that
// cannot be carried over fails the whole rule, so a repeat is not imported with that part silently
// missing.
RecurrenceReading readRecurrence(const QString &cell)
{
    const auto fail = [](QString detail) { return RecurrenceReading{std::nullopt, std::move(detail)}; };
    const QString text = trimImportWhiteSpace(cell);
    if (text.isEmpty())
        return {};
    // The hash finds the values and the list keeps the order of the cell, so the failure names the
    // first unsupported key as written. A repeated key keeps its place but takes its last value.
    QHash<QString, QString> values;
    QStringList keys;
    for (const QString &segment : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = segment.indexOf(u'=');
        if (equals < 0)
            return fail(QStringLiteral("malformed rule part \"") + segment + u'"');
        const QString key = segment.left(equals);
        if (!keys.contains(key))
            keys.append(key);
        values.insert(key, segment.mid(equals + 1));
    }
    static const QStringList supported = {QStringLiteral("FREQ"),       QStringLiteral("INTERVAL"), QStringLiteral("BYDAY"),
                                          QStringLiteral("BYMONTHDAY"), QStringLiteral("UNTIL"),    QStringLiteral("COUNT"),
                                          QStringLiteral("WKST")};
    for (const QString &key : std::as_const(keys))
        if (!supported.contains(key))
            return fail(QStringLiteral("unsupported rule part \"") + key + u'"');

    ImportRecurrence rule;
    // A missing FREQ reads as empty and fails here too. The match is on capitals, while the rule
    // holds the name in lower case, which the ordinal check further down compares with.
    const QString frequency = values.value(QStringLiteral("FREQ"));
    if (frequency != u"DAILY" && frequency != u"WEEKLY" && frequency != u"MONTHLY" && frequency != u"YEARLY")
        return fail(QStringLiteral("unsupported FREQ \"") + frequency + u'"');
    rule.frequency = frequency.toLower();

    if (values.contains(QStringLiteral("INTERVAL"))) {
        const QString value = values.value(QStringLiteral("INTERVAL"));
        const std::optional<qint64> interval = ruleNumber(value);
        if (!interval || *interval < 1 || *interval > 365)
            return fail(QStringLiteral("INTERVAL out of range \"") + value + u'"');
        rule.interval = int(*interval);
    }

    // Read ahead of its own block, since an ordinal weekday is refused when a day of the month is
    // given as well.
    const bool hasMonthDay = values.contains(QStringLiteral("BYMONTHDAY"));
    if (values.contains(QStringLiteral("BYDAY"))) {
        static const QRegularExpression bydayToken(QStringLiteral("^(-?\\d{1,2})?([A-Z]{2})$"));
        const QString byday = values.value(QStringLiteral("BYDAY"));
        QList<int> weekdays;
        QList<int> ordinals;
        bool anyOrdinal = false;
        // The split keeps empty parts, so a trailing comma fails as an empty token. MO,WE gives
        // weekdays 0 and 2; -1FR gives weekday 4 with ordinal -1.
        for (const QString &token : byday.split(u',')) {
            const QRegularExpressionMatch match = bydayToken.match(token);
            const int weekday = match.hasMatch() ? weekdayOf(match.capturedView(2)) : -1;
            if (weekday < 0)
                return fail(QStringLiteral("unsupported BYDAY token \"") + token + u'"');
            weekdays.append(weekday);
            if (!match.captured(1).isEmpty()) {
                anyOrdinal = true;
                ordinals.append(match.captured(1).toInt());
            }
        }
        if (anyOrdinal) {
            // Looking at the first ordinal is enough, because an ordinal beside a second weekday
            // is refused. In a monthly rule 2TU passes with monthWeek 2, while 5TU, 0TU and MO,2TU
            // fail.
            const int ordinal = ordinals.front();
            const bool held = weekdays.size() == 1 && (ordinal == -1 || (ordinal >= 1 && ordinal <= 4))
                              && rule.frequency == u"monthly" && !hasMonthDay;
            if (!held)
                return fail(QStringLiteral("unsupported ordinal BYDAY \"") + byday
                            + QStringLiteral("\" (Varnoset holds one weekday in week 1-4 or the last week of a monthly rule)"));
            rule.monthWeek = ordinal;
        }
        rule.weekdays = weekdays;
    }

    if (hasMonthDay) {
        const QString value = values.value(QStringLiteral("BYMONTHDAY"));
        const std::optional<qint64> day = ruleNumber(value);
        if (!day || *day < 1 || *day > 31)
            return fail(QStringLiteral("BYMONTHDAY out of range \"") + value
                        + QStringLiteral("\" (the server accepts 1..31, so \"last day of the month\" has no equivalent)"));
        rule.monthDay = int(*day);
    }

    if (values.contains(QStringLiteral("UNTIL"))) {
        // The Z is optional and changes nothing: the value is read as UTC either way. A date
        // without a time fails.
        static const QRegularExpression pattern(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})T(\\d{2})(\\d{2})(\\d{2})Z?$"));
        const QString value = values.value(QStringLiteral("UNTIL"));
        const QRegularExpressionMatch match = pattern.match(value);
        if (!match.hasMatch())
            return fail(QStringLiteral("invalid UNTIL \"") + value + u'"');
        const auto n = [&](int i) { return match.captured(i).toInt(); };
        // Fields out of range roll over into the next unit.
        const QDate day = QDate(n(1), 1, 1).addMonths(n(2) - 1).addDays(n(3) - 1);
        rule.until = QDateTime(day, QTime(0, 0), QTimeZone::utc()).addSecs(qint64(n(4)) * 3600 + n(5) * 60 + n(6));
    }

    if (values.contains(QStringLiteral("COUNT"))) {
        const QString value = values.value(QStringLiteral("COUNT"));
        const std::optional<qint64> count = ruleNumber(value);
        // Checked as a 64-bit number before the cast: 3000000000 passes ruleNumber but is over the
        // int limit of 2147483647.
        if (!count || *count < 1 || *count > std::numeric_limits<int>::max())
            return fail(QStringLiteral("COUNT out of range \"") + value + QStringLiteral("\" (the server requires a positive end_count)"));
        rule.count = int(*count);
    }
    return {rule, QString()};
}

ImportPlan buildImportPlan(const QList<TickTickRow> &rows, const QTimeZone &machineZone)
{
    return PlanBuilder(rows, machineZone).build();
}

} // namespace data_import
