// The notes screen and the journal as a person uses them: a chip narrows the list and is stored,
// a finger pins a card by pulling it, the journal holds today's entry, and "Add note" opens the
// note it made.

#include "app/features/panels/state/detail_panel_content.h"
#include "app/features/panels/state/panel_units.h"
#include "tests/flows/flow_test.h"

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
    QWidget *title = waitFor(QStringLiteral("Note title"));
    ASSERT_NE(title, nullptr);
    type(title, QStringLiteral("Standup"));
    key(Qt::Key_Return);
    QString made;
    ASSERT_TRUE(waitUntil([&] {
        for (const Json &note : stored(QStringLiteral("/notes"))["notes"])
            if (note["title"] == "Standup")
                made = QString::fromStdString(note["id"].get<std::string>());
        return !made.isEmpty();
    }));
    // Beside the list when the window has room for the panel, else on its own page.
    if (panels::canShowDetailPanel(container())) {
        EXPECT_TRUE(waitUntil([&] {
            const panels::DetailPanelContent shown = container().read(panels::detailPanelContentProvider);
            return shown.kind == panels::DetailPanelKind::note && shown.id == made;
        }));
    } else {
        EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/notes/") + made; })) << location().toStdString();
    }
}

VARNOSET_FLOW_WIDTHS(NotesFlow);

} // namespace
} // namespace flows
