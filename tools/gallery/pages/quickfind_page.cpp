// Quick-find rows: commands and search hits in the one painted list, with the highlighted row,
// the typed query in bold, task meta lines (overdue, completed, priority only), an archived
// badge and the kind labels.

#include "tools/gallery/pages/pages.h"

#include "app/components/quick_find/ui/quick_find_list.h"
#include "app/components/quick_find/ui/quick_find_row_delegate.h"
#include "toolkit/time/clock.h"

#include <QVBoxLayout>

#include <memory>

namespace gallery {
namespace {

using quick_find::CommandRow;
using quick_find::QuickFindRow;
using quick_find::SearchResultRow;
using toolkit::time::Timestamp;

// The name serves as the id too, so two samples with one name would share an id. It is read as
// UTF-8 because the bookmark's name holds an en dash, three bytes that must become one character.
// Fields not set here keep their defaults, and the caller fills in what its case needs.
models::SearchResult hit(const char *kind, const char *name)
{
    models::SearchResult result;
    result.id = QString::fromLatin1(name);
    result.entityType = QString::fromLatin1(kind);
    result.name = QString::fromUtf8(name);
    return result;
}

// Each hit stands for one case of the row. All eight names contain "plan" when case is ignored, at
// the start, in the middle or at the end, so the query set by the page has something to match in
// each of them.
QList<models::SearchResult> sampleHits()
{
    // Read once, so that the due and completion times are measured from the same instant.
    const Timestamp now = toolkit::time::clock().now();
    QList<models::SearchResult> hits;
    auto overdue = hit("task", "Plan the quarterly review");
    // 86400 seconds is one day, so the task was due yesterday; with no completedAt it is the
    // overdue case.
    overdue.dueDate = now.addSeconds(-86400);
    overdue.priority = QStringLiteral("high");
    hits.append(overdue);
    auto done = hit("task", "Plan the team offsite");
    done.dueDate = now.addSeconds(-2 * 86400);
    // Due two days ago but completed, so the past due date stands next to a completion time. This
    // is the counterpart to the overdue task above.
    done.completedAt = now;
    done.priority = QStringLiteral("low");
    hits.append(done);
    auto medium = hit("task", "Renew the planning licence");
    // No due date and no completion, which leaves the priority alone for the meta line.
    medium.priority = QStringLiteral("medium");
    hits.append(medium);
    auto note = hit("note", "Planning notes");
    note.subtitle = QStringLiteral("Edited yesterday in Work");
    hits.append(note);
    // Just a kind and a name, as with the tag and the webpage below: rows without a subtitle.
    hits.append(hit("organization", "Planet Fitness"));
    auto archived = hit("project", "Garden plan");
    archived.archived = true;
    archived.subtitle = QStringLiteral("Home");
    hits.append(archived);
    hits.append(hit("tag", "planning"));
    hits.append(hit("webpage", "Plan B – a bookmark"));
    return hits;
}

} // namespace

Page quickfindPage()
{
    return {QStringLiteral("quickfind"), QStringLiteral("Quick-find rows"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                auto *list = new quick_find::QuickFindList;
                auto log = context.log;
                // Shared by the hover callbacks of all rows, which go on running after this
                // builder has returned; hence a shared pointer and not a local string.
                auto lastHovered = std::make_shared<QString>();
                // Makes one hover callback per row, with the row's name bound in.
                const auto hovered = [log, lastHovered](const QString &name) {
                    // Compares by name. Moving from "Create task" to "Go to Today" logs a line,
                    // while leaving the list and coming back to the same row logs none, as no
                    // other row was entered between. Rows with equal names would count as one.
                    return [log, lastHovered, name](QPoint at) {
                        // Every move is reported; the log shows the row changes.
                        if (*lastHovered == name)
                            return;
                        *lastHovered = name;
                        log(QStringLiteral("hover %1 at %2,%3").arg(name).arg(at.x()).arg(at.y()));
                    };
                };
                QList<QuickFindRow> rows;
                rows.append(CommandRow{0xE047, std::nullopt, QStringLiteral("Create task"), std::nullopt,
                                       [log] { log(QStringLiteral("run Create task")); }, hovered(QStringLiteral("Create task"))});
                rows.append(CommandRow{0xF107, std::nullopt, QStringLiteral("Go to Today"), std::nullopt,
                                       [log] { log(QStringLiteral("run Go to Today")); }, hovered(QStringLiteral("Go to Today"))});
                for (const models::SearchResult &result : sampleHits()) {
                    // Copied out, because the callbacks run long after the temporary list of hits
                    // is gone.
                    const QString name = result.name;
                    rows.append(SearchResultRow{result, std::nullopt, std::nullopt,
                                                [log, name] { log(QStringLiteral("open ") + name); }, hovered(name)});
                }
                // Counted before the rows are moved into the list, since the moved-from list can
                // no longer be relied on. Two commands and eight hits make ten.
                const int count = int(rows.size());
                list->setRows(std::move(rows));
                list->setQuery(QStringLiteral("plan"));
                // Counted from zero: the commands are 0 and 1, so 2 is the first search hit, "Plan
                // the quarterly review".
                list->setHighlighted(2);
                // The height follows from the count, so all rows fit without scrolling and a new
                // sample needs no change here.
                list->setFixedSize(560, count * quick_find::QuickFindRowDelegate::kRowHeight + 2);
                layout->addWidget(section(QStringLiteral("Commands and results for \"plan\""), list));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
