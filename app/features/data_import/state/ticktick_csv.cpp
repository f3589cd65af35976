/*
 * Turns the text of a CSV export into typed rows and derives from them what an import needs.
 * readTickTickCsv cuts the text into records, finds the header and reads the later records by
 * column name, so the order of columns in the file does not matter. assignRowExternalIds then
 * gives every row an id; a checklist row's id goes into splitChecklist, which hashes it into the
 * ids of its items, so row ids have to be settled first. Calls share no state. An unusable header
 * throws, while lesser findings go to the warning sink.
 */
#include "app/features/data_import/state/ticktick_csv.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <utility>

namespace data_import {

namespace {

using Record = QStringList;

// RFC 4180 over text whose line ends are LF already, forgiving: a quote inside an unquoted field
// is a character of it, what follows a closing quote up to the next separator belongs to the
// field, and an unclosed quote runs to the end of the text. A field is cut from the text whole
// unless it holds a doubled quote or text after its closing quote.
QList<Record> tokenize(const QString &text)
{
    QList<Record> records;
    Record record;
    const qsizetype size = text.size();
    const QChar *chars = text.constData();
    qsizetype i = 0;
    // True from a record's first character until its line end, so text without a final LF still
    // yields its last record and text with one yields no extra record.
    bool recordOpen = false;
    while (i < size) {
        recordOpen = true;
        QString field;
        if (chars[i] == u'"') {
            // Quoted: up to the closing quote, doubled quotes as one.
            qsizetype from = ++i;
            bool closed = false;
            while (i < size) {
                if (chars[i] != u'"') {
                    ++i;
                    continue;
                }
                // Copies the run since the last quote in one go: for "a""b" the loop appends a,
                // then one quote, then b.
                field.append(QStringView(chars + from, i - from));
                if (i + 1 < size && chars[i + 1] == u'"') {
                    field.append(u'"');
                    i += 2;
                    from = i;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            if (!closed)
                field.append(QStringView(chars + from, i - from));
        }
        // Unquoted, or what follows a closing quote: up to the separator or the line end.
        const qsizetype from = i;
        // A line end inside quotes was consumed by the loop above, which is how one cell can span
        // several lines.
        while (i < size && chars[i] != u',' && chars[i] != u'\n')
            ++i;
        if (i > from) {
            if (field.isEmpty())
                field = text.mid(from, i - from);
            else
                field.append(QStringView(chars + from, i - from));
        }
        record.append(std::move(field));
        if (i < size && chars[i] == u',') {
            ++i;
            // A separator at the very end still ends an empty last field.
            if (i == size)
                record.append(QString());
            continue;
        }
        if (i < size)
            ++i; // the line end
        // A blank line arrives here as one empty field, not as no fields; after the header
        // anyNonEmpty filters it out.
        records.append(std::exchange(record, Record()));
        recordOpen = false;
    }
    if (recordOpen)
        records.append(std::move(record));
    return records;
}

bool anyNonEmpty(const Record &record)
{
    return std::any_of(record.cbegin(), record.cend(), [](const QString &field) { return !field.isEmpty(); });
}

// A whole number with an optional sign; 0 for anything else.
int wholeNumber(const QString &cell)
{
    bool ok = false;
    qsizetype start = 0;
    if (!cell.isEmpty() && (cell[0] == u'-' || cell[0] == u'+'))
        start = 1;
    // Covers the empty cell as well as a lone sign.
    if (start == cell.size())
        return 0;
    // toInt would accept white space around the number, so " 5" is turned down here. Digits beyond
    // the range of int fail in toInt below and give 0 too.
    for (qsizetype i = start; i < cell.size(); ++i)
        if (cell[i] < u'0' || cell[i] > u'9')
            return 0;
    const int value = cell.toInt(&ok);
    return ok ? value : 0;
}

bool isTrue(const QString &cell)
{
    return cell.compare(u"true", Qt::CaseInsensitive) == 0;
}

// The length before each segment keeps the borders apart: {"ab", "c"} gives 2:ab1:c and {"a",
// "bc"} gives 1:a2:bc, which would be equal if merely joined.
QString encodeSegments(const QStringList &segments)
{
    QString text;
    for (const QString &segment : segments) {
        text += QString::number(segment.size());
        text += u':';
        text += segment;
    }
    return text;
}

// Sorts rows that share a base id. Title, created time and completed time are left out because
// they are part of that id. The order of the segments decides the sort and so which row gets which
// suffix; moving one can hand a row another id.
QString rowFingerprint(const TickTickRow &row)
{
    return encodeSegments({row.dueDate, row.startDate, row.folderName, row.listName, row.columnName, row.content, row.repeat,
                        row.reminder, row.timezone, row.tags.join(QChar(u'\0')), QString::number(row.priority),
                        QString::number(row.status), row.kindText, row.isAllDay ? QStringLiteral("true") : QStringLiteral("false"),
                        row.isFloating ? QStringLiteral("true") : QStringLiteral("false"), row.viewMode, row.parentId,
                        row.taskId});
}

} // namespace

TickTickParseException::TickTickParseException(const QString &message)
    : std::runtime_error(("TickTickParseException: " + message).toStdString()), m_message(message)
{
}

QString normaliseLineEnds(QString text)
{
    // The pair has to go first, or CR LF would become two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QList<TickTickRow> readTickTickCsv(const QString &input)
{
    QString text = input;
    // Only the pair is replaced before cutting, so a lone CR does not end a record; it stays in
    // its cell and becomes LF there.
    if (text.contains(u'\r'))
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A byte order mark left in place would join the first cell, and a header on the first line
    // would no longer equal "Folder Name".
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<Record> records = tokenize(text);
    // Only a lone CR is left to turn into LF, and most files hold none.
    if (text.contains(u'\r'))
        for (Record &record : records)
            for (QString &cell : record)
                if (cell.contains(u'\r'))
                    cell = normaliseLineEnds(std::move(cell));

    qsizetype header = 0;
    while (header < records.size() && (records[header].isEmpty() || records[header].front() != u"Folder Name"))
        ++header;
    if (header == records.size())
        throw TickTickParseException(QString::fromLatin1(kNoHeaderMessage));

    // The later of two equal header texts wins.
    QHash<QString, qsizetype> columns;
    for (qsizetype i = 0; i < records[header].size(); ++i)
        columns.insert(records[header][i], i);
    // Besides these and "Folder Name", an absent column is accepted and reads as empty text, 0 or
    // false.
    for (const char *required : {"Title", "Kind", "Status", "Created Time"})
        if (!columns.contains(QString::fromLatin1(required)))
            throw TickTickParseException(QStringLiteral("TickTick CSV header is missing required column \"")
                                         + QString::fromLatin1(required) + u'"');

    // The values index both kHeaders and at, so enumerators and header names must stay in the same
    // order, with columnCount last.
    enum Column {
        folder, list, title, kind, tags, content, start, due, reminder, repeat, priority, status, created, completed,
        zone, allDay, column, taskId, parentId, floating, viewMode, columnCount
    };
    static constexpr const char *kHeaders[columnCount] = {
        "Folder Name", "List Name", "Title",  "Kind",          "Tags",           "Content",  "Start Date",
        "Due Date",    "Reminder",  "Repeat", "Priority",      "Status",         "Created Time", "Completed Time",
        "Timezone",    "Is All Day", "Column Name", "taskId",  "parentId",       "Is Floating", "View Mode"};
    qsizetype at[columnCount];
    for (int c = 0; c < columnCount; ++c)
        at[c] = columns.value(QString::fromLatin1(kHeaders[c]), -1);

    QList<TickTickRow> rows;
    rows.reserve(records.size() - header - 1);
    for (qsizetype r = header + 1; r < records.size(); ++r) {
        const Record &record = records[r];
        if (!anyNonEmpty(record))
            continue;
        // Covers a column missing from the header, at -1, and a record that ends before the
        // column.
        const auto cell = [&](Column c) { return at[c] < 0 || at[c] >= record.size() ? QString() : record[at[c]]; };
        TickTickRow &row = rows.emplace_back();
        row.folderName = cell(folder);
        row.listName = cell(list);
        row.title = cell(title);
        row.kindText = cell(kind);
        // An unknown word becomes text silently here; checkKind reports it from kindText.
        row.kind = row.kindText == u"NOTE"        ? TickTickKind::note
                   : row.kindText == u"CHECKLIST" ? TickTickKind::checklist
                                                  : TickTickKind::text;
        const QString tagCell = cell(tags);
        // Splitting an empty text would give one empty tag. The separator includes a space: "a, b"
        // gives two tags, "a,b" one.
        if (!tagCell.isEmpty())
            row.tags = tagCell.split(QStringLiteral(", "));
        row.content = cell(content);
        row.startDate = cell(start);
        row.dueDate = cell(due);
        row.reminder = cell(reminder);
        row.repeat = cell(repeat);
        row.priority = wholeNumber(cell(priority));
        row.status = wholeNumber(cell(status));
        row.createdTime = cell(created);
        row.completedTime = cell(completed);
        row.timezone = cell(zone);
        row.isAllDay = isTrue(cell(allDay));
        row.columnName = cell(column);
        row.taskId = cell(taskId);
        row.parentId = cell(parentId);
        row.isFloating = isTrue(cell(floating));
        row.viewMode = cell(viewMode);
    }
    return rows;
}

QString importDigest(const QStringList &segments)
{
    // The same bytes as encodeSegments(segments).toUtf8(), fed bit by bit.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray token;
    for (const QString &segment : segments) {
        // Counts UTF-16 units although the bytes hashed are UTF-8: "é" gives 1: and then two
        // bytes. Counting bytes instead would change the ids of such text.
        token.setNum(segment.size());
        token.append(':');
        hash.addData(token);
        hash.addData(segment.toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QStringList assignRowExternalIds(const QList<TickTickRow> &rows, const WarningSink &warn)
{
    QStringList ids;
    ids.reserve(rows.size());
    // How often each base id is met; only the repeated ones form groups.
    QHash<QString, int> seen;
    seen.reserve(rows.size());
    for (const TickTickRow &row : rows) {
        // The due date counts only for a completed row, so two open rows that differ in nothing
        // else share a base id, while two completed ones do not.
        const QString base = importDigest(
            {row.createdTime, row.title, row.completedTime, row.completedTime.isEmpty() ? QString() : row.dueDate});
        ++seen[base];
        ids.append(base);
    }
    // Groups by base id, in the order their ids were first met.
    QHash<QString, QList<qsizetype>> groups;
    QStringList order;
    // ids holds bare base ids throughout this loop; suffixes are written only once the groups are
    // complete.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (seen.value(ids[i]) < 2)
            continue;
        auto &group = groups[ids[i]];
        if (group.isEmpty())
            order.append(ids[i]);
        group.append(i);
    }
    // Walks order and not the hash, whose sequence is undefined, so the warnings come in a
    // repeatable order.
    for (const QString &base : std::as_const(order)) {
        QList<qsizetype> group = groups.value(base);
        QHash<qsizetype, QString> fingerprints;
        for (const qsizetype i : std::as_const(group))
            fingerprints.insert(i, rowFingerprint(rows[i]));
        // Equal fingerprints keep their file order.
        std::stable_sort(group.begin(), group.end(),
                         [&](qsizetype a, qsizetype b) { return fingerprints[a] < fingerprints[b]; });
        // Starts at 1 because the first row in sorted order keeps the bare id: three alike rows
        // get base, base-2 and base-3.
        for (qsizetype k = 1; k < group.size(); ++k) {
            const qsizetype i = group[k];
            const QString id = base + u'-' + QString::number(k + 1);
            ids[i] = id;
            if (warn)
                warn({QStringLiteral("external_id_collision"),
                      QStringLiteral("Row \"") + rows[i].title
                          + QStringLiteral("\" is identical to another row in this export on every field the importer "
                                           "uses to tell rows apart (Created Time, Title, Completed Time, Due Date); "
                                           "assigned id ")
                          + id + QStringLiteral(" so it still imports as its own item"),
                      rows[i].title});
        }
    }
    return ids;
}

ChecklistSplit splitChecklist(const TickTickRow &row, const QString &externalId, const WarningSink &warn)
{
    QStringList lines = normaliseLineEnds(row.content).split(u'\n');
    // Content that ends in a line end splits into one empty line too many, and empty content into
    // a single empty line.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    ChecklistSplit split;
    QStringList description;
    bool inItems = false;
    int position = 0;
    for (const QString &line : std::as_const(lines)) {
        qsizetype start = 0;
        while (start < line.size() && isImportWhiteSpace(line[start]))
            ++start;
        if (start < line.size() && line[start] == QChar(0x25AA)) {
            inItems = true;
            const QString text = trimImportWhiteSpace(QStringView(line).mid(start + 1));
            // A mark without text gives no item but still takes a position: of three marked lines
            // with the second empty, the items hash 0 and 2. The position also gives equal texts
            // within one checklist different ids.
            if (!text.isEmpty())
                split.items.append({text, importDigest({QStringLiteral("subtask"), externalId, QString::number(position), text})});
            ++position;
        } else if (!inItems) {
            // Reached only before the first mark; a later line without one is neither description
            // nor item.
            description.append(line);
        }
    }
    const QString joined = trimImportWhiteSpace(description.join(u'\n'));
    if (!joined.isEmpty())
        split.description = joined;
    if (!split.items.isEmpty() && warn)
        warn({QStringLiteral("checklist_item_state_unknown"),
              QStringLiteral("Checklist item completion state is not present in the TickTick CSV export for \"") + row.title
                  + QStringLiteral("\"; every item imported as incomplete"),
              row.title});
    return split;
}

void checkKind(const TickTickRow &row, const WarningSink &warn)
{
    // Calling an empty std::function throws, so a missing sink ends the check here. The words are
    // matched exactly, so "Text" is reported.
    if (row.kindText == u"TEXT" || row.kindText == u"NOTE" || row.kindText == u"CHECKLIST" || !warn)
        return;
    warn({QStringLiteral("kind_unrecognized"),
          QStringLiteral("Unrecognized Kind \"") + row.kindText + QStringLiteral("\" for \"") + row.title
              + QStringLiteral("\"; imported as a text task"),
          row.title});
}

// Item text is trimmed by this set before it is hashed, so a change to the set can change item
// ids.
bool isImportWhiteSpace(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0009 && u <= 0x000D) || u == 0x0020 || u == 0x0085 || u == 0x00A0 || u == 0x1680
           || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000
           || u == 0xFEFF;
}

QString trimImportWhiteSpace(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isImportWhiteSpace(text[start]))
        ++start;
    while (end > start && isImportWhiteSpace(text[end - 1]))
        --end;
    return text.mid(start, end - start).toString();
}

} // namespace data_import
