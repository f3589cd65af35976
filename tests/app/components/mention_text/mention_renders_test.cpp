// The mention popup and mention pills drawn light and dark to build/screens/mentions/ for people
// to look at: the popup loading, with hits and an alias hit, and empty; task titles holding pills
// with a highlighted query; a pill's hover card.
#include "app/components/mention_text/ui/mention_rich_text.h"
#include "app/components/pickers/ui/mention_popup.h"
#include "app/components/theme/ui/app_colors.h"

#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Builds one search result; subtitle and alias stay empty unless given, so the list can show rows
// with and without them.
models::SearchResult hit(QString id, QString kind, QString name, std::optional<QString> subtitle = std::nullopt,
                         std::optional<QString> alias = std::nullopt)
{
    models::SearchResult out;
    out.id = std::move(id);
    out.entityType = std::move(kind);
    out.name = std::move(name);
    out.subtitle = std::move(subtitle);
    out.matchedAlias = std::move(alias);
    return out;
}

// Common setup for the pictures. Reduced motion is on for each test's whole life, so that no
// picture catches an animation halfway.
class MentionRenders : public ::testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    toolkit::motion::ReducedMotionScope m_still{true};
};

// Builds a new popup for each picture. The only check is that it can be built and drawn; the
// result is judged by eye.
TEST_F(MentionRenders, ThePopupInEachState)
{
    const QList<models::SearchResult> hits{
        hit(QStringLiteral("t1"), QStringLiteral("task"), QStringLiteral("Budget review"), QStringLiteral("Finance")),
        hit(QStringLiteral("p1"), QStringLiteral("person"), QStringLiteral("Robert Smith"), QStringLiteral("Design"),
            QStringLiteral("Bobby")),
        hit(QStringLiteral("n1"), QStringLiteral("note"), QStringLiteral("Board meeting notes")),
        hit(QStringLiteral("o1"), QStringLiteral("organization"), QStringLiteral("Bright Labs"),
            QStringLiteral("Client")),
    };
    struct Shot {
        const char *name;
        bool loading;
        QList<models::SearchResult> results;
        int selected;
    };
    // The loading picture is given hits too, so it shows what the popup does with results while it
    // loads. The second one selects row 1, the result with the alias.
    const Shot shots[] = {
        {"popup_loading", true, hits, 0},
        {"popup_hits", false, hits, 1},
        {"popup_empty", false, {}, 0},
    };
    for (const Shot &shot : shots) {
        SCOPED_TRACE(shot.name);
        // A new clock for each picture, created before the popup and destroyed after the rendering
        // is done.
        toolkit::time::FakeTime time;
        screen_shots::renderInBothThemes(
            QStringLiteral("mentions/") + QLatin1String(shot.name), QSize(400, 360),
            [&](QWidget *window) {
                // A child of the window but not in its layout, so it has to be placed, sized to
                // its hint and shown by hand.
                auto *popup = new pickers::MentionPopup({shot.results, shot.loading, shot.selected, {}, 280}, window);
                popup->move(28, 20);
                popup->resize(popup->sizeHint());
                popup->show();
            },
            [&] {
                // Past the skeleton's first quiet moment.
                time.advance(std::chrono::milliseconds(200));
                // Several rounds, because handling one event, such as a layout request, can post
                // further ones.
                for (int i = 0; i < 4; ++i)
                    testing_support::processEvents();
            });
    }
}

// The query "ann" occurs inside pills in the first and last title, in plain text in the third and
// nowhere in the second, so the picture shows the highlight in each setting.
TEST_F(MentionRenders, TaskTitlesWithPillsAndAHighlightedQuery)
{
    const QStringList titles{
        QStringLiteral("Send the [@Budget review](task:t1) to [@Ann Lee](person:p1)"),
        QStringLiteral("Plan the offsite with [@Bright Labs](organization:o1) and [[[Board notes]]](note:n1)"),
        QStringLiteral("Buy a present for Ann"),
        QStringLiteral("Call [@Annette](person:p2) about [#home](tag:g1) and the long list of things that never fit"),
    };
    screen_shots::renderInBothThemes(
        QStringLiteral("mentions/task_titles"), QSize(520, 260),
        [&](QWidget *window) {
            // The cast is unchecked: it relies on the window it is handed having a vertical box
            // layout.
            auto *column = static_cast<QVBoxLayout *>(window->layout());
            column->setContentsMargins(20, 20, 20, 20);
            column->setSpacing(14);
            for (const QString &title : titles) {
                auto *row = new mention_text::MentionRichText(title, {14, 400, 0, 1.3, {}}, window);
                row->setQuery(QStringLiteral("ann"));
                // One line per row; the last title is long on purpose, to show how a row is cut.
                row->setMaxLines(1);
                column->addWidget(row);
            }
            // Takes up the spare height, so the rows keep their own height at the top.
            column->addStretch(1);
        },
        [] {
            for (int i = 0; i < 4; ++i)
                testing_support::processEvents();
        });
}

// Brings up the card by a made-up mouse move on the pill and by advancing the fake clock, with no
// real pointer and no real waiting.
TEST_F(MentionRenders, APillsHoverCard)
{
    toolkit::time::FakeTime time;
    // Set by the first callback and read by the second, so it lives outside both and is captured
    // by reference. It points to the widget built last.
    mention_text::MentionRichText *text = nullptr;
    screen_shots::renderInBothThemes(
        QStringLiteral("mentions/hover_card"), QSize(420, 200),
        [&](QWidget *window) {
            auto *column = static_cast<QVBoxLayout *>(window->layout());
            // The large top margin puts the text in the lower part of the 200 px window and leaves
            // free room above it.
            column->setContentsMargins(40, 120, 40, 20);
            text = new mention_text::MentionRichText(QStringLiteral("Ask [@Ann Lee](person:p1) about the plan"),
                                                     {14, 400, 0, 1.3, {}}, window);
            text->setOnMentionTap([](const mention_text::MentionSpan &) {});
            column->addWidget(text);
            column->addStretch(1);
        },
        [&] {
            // Runs before the pills are read, so that pending layout work is done and the pill's
            // box has its final position.
            testing_support::processEvents();
            const QPointF at = text->richLayout().pills().at(0).box.center();
            // Carries both the widget's own and the global position, as a real move would. It is
            // sent straight to the text widget and handled before sendEvent returns.
            QMouseEvent move(QEvent::MouseMove, at, text->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
            QApplication::sendEvent(text, &move);
            // Lets a hover delay measured on this clock run out; the rounds below then handle what
            // it has posted.
            time.advance(std::chrono::milliseconds(300));
            for (int i = 0; i < 4; ++i)
                testing_support::processEvents();
        });
}

} // namespace
