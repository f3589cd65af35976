// 50,000 rows of the other app's CSV export read and planned as the import's preview does: the
// text read into rows, their external ids, and the plan with its dates, reminders, repeat rules
// and subtasks. Prints the first run and the median and worst of the next in processor time
// (target < 500 ms).

#include "app/features/data_import/state/import_plan.h"
#include "app/features/data_import/state/ticktick_csv.h"
#include "bench/timings.h"
#include "toolkit/memory/allocator.h"

#include <QStringList>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 50000;

// An export as the app writes it: its preamble, folders of lists, kanban columns, checklists,
// notes, subtasks, dates with zones, reminders and repeat rules; quoted cells with line breaks.
QString exportText()
{
    QString text = QStringLiteral("\"Date: 2024-03-01+0000\"\n\"Version: 7.1\"\n\"Status: \n0 Normal\n1 Completed\n2 Archived\"\n");
    text += QStringLiteral("\"Folder Name\",\"List Name\",\"Title\",\"Kind\",\"Tags\",\"Content\",\"Is Check list\",\"Start Date\","
                           "\"Due Date\",\"Reminder\",\"Repeat\",\"Priority\",\"Status\",\"Created Time\",\"Completed Time\","
                           "\"Order\",\"Timezone\",\"Is All Day\",\"Is Floating\",\"Column Name\",\"Column Order\",\"View Mode\","
                           "\"taskId\",\"parentId\"\n");
    const QStringList kinds = {QStringLiteral("TEXT"), QStringLiteral("TEXT"), QStringLiteral("CHECKLIST"), QStringLiteral("NOTE")};
    const QStringList repeats = {QString(), QStringLiteral("FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,WE,FR"),
                                 QStringLiteral("FREQ=MONTHLY;BYDAY=-1FR"), QString()};
    for (int i = 0; i < kRows; ++i) {
        const QString kind = kinds[i % kinds.size()];
        const bool allDay = i % 5 == 0;
        const int day = 1 + i % 28;
        const QString due = QStringLiteral("2024-03-%1T%2:30:00+0000").arg(day, 2, 10, QChar(u'0')).arg(8 + i % 10, 2, 10, QChar(u'0'));
        const QString start = QStringLiteral("2024-03-%1T%2:00:00+0000").arg(day, 2, 10, QChar(u'0')).arg(8 + i % 10, 2, 10, QChar(u'0'));
        const QString content = kind == u"CHECKLIST" ? QStringLiteral("Buy\n▪milk\n▪eggs\n▪bread")
                                                     : QStringLiteral("Line one of %1\nline two").arg(i);
        const bool child = i % 7 == 3;
        QStringList cells = {QStringLiteral("Folder %1").arg(i % 12),
                             QStringLiteral("List %1").arg(i % 60),
                             QStringLiteral("Task number %1 \U0001F4CB").arg(i),
                             kind,
                             i % 3 == 0 ? QStringLiteral("work, q%1").arg(i % 4) : QString(),
                             content,
                             kind == u"CHECKLIST" ? QStringLiteral("Y") : QStringLiteral("N"),
                             allDay ? QString() : start,
                             due,
                             i % 2 ? QStringLiteral("PT0S PT30M") : QStringLiteral("P1D"),
                             child ? QString() : repeats[i % repeats.size()],
                             QString::number(QList<int>{0, 1, 3, 5}[i % 4]),
                             QString::number(i % 9 == 0 ? 2 : 0),
                             QStringLiteral("2024-02-%1T10:00:00+0000").arg(1 + i % 28, 2, 10, QChar(u'0')),
                             i % 9 == 0 ? QStringLiteral("2024-03-02T10:00:00+0000") : QString(),
                             QString::number(i),
                             QStringLiteral("Europe/Berlin"),
                             allDay ? QStringLiteral("true") : QStringLiteral("false"),
                             QStringLiteral("false"),
                             i % 60 < 10 ? QStringLiteral("Column %1").arg(i % 4) : QString(),
                             QString::number(i % 4),
                             i % 60 < 10 ? QStringLiteral("kanban") : QStringLiteral("list"),
                             QStringLiteral("id%1").arg(i),
                             child ? QStringLiteral("id%1").arg(i - 3) : QString()};
        for (QString &cell : cells)
            cell = u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"';
        text += cells.join(u',');
        text += u'\n';
    }
    return text;
}

} // namespace

int main()
{
    // As the program's main sets it up.
    toolkit::memory::keepLargeBuffers();
    const QString text = exportText();
    const QTimeZone machine(QByteArrayLiteral("Europe/Berlin"));
    std::vector<double> runs;
    int items = 0;
    qsizetype warnings = 0;
    for (int run = 0; run < 6; ++run) {
        // Processor time of this thread: the machine is shared.
        bench_timings::CpuTimer timer;
        timer.start();
        const QList<data_import::TickTickRow> rows = data_import::readTickTickCsv(text);
        const data_import::ImportPlan plan = data_import::buildImportPlan(rows, machine);
        runs.push_back(timer.ms());
        items = plan.itemCount;
        warnings = plan.warnings.size();
    }
    std::printf("%d rows (%.1f MB) read and planned into %d items, %lld warnings\n", kRows,
                double(text.size() * 2) / (1024 * 1024), items, static_cast<long long>(warnings));
    std::printf("read and planned, first run: %.2f ms (target < 500 ms): %s\n", runs.front(),
                runs.front() < 500 ? "met" : "NOT met");
    bench_timings::printMedianAndWorst("read and planned", std::vector<double>(runs.begin() + 1, runs.end()), 500);
    return 0;
}
