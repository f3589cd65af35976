// The archived people and organizations pages over a real server: the count under the title and
// the empty state, a restore with its toast (the last one leaving the empty state), a delete
// asked first (a cancelled one changing nothing), and an organization with people never
// deleted from here.

#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/people/ui/people_archive_page.h"
#include "tests/app/features/people/people_screens_support.h"
#include "toolkit/async/detached.h"

#include <QAbstractButton>

namespace {

using namespace people_test;
using people::PeopleArchivePage;
using ArchiveKind = PeopleArchivePage::Kind;
using ArchiveButton = PeopleArchivePage::Button;

// Tests archive records by direct requests before opening the page, then drive it with real mouse
// clicks. Results are checked on both sides: in the page's own texts and rows, and in the record
// the server still holds or no longer returns.
class PeopleArchiveOnServer : public PeopleScreensOnServer {
protected:
    PeopleArchivePage &openPage(ArchiveKind kind) { return openAlone<PeopleArchivePage>(kind); }
    void press(PeopleArchivePage &page, int row, ArchiveButton button)
    {
        // The click goes to the list's viewport at the centre of the button's rectangle, so row
        // must be the row's position as the page shows it now.
        QTest::mouseClick(page.list()->viewport(), Qt::LeftButton, {}, page.buttonRect(row, button).center());
    }
    void answer(const QString &label)
    {
        QAbstractButton *button = nullptr;
        // The predicate stores what it finds, so after the wait button holds the match of the last
        // poll. The assertion leaves answer() before a null button could be clicked.
        ASSERT_TRUE(eventually([&] { return (button = visibleButton(m_host.get(), label)) != nullptr; }))
            << label.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    static QString subtitle(PeopleArchivePage &page) { return page.header()->subtitleLabel()->text(); }
};

TEST_F(PeopleArchiveOnServer, ThePeopleCountRestoreAndDeleteAskedFirst)
{
    const Organization acme = serverOrganization("Acme");
    const Person ada = serverPerson("Ada", Json{{"organization_id", text(acme.id)}});
    const Person tom = serverPerson("Tom");
    (void)serverPerson("Active");
    (void)send("POST", "/people/" + ada.id + "/archive");
    auto &page = openPage(ArchiveKind::people);
    EXPECT_EQ(page.shownNames(), (QStringList{"Ada"}));
    EXPECT_EQ(subtitle(page), "1 item");
    (void)send("POST", "/people/" + tom.id + "/archive");
    (void)reloadedPeople();
    // Tom was archived by a direct request, so the count is read only after the reload and this
    // settling.
    settle();
    EXPECT_EQ(subtitle(page), "2 items");

    // Delete asks; a cancel changes nothing.
    const int tomRow = int(page.shownNames().indexOf("Tom"));
    // The row is looked up by name, since the order of the two rows is not fixed here. It still
    // holds for the second press because the cancelled delete removes nothing.
    press(page, tomRow, ArchiveButton::remove);
    answer(QStringLiteral("Cancel"));
    EXPECT_TRUE(serverRecord("/people/" + tom.id).has_value());
    press(page, tomRow, ArchiveButton::remove);
    answer(QStringLiteral("Delete"));
    EXPECT_TRUE(eventually([&] { return !serverRecord("/people/" + tom.id).has_value(); }));

    // Row 0 is Ada: with Tom deleted she is the one archived person left.
    press(page, 0, ArchiveButton::unarchive);
    EXPECT_TRUE(eventually([&] { return toastText() == "Restored Ada"; }));
    // The toast is awaited first, so the record is read after the restore has been reported.
    EXPECT_TRUE((*serverRecord("/people/" + ada.id))["archived_at"].is_null());
    EXPECT_TRUE(eventually([&] { return page.empty()->isVisible(); })) << "the last one gone";
}

TEST_F(PeopleArchiveOnServer, AnOrganizationWithPeopleIsNeverDeletedFromHere)
{
    const Organization acme = serverOrganization("Acme", Json{{"domain", "acme.com"}});
    (void)serverPerson("Ada", Json{{"organization_id", text(acme.id)}});
    const Organization bare = serverOrganization("Bare");
    (void)send("POST", "/organizations/" + acme.id + "/archive");
    (void)send("POST", "/organizations/" + bare.id + "/archive");
    auto &page = openPage(ArchiveKind::organizations);
    // Fatal on purpose: both names are turned into row numbers below.
    ASSERT_EQ(page.shownNames().size(), 2);
    const int acmeRow = int(page.shownNames().indexOf("Acme"));
    press(page, acmeRow, ArchiveButton::remove);
    EXPECT_TRUE(eventually([&] { return toastText().startsWith("\"Acme\" still has 1 person"); })) << toastText().toStdString();
    // Checked after the toast, when the page has already answered the click; earlier, a missing
    // button would prove nothing.
    EXPECT_FALSE(visibleButton(m_host.get(), QStringLiteral("Delete"))) << "not even asked";
    const int bareRow = int(page.shownNames().indexOf("Bare"));
    press(page, bareRow, ArchiveButton::remove);
    answer(QStringLiteral("Delete"));
    EXPECT_TRUE(eventually([&] { return !serverRecord("/organizations/" + bare.id).has_value(); }));
    EXPECT_TRUE(serverRecord("/organizations/" + acme.id).has_value());
}

TEST_F(PeopleArchiveOnServer, NothingArchivedShowsTheEmptyState)
{
    (void)serverPerson("Active");
    auto &page = openPage(ArchiveKind::people);
    EXPECT_TRUE(page.empty()->isVisible());
    // Zero takes the plural, and the active person is not counted.
    EXPECT_EQ(subtitle(page), "0 items");
}

} // namespace
