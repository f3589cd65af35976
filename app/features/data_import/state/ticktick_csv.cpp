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
// field, and an unclosed quote runs to the end of the text.
QList<Record> tokenize(QStringView text)
{
    QList<Record> records;
    Record record;
    QString field;
    bool quoted = false;   // inside a quoted stretch
    bool started = false;  // the record holds a field or a character of one
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < size && text[i + 1] == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        if (c == u',') {
            record.append(std::exchange(field, QString()));
            started = true;
        } else if (c == u'\n') {
            record.append(std::exchange(field, QString()));
            records.append(std::exchange(record, Record()));
            started = false;
        } else if (c == u'"' && field.isEmpty() && (i == 0 || text[i - 1] == u',' || text[i - 1] == u'\n')) {
            quoted = true;
            started = true;
        } else {
            field.append(c);
            started = true;
        }
    }
    // The last record, when the text does not end with its line end.
    if (started || !field.isEmpty()) {
        record.append(field);
        records.append(record);
    }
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
    if (start == cell.size())
        return 0;
    for (qsizetype i = start; i < cell.size(); ++i)
        if (cell[i] < u'0' || cell[i] > u'9')
            return 0;
    const int value = cell.toInt(&ok);
    return ok ? value : 0;
}

bool isTrue(const QString &cell)
{
    return cell.toLower() == u"true";
}

QString encodeParts(const QStringList &parts)
{
    QString text;
    for (const QString &part : parts) {
        text += QString::number(part.size());
        text += u':';
        text += part;
    }
    return text;
}

QString rowFingerprint(const TickTickRow &row)
{
    return encodeParts({row.dueDate, row.startDate, row.folderName, row.listName, row.columnName, row.content, row.repeat,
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
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QList<TickTickRow> readTickTickCsv(const QString &input)
{
    QString text = input;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<Record> records = tokenize(text);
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
    for (const char *required : {"Title", "Kind", "Status", "Created Time"})
        if (!columns.contains(QString::fromLatin1(required)))
            throw TickTickParseException(QStringLiteral("TickTick CSV header is missing required column \"")
                                         + QString::fromLatin1(required) + u'"');

    QList<TickTickRow> rows;
    for (qsizetype r = header + 1; r < records.size(); ++r) {
        const Record &record = records[r];
        if (!anyNonEmpty(record))
            continue;
        const auto cell = [&](const char *name) {
            const auto found = columns.constFind(QString::fromLatin1(name));
            return found == columns.cend() || *found >= record.size() ? QString() : record[*found];
        };
        TickTickRow row;
        row.folderName = cell("Folder Name");
        row.listName = cell("List Name");
        row.title = cell("Title");
        row.kindText = cell("Kind");
        row.kind = row.kindText == u"NOTE"        ? TickTickKind::note
                   : row.kindText == u"CHECKLIST" ? TickTickKind::checklist
                                                  : TickTickKind::text;
        const QString tags = cell("Tags");
        if (!tags.isEmpty())
            row.tags = tags.split(QStringLiteral(", "));
        row.content = cell("Content");
        row.startDate = cell("Start Date");
        row.dueDate = cell("Due Date");
        row.reminder = cell("Reminder");
        row.repeat = cell("Repeat");
        row.priority = wholeNumber(cell("Priority"));
        row.status = wholeNumber(cell("Status"));
        row.createdTime = cell("Created Time");
        row.completedTime = cell("Completed Time");
        row.timezone = cell("Timezone");
        row.isAllDay = isTrue(cell("Is All Day"));
        row.columnName = cell("Column Name");
        row.taskId = cell("taskId");
        row.parentId = cell("parentId");
        row.isFloating = isTrue(cell("Is Floating"));
        row.viewMode = cell("View Mode");
        rows.append(std::move(row));
    }
    return rows;
}

QString importDigest(const QStringList &parts)
{
    const QByteArray hash = QCryptographicHash::hash(encodeParts(parts).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toHex().left(16));
}

QStringList assignRowExternalIds(const QList<TickTickRow> &rows, const WarningSink &warn)
{
    QStringList ids;
    ids.reserve(rows.size());
    // Groups by base id, in the order their ids were first met.
    QHash<QString, QList<qsizetype>> groups;
    QStringList order;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TickTickRow &row = rows[i];
        const QString base = importDigest(
            {row.createdTime, row.title, row.completedTime, row.completedTime.isEmpty() ? QString() : row.dueDate});
        ids.append(base);
        auto &group = groups[base];
        if (group.isEmpty())
            order.append(base);
        group.append(i);
    }
    for (const QString &base : std::as_const(order)) {
        QList<qsizetype> group = groups.value(base);
        if (group.size() < 2)
            continue;
        QHash<qsizetype, QString> fingerprints;
        for (const qsizetype i : std::as_const(group))
            fingerprints.insert(i, rowFingerprint(rows[i]));
        // Equal fingerprints keep their file order.
        std::stable_sort(group.begin(), group.end(),
                         [&](qsizetype a, qsizetype b) { return fingerprints[a] < fingerprints[b]; });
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
            if (!text.isEmpty())
                split.items.append({text, importDigest({QStringLiteral("subtask"), externalId, QString::number(position), text})});
            ++position;
        } else if (!inItems) {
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
    if (row.kindText == u"TEXT" || row.kindText == u"NOTE" || row.kindText == u"CHECKLIST" || !warn)
        return;
    warn({QStringLiteral("kind_unrecognized"),
          QStringLiteral("Unrecognized Kind \"") + row.kindText + QStringLiteral("\" for \"") + row.title
              + QStringLiteral("\"; imported as a text task"),
          row.title});
}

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
