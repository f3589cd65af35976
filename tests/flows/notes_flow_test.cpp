// The notes screen and the journal as a person uses them: a chip narrows the list and is stored,
// a finger pins a card by pulling it, the journal holds today's entry, and "Add note" opens the
// note it made.

#include "app/features/panels/state/detail_panel_content.h"
#include "app/features/panels/state/panel_units.h"
#include "tests/flows/flow_test.h"

#include <QApplication>

namespace flows {
namespace {

class NotesFlow : public FlowTest {};

TEST_P(NotesFlow, AChipNarrowsTheListAFingerPinsACardAndTheJournalHoldsToday)
{
    createAccount();
    const QString work = create(QStringLiteral("/areas"), Json{{"name", "Work"}});
    const QString plan = create(QStringLiteral("/notes"), Json{{"title", "Quarterly plan"}, {"area_id", work.toStdString()}});
    create(QStringLiteral("/notes"), Json{{"title", "Reading list"}});
    signInThroughApi();
    go(QStringLiteral("/notes"));

    QWidget *list = waitFor(QStringLiteral("notesList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitForItem(list, QStringLiteral("Note: Reading list")));
    click(waitFor(QStringLiteral("Work, 1 note")));
    EXPECT_TRUE(waitUntil([&] {
        return stored(QStringLiteral("/users/me/preferences"))["sidebar_config"].value("list_notes_filter_type", "") == "area";
    }));
    const auto noteNames = [&] {
        QStringList names;
        for (const AccessibleItem &item : accessibleItems(list))
            if (item.name.startsWith(QStringLiteral("Note: ")))
                names << item.name;
        return names;
    };
    EXPECT_TRUE(waitUntil([&] {
        const QStringList names = noteNames();
        return names.size() == 1 && names.first().startsWith(QStringLiteral("Note: Quarterly plan"));
    })) << noteNames().join(QStringLiteral(" | ")).toStdString();

    // A finger pulls the card to the right: "Pin".
    const std::optional<AccessibleItem> card = waitForItem(list, QStringLiteral("Note: Quarterly plan"));
    ASSERT_TRUE(card);
    swipe(list, card->rect.center(), card->rect.center() + QPoint(140, 0));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/notes/") + plan)["is_pinned"] == true; }));

    go(QStringLiteral("/journal"));
    QWidget *journal = waitFor(QStringLiteral("journalList"));
    ASSERT_NE(journal, nullptr);
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("1 entry")); }))
        << "today's daily note is made and listed";
    EXPECT_TRUE(waitFor(QStringLiteral("Jump to a date")));
}

TEST_P(NotesFlow, AddNoteOpensTheNoteItMade)
{
    signInThroughApi();
    go(QStringLiteral("/notes"));
    ASSERT_NE(waitFor(QStringLiteral("notesList")), nullptr);
    click(waitFor(QStringLiteral("Add note")));
    // The bar opens in note mode with its title field focused.
    QWidget *title = waitFor(QStringLiteral("Note title"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->hasFocus() || title->isAncestorOf(QApplication::focusWidget()));
    type(QStringLiteral("Standup"));
    // The bar's own "Add note" makes it.
    QWidget *bar = title;
    while (bar && !bar->inherits("quick_add_ui::CaptureBar"))
        bar = bar->parentWidget();
    ASSERT_NE(bar, nullptr);
    click(waitFor(QStringLiteral("Add note"), bar));
    // Beside the list when the window has room for the panel, else on its own page.
    const auto opened = [&]() -> QString {
        const panels::DetailPanelContent shown = container().read(panels::detailPanelContentProvider);
        if (shown.kind == panels::DetailPanelKind::note)
            return shown.id;
        return location().startsWith(QStringLiteral("/notes/")) ? location().mid(7) : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return !opened().isEmpty(); })) << location().toStdString();
    EXPECT_EQ(stored(QStringLiteral("/notes/") + opened())["title"], "Standup") << "the note it made";
    EXPECT_EQ(location().startsWith(QStringLiteral("/notes/")), !panels::canShowDetailPanel(container()));
}

VARNOSET_FLOW_WIDTHS(NotesFlow);

} // namespace
} // namespace flows
