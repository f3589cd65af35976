// An item's connections as its card shows them: 200 links and 20 backlinks read into the view
// state and set as rows of the one painted list, laid out and painted in a 320 px body (target
// < 8 ms), then a scroll frame over them, painted (target < 4 ms). The first run counts too.

#include "bench/timings.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/graph/state/connection_rules.h"
#include "app/features/graph/ui/connection_row_list.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {

namespace ts = toolkit::state;
// Used both for the scroll area's size and for the image it is rendered into, so one frame covers
// the image exactly.
constexpr QSize kBody(420, 320);

// Varies the links by index, so rows differ but are the same on each run: every third is a note
// (67 of 200) and every fourth is a system link (50 of 200). Link 0 is both, link 3 a manual note,
// link 4 a system task.
links::EntityLinksPage linksPage()
{
    links::EntityLinksPage page;
    for (int i = 0; i < 200; ++i) {
        models::LinkedEntity link;
        link.id = QStringLiteral("link-%1").arg(i);
        link.entityType = i % 3 == 0 ? QStringLiteral("note") : QStringLiteral("task");
        link.entityId = QStringLiteral("item-%1").arg(i);
        link.title = QStringLiteral("Confirm the timber order with the supplier, round %1").arg(i);
        link.sourceKind = i % 4 == 0 ? QStringLiteral("system") : QStringLiteral("manual");
        // Tied to the same test as the source kind, so a manual link has no relation type; rowOf
        // then looks it up with an empty string.
        link.relationType = i % 4 == 0 ? std::optional<QString>(QStringLiteral("references")) : std::nullopt;
        link.relationshipState = QStringLiteral("established");
        page.links.push_back(link);
    }
    return page;
}

QList<models::Backlink> backlinks()
{
    QList<models::Backlink> list;
    for (int i = 0; i < 20; ++i) {
        models::Backlink back;
        back.linkId = QStringLiteral("back-%1").arg(i);
        back.sourceType = QStringLiteral("note");
        back.sourceId = QStringLiteral("note-%1").arg(i);
        back.title = QStringLiteral("Weekly review %1").arg(i);
        back.relationType = QStringLiteral("references");
        back.relationshipState = QStringLiteral("established");
        list.push_back(back);
    }
    return list;
}

// Both sections build their rows here. Only the end control differs, and the caller chooses it
// from the view state's rules.
graph::ConnectionEntry rowOf(const QString &title, const QString &kind, const QString &linkType,
                             const std::optional<QString> &relationType, const QString &sourceKind,
                             graph::ConnectionEntry::End end)
{
    graph::ConnectionEntry e;
    e.text = title;
    e.itemKind = kind;
    const entities::RelationshipKindInfo info = entities::relationshipInfoFor(linkType, relationType.value_or(QString()));
    e.badge = info.label;
    e.badgeColor = info.color;
    e.meta = graph::connectionMetaLine(std::nullopt, std::nullopt, graph::sourceKindNamed(sourceKind), 1, std::nullopt);
    e.end = end;
    return e;
}

// Flattens the two sections into one list, each header directly before its rows. If the state
// keeps every fixture item, that gives 1 + 20 + 1 + 200 = 222 entries.
QList<graph::ConnectionEntry> entriesOf(const graph::ConnectionsViewState &state)
{
    using End = graph::ConnectionEntry::End;
    QList<graph::ConnectionEntry> entries;
    // Appends straight to entries through the captured reference, so the place of the call decides
    // where the header stands. The count comes from the state's list, not from the fixture sizes.
    const auto header = [&](const QString &text, int count) {
        graph::ConnectionEntry e;
        e.kind = graph::ConnectionEntry::Kind::header;
        e.text = text;
        e.count = count;
        entries << e;
    };
    header(QStringLiteral("Links to this item"), int(state.backlinks.size()));
    for (const models::Backlink &back : state.backlinks)
        entries << rowOf(back.title, back.sourceType, back.linkType, back.relationType, back.sourceKind,
                         graph::backlinkControl(back) == graph::RowControl::feedback ? End::feedback : End::chevron);
    header(QStringLiteral("Linked items"), int(state.linkedItems.size()));
    for (const models::LinkedEntity &link : state.linkedItems)
        entries << rowOf(link.title, link.entityType, link.linkType, link.relationType, link.sourceKind,
                         graph::linkedEntityControl(link) == graph::RowControl::remove ? End::actions : End::feedback);
    return entries;
}

// Each run makes a new scroll area and list, which gives 10 build samples and 10 × 20 = 200 scroll
// samples.
void printBuildAndScroll()
{
    // Made once and outside the timer, so creating the fixture strings is not measured. Deriving
    // the view state from these values is.
    const auto links = ts::AsyncValue<links::EntityLinksPage>::data(linksPage());
    const auto backs = ts::AsyncValue<QList<models::Backlink>>::data(backlinks());
    const auto suggestions = ts::AsyncValue<QList<models::LinkedEntity>>::data({});
    QImage target(kBody, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> built;
    std::vector<double> scrolled;
    for (int run = 0; run < 10; ++run) {
        auto host = std::make_unique<QScrollArea>();
        theme::applyTheme(host.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
        host->setWidgetResizable(true);
        host->resize(kBody);
        // The scroll area takes ownership in setWidget, so the list is deleted with its host at
        // the end of each run.
        auto *rows = new graph::ConnectionRowList;
        host->setWidget(rows);
        host->show();
        bench_timings::CpuTimer timer;
        timer.start();
        rows->setEntries(entriesOf(graph::connectionsViewState(links, backs, suggestions)));
        // No event loop runs between setting the entries and painting, so the size is applied here
        // directly and its cost falls inside the build sample.
        host->widget()->adjustSize();
        {
            // The inner scope ends the painter before the timer is read, so the sample covers the
            // finished painting.
            QPainter painter(&target);
            host->render(&painter);
        }
        built.push_back(timer.ms());
        for (int frame = 0; frame < 20; ++frame) {
            timer.start();
            // Moves 90 px per frame from the top: 90, 180, up to 1800. The scroll bar clamps at
            // its maximum, so a list too short for that would repaint the same place in its last
            // frames.
            host->verticalScrollBar()->setValue(host->verticalScrollBar()->value() + 90);
            QPainter painter(&target);
            host->render(&painter);
            scrolled.push_back(timer.ms());
        }
    }
    bench_timings::printMedianAndWorst("a panel of 200 links and 20 backlinks built and painted", built, 8);
    bench_timings::printMedianAndWorst("a scroll frame over it, painted", scrolled, 4);
}

} // namespace

int main(int argc, char **argv)
{
    // An outside choice of platform is kept. The variable has to be set before QApplication is
    // constructed, because the platform plugin is picked there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // This setup follows QApplication, which Qt's fonts and styles need, and precedes the runs, so
    // its cost is in no sample.
    icons::ensureFontsLoaded();
    theme::installThemeStyle();
    toolkit::motion::setReducedMotion(true);
    printBuildAndScroll();
    return 0;
}
