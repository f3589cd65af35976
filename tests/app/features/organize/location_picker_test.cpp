// The location search picker and the "/" and ">" suggestion cards over fixed areas and
// sections: which row is current, the first build's highlight and centring, the keys, what a
// closed picker does after the frame, and the cards' texts and choices.

#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/pickers/ui/mention_card.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/features/organize/state/location_options.h"
#include "app/features/organize/ui/destination_suggestion_list.h"
#include "app/features/organize/ui/location_search_picker.h"

#include "tests/support/event_loop.h"

#include <QAbstractItemModelTester>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using models::AreaWithProjects;
using models::MoveDestination;
using organize::LocationSearchPicker;
using toolkit::state::AsyncValue;

// Checks location rows and suggestion cards against fixed data: providers are overridden on a
// container, so no server or load takes part. The first tests call buildLocationOptions directly;
// the fixture then shows a LocationSearchPicker in a real window, sends keys to its search field,
// and reads back the rows, the highlight and the destinations its callback gathered. The card
// tests drive a list from outside through a shared KeyboardNavigationHook. The index arithmetic
// rests on the regular shape of manyAreas: one Inbox row, then four rows per area.
models::ProjectWithSubprojects projectNamed(const QString &id, const QString &name)
{
    models::ProjectWithSubprojects p;
    p.id = id;
    p.name = name;
    return p;
}

// Ten areas of three projects each; area i is "Area i", its projects "Project i.j".
QList<AreaWithProjects> manyAreas()
{
    QList<AreaWithProjects> areas;
    // Unfiltered, this gives 1 + 10 * 4 = 41 rows: area i is at row 1 + 4i and project i.j at row
    // 2 + 4i + j, so a2 is row 9 and p0.0 is row 2.
    for (int i = 0; i < 10; ++i) {
        AreaWithProjects area;
        area.id = QStringLiteral("a%1").arg(i);
        area.name = QStringLiteral("Area %1").arg(i);
        for (int j = 0; j < 3; ++j)
            area.projects.append(projectNamed(QStringLiteral("p%1.%2").arg(i).arg(j), QStringLiteral("Project %1.%2").arg(i).arg(j)));
        areas.append(area);
    }
    return areas;
}

// A given project decides alone: its row is current and the area id beside it is ignored, even
// when the project lies elsewhere (a5 with p1.2 still marks Project 1.2). The area id counts only
// without a project, and the Inbox only without either.
TEST(LocationOptions, TheCurrentRowIsTheItemsOwnPlace)
{
    struct Case {
        const char *name;
        std::optional<QString> area;
        std::optional<QString> project;
        QString current; // the label of the one current row
    };
    const Case cases[] = {
        {"neither: the Inbox", std::nullopt, std::nullopt, "Inbox"},
        {"an area alone", QStringLiteral("a1"), std::nullopt, "Area 1"},
        {"a project with its area given too", QStringLiteral("a1"), QStringLiteral("p1.2"), "Project 1.2"},
        {"a project with another area given", QStringLiteral("a5"), QStringLiteral("p1.2"), "Project 1.2"},
        {"a project alone", std::nullopt, QStringLiteral("p3.0"), "Project 3.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<organize::LocationOption> rows = organize::buildLocationOptions(manyAreas(), QString(), c.area, c.project);
        QStringList current;
        for (const organize::LocationOption &row : rows)
            if (row.isCurrent)
                current.append(row.option.label);
        // Comparing the whole list also catches a second current row or none at all, not just a
        // wrong one.
        EXPECT_EQ(current, QStringList{c.current});
    }
}

TEST(LocationOptions, ColoursLoseOneMarkOnlyAndFallBackToTheirParent)
{
    QList<AreaWithProjects> areas = manyAreas().mid(0, 1);
    areas[0].color = QStringLiteral("#112233");
    areas[0].projects[0].color = QStringLiteral("##AABBCC"); // unreadable: the area's
    areas[0].projects[1].color = QStringLiteral("AABBCC");
    const QList<organize::LocationOption> rows = organize::buildLocationOptions(areas, QString(), std::nullopt, std::nullopt);
    // The Inbox, the one area and its three projects; asserted because the indexing below needs
    // rows 1 to 3.
    ASSERT_EQ(rows.size(), 1 + 1 + 3);
    // QColor ignores the alpha byte of a plain QRgb value, so 0x112233 means an opaque colour
    // here.
    EXPECT_EQ(rows[1].option.color, QColor(0x112233));
    // Taking one mark off "##AABBCC" still leaves "#AABBCC", which does not count as a colour, so
    // the project shows its area's. Stripping every mark would wrongly give AABBCC.
    EXPECT_EQ(rows[2].option.color, QColor(0x112233));
    EXPECT_EQ(rows[3].option.color, QColor(0xAABBCC));
}

class LocationPicker : public ::testing::Test {
protected:
    static void SetUpTestSuite() { icons::ensureFontsLoaded(); }
    void SetUp() override
    {
        // The areas are there as finished data from the start, so a picker has its rows without
        // passing through a loading state.
        m_container.overrideValue(organize::destinationAreasProvider,
                                  AsyncValue<QList<AreaWithProjects>>::data(manyAreas()));
    }
    // Builds a picker in a fresh window and returns once that window is exposed. The window owns
    // the layout and the picker, so the returned pointer lasts only until the next open() or the
    // end of the test. The window is too low for 41 rows, which gives the list something to
    // scroll.
    LocationSearchPicker *open(std::optional<QString> area, std::optional<QString> project)
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        auto *picker = new LocationSearchPicker(m_container, {area, project, [this](const MoveDestination &d) {
                                                                  m_chosen.append(d);
                                                              }});
        layout->addWidget(picker);
        m_window->resize(400, 280);
        m_window->show();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return picker;
    }

    // Declared before the window so that it is destroyed after it: the picker inside the window
    // was built on this container.
    toolkit::state::Container m_container;
    std::unique_ptr<QWidget> m_window;
    QList<MoveDestination> m_chosen;
};

TEST_F(LocationPicker, OpensOnTheCurrentLocationInTheMiddle)
{
    LocationSearchPicker *picker = open(QStringLiteral("a2"), std::nullopt);
    // Checks the row model's consistency for as long as it lives, and aborts the test program on a
    // breach.
    QAbstractItemModelTester tester(&picker->list()->rowModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const int current = 1 + 2 * 4; // the Inbox, then four rows per area
    EXPECT_EQ(picker->highlightedIndex(), current);
    QScrollBar *bar = picker->list()->verticalScrollBar();
    // The centring is deferred to a frame, so the bar may still be at 0 when open() returns.
    ASSERT_TRUE(testing_support::waitUntil([&] { return bar->value() > 0; }));
    const int rowHeight = picker->list()->rowHeight();
    const int viewport = picker->list()->viewport()->height();
    // The middle of the current row lands on the middle of the viewport, unless the list ends
    // first. With rows of 36 and a viewport of 200, say, that is 9 * 36 + 18 - 100 = 242, capped
    // at the bar's maximum.
    EXPECT_EQ(bar->value(), std::min(bar->maximum(), current * rowHeight + rowHeight / 2 - viewport / 2));
}

TEST_F(LocationPicker, TheKeysWrapAndEnterChoosesTheHighlightedPlace)
{
    LocationSearchPicker *picker = open(std::nullopt, std::nullopt);
    EXPECT_EQ(picker->highlightedIndex(), 0) << "the Inbox, the current one, is first anyway";
    QLineEdit *field = picker->searchField()->lineEdit();
    // Up from the first row wraps to the last one, row 40.
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(picker->highlightedIndex(), int(picker->rows().size()) - 1);
    // Held down: every repeat moves once more.
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the press as an auto-repeat, which keyClick does not do. From
        // row 40 three of them go to 0, 1 and 2.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(field, &repeat);
    }
    EXPECT_EQ(picker->highlightedIndex(), 2);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(m_chosen.size(), 1);
    // Row 2 is Project 0.0. A project's destination carries the project id only and leaves the
    // area empty.
    EXPECT_EQ(m_chosen[0], (MoveDestination{std::nullopt, QStringLiteral("p0.0")}));

    // Choosing leaves the picker usable, so the same field now filters. "Area 7" does not match
    // the query itself and stays only as the heading of its project, which is why the highlight
    // skips it for row 1.
    QTest::keyClicks(field, QStringLiteral("project 7.2"));
    QStringList labels;
    for (const organize::LocationOption &row : picker->rows())
        labels.append(row.option.label);
    EXPECT_EQ(labels, (QStringList{"Area 7", "Project 7.2"})) << "the area shows above its project";
    EXPECT_EQ(picker->highlightedIndex(), 1) << "the best match";
    // The letters are added to the text already there, making "project 7.2zzz", which fits no row.
    QTest::keyClicks(field, QStringLiteral("zzz"));
    EXPECT_EQ(picker->bodyText(), "No matches found");
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(m_chosen.size(), 1) << "no rows: the keys do nothing";
}

TEST_F(LocationPicker, APickerClosedBeforeTheFrameDoesNotScroll)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *picker = new LocationSearchPicker(m_container, {QStringLiteral("a9"), std::nullopt, {}});
    layout->addWidget(picker);
    window.resize(400, 280);
    window.show();
    // Closed at once, before the deferred centring had its frame.
    window.hide();
    // Several rounds give a leftover centring every chance to run. It would show, because row 37
    // lies far below the first screen.
    for (int i = 0; i < 5; ++i)
        testing_support::processEvents();
    // The highlight is set while building and needs no frame; only the scrolling does.
    EXPECT_EQ(picker->highlightedIndex(), 1 + 9 * 4);
    EXPECT_EQ(picker->list()->verticalScrollBar()->value(), 0);
}

TEST_F(LocationPicker, AFailedLoadSaysSo)
{
    // A container of its own, since the fixture's already holds loaded areas. The picker is never
    // shown: its text and rows must be right from construction.
    toolkit::state::Container failing;
    failing.overrideValue(organize::destinationAreasProvider,
                          AsyncValue<QList<AreaWithProjects>>::error(toolkit::state::AsyncError::of(
                              std::make_exception_ptr(std::runtime_error("down")))));
    LocationSearchPicker picker(failing, {std::nullopt, std::nullopt, {}});
    EXPECT_EQ(picker.bodyText(), "Could not load locations");
    EXPECT_TRUE(picker.rows().isEmpty());
}

TEST(MentionCards, TheSectionCardSaysWhatIsMissingAndListsNoSectionFirst)
{
    icons::ensureFontsLoaded();
    toolkit::state::Container container;
    models::Section doing;
    doing.id = QStringLiteral("s1");
    doing.name = QStringLiteral("Doing");
    doing.projectId = QStringLiteral("p1");
    // The provider is keyed by project id, so this covers p1 alone.
    container.overrideValue(organize::projectSectionsProvider(QStringLiteral("p1")),
                            AsyncValue<QList<models::Section>>::data({doing}));
    auto hook = std::make_shared<pickers::KeyboardNavigationHook>();
    // The outer optional tells whether the callback ran, the inner one whether it was handed a
    // section. "No section" must give a set outer value with an empty inner one.
    std::optional<std::optional<models::Section>> chosen;
    organize::SectionSuggestionList none(container, {QString(), std::nullopt, {}, hook});
    EXPECT_EQ(none.text(), "No sections in this project");

    organize::SectionSuggestionList list(container,
                                         {QStringLiteral("no"), QStringLiteral("p1"),
                                          [&](const std::optional<models::Section> &s) { chosen = s; }, hook});
    ASSERT_TRUE(list.showsRows());
    // "no" is part of "No section" but not of "Doing", so a single row is left.
    ASSERT_EQ(list.rows().size(), 1);
    EXPECT_EQ(list.rows()[0].label, "No section");
    hook->enter();
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(*chosen) << "\"No section\" hands on none";

    // New inputs replace the query on the living list. A project that has sections, none of them
    // matching, gets a different text from one without any.
    list.setInputs({QStringLiteral("zz"), QStringLiteral("p1"), {}, hook});
    EXPECT_EQ(list.text(), "No matching sections");
    list.setInputs({QString(), QStringLiteral("p1"), {}, hook});
    EXPECT_EQ(list.rows().size(), 2);
}

TEST(MentionCards, TheDestinationCardNeverTakesTheFocusFromItsHost)
{
    icons::ensureFontsLoaded();
    toolkit::state::Container container;
    container.overrideValue(organize::destinationAreasProvider, AsyncValue<QList<AreaWithProjects>>::data(manyAreas()));
    QWidget window;
    auto *field = new QLineEdit(&window);
    window.resize(600, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    field->setFocus();
    auto hook = std::make_shared<pickers::KeyboardNavigationHook>();
    QList<MoveDestination> chosen;
    auto *card = new organize::DestinationSuggestionList(
        container, {QString(), [&](const MoveDestination &d) { chosen.append(d); }, hook});
    bool dismissed = false;
    pickers::MentionCardLayer *layer = pickers::MentionCardLayer::open(field, card, [&] { dismissed = true; });
    ASSERT_TRUE(layer);
    layer->placeBelow(field);
    // Lets a delayed focus change happen before the focus is checked.
    testing_support::processEvents();
    EXPECT_TRUE(field->hasFocus()) << "the host's field keeps the keyboard";
    EXPECT_EQ(card->rows().first().label, "Inbox");
    EXPECT_EQ(card->highlightedIndex(), 0);

    // The host's keys go through the hook.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The result tells the host whether the key was used up. Down is, and moves the highlight to
    // row 1; a letter is not, so the host can type it.
    EXPECT_TRUE(pickers::forwardMentionKey(*hook, &down));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(pickers::forwardMentionKey(*hook, &typed));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(pickers::forwardMentionKey(*hook, &enter));
    ASSERT_EQ(chosen.size(), 1);
    // Row 1 is Area 0, reached by the single Down; the letter in between moved nothing.
    EXPECT_EQ(chosen[0], card->rows()[1].destination);

    // A press outside the card dismisses it; one on the card does not.
    QTest::mouseClick(card, Qt::LeftButton, {}, card->cardRect().center());
    EXPECT_FALSE(dismissed);
    // Near the bottom right corner of the 600 by 500 window, well away from the card below the
    // field.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(590, 490));
    EXPECT_TRUE(dismissed);
    // The callback here only sets a flag, so the test closes the layer itself.
    layer->close();
}

} // namespace
