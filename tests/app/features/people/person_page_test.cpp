// A person's page over a real server: its states, the fields following the record until typed
// into, Back saving first (nothing when nothing was typed, the same texts when typed back, a
// cleared e-mail cleared, a refused save keeping the page), the copy of the stored e-mail, the
// organization taken away, the notes and aliases, and the empty page while its own delete runs.

#include "app/core/services/system_clipboard.h"
#include "app/features/people/ui/people_actions.h"
#include "app/features/people/ui/people_entry_actions.h"
#include "app/features/people/ui/person_fields.h"
#include "app/features/links/links_module.h"
#include "app/features/people/ui/person_page.h"
#include "app/components/mention_text/ui/mention_field.h"
#include "tests/app/features/people/people_screens_support.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>

namespace {

using namespace people_test;
using people::ContactFieldRow;
using people::PersonDetailPage;
using PageShown = PersonDetailPage::Shown;

// Every test here runs one page alone against the server of the base fixture. The clipboard is
// overridden for the life of the fixture, so a copy made by the page ends up in m_copied instead
// of on the system clipboard.
class PersonPageOnServer : public PeopleScreensOnServer {
protected:
    // Declared before m_clipboard, whose write function appends to it through this. Members are
    // destroyed in reverse order, so the list outlives the override that fills it.
    QStringList m_copied;
    services::ClipboardAccessOverride m_clipboard{
        {[]() -> QClipboard * { return QGuiApplication::clipboard(); },
         [this](QClipboard &, std::unique_ptr<QMimeData> data) { m_copied << data->text(); }}};

    PersonDetailPage &openPage(const QString &id) { return openAlone<PersonDetailPage>(id); }
    // Tells whether a save reached the server: the tests read it before leaving the page and
    // compare it afterwards. A record without a version reads as 0, and -1 means that no record
    // came back, so a missing person cannot pass for an unsaved one.
    qint64 serverVersion(const QString &id)
    {
        const std::optional<Json> record = serverRecord("/people/" + id);
        return record ? (*record).value("version", qint64(0)) : -1;
    }
    // Sends real key events, which make QLineEdit emit textEdited as for a user; setText would
    // not. The keys go in at the cursor, so text already in the field is kept.
    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
};

TEST_F(PersonPageOnServer, AnEmptyPersonShowsThePlaceholdersAndLeavingAtOnceSendsNothing)
{
    const Person ada = serverPerson("Ada Lovelace");
    auto &page = openPage(ada.id);
    ASSERT_EQ(page.shown(), PageShown::item);
    EXPECT_EQ(page.nameField()->text(), "Ada Lovelace");
    EXPECT_EQ(page.emailRow()->field()->placeholderText(), "Add email");
    EXPECT_EQ(page.phoneRow()->field()->placeholderText(), "Add phone");
    EXPECT_EQ(page.roleRow()->field()->placeholderText(), "Add role");
    EXPECT_FALSE(page.emailRow()->hasCopyAction()) << "nothing stored to copy";
    const qint64 before = serverVersion(ada.id);
    runTask(page.leave());
    // Gives a save that is still on its way the chance to land; compared at once, the version
    // could look unchanged too early.
    settle();
    EXPECT_EQ(serverVersion(ada.id), before);
}

TEST_F(PersonPageOnServer, FieldsFollowTheRecordUntilTypedIntoAndTypingBackStillSends)
{
    const Person ada = serverPerson("Ada", Json{{"email", "ada@example.com"}});
    auto &page = openPage(ada.id);
    // The new role goes into the client's own list and not through the field, so the page sees it
    // as a change of the record made elsewhere.
    PersonWithOrg renamed = byId(people().current(), ada.id).value();
    renamed.role = QStringLiteral("Analyst");
    people().replaceLocal(renamed);
    settle();
    EXPECT_EQ(page.roleRow()->text(), "Analyst") << "not typed into: it follows";
    EXPECT_FALSE(page.isDirty()) << "a fill is no edit";

    // The text goes from "Analyst" to "Analystx" and back to "Analyst". The page must count as
    // edited although the text ends as it began, so being dirty depends on the typing and not on a
    // comparison of texts.
    typeInto(page.roleRow()->field(), QStringLiteral("x"));
    QTest::keyClick(page.roleRow()->field(), Qt::Key_Backspace);
    EXPECT_TRUE(page.isDirty());
    // A second change of the record after the typing. A field that still followed would now read
    // "Countess" and the user's text would be lost.
    renamed.role = QStringLiteral("Countess");
    people().replaceLocal(renamed);
    settle();
    EXPECT_EQ(page.roleRow()->text(), "Analyst") << "typed into: it keeps what was typed";
    const qint64 before = serverVersion(ada.id);
    runTask(page.leave());
    EXPECT_TRUE(eventually([&] { return serverVersion(ada.id) > before; })) << "typed back, sent all the same";
}

TEST_F(PersonPageOnServer, TheNotesFollowTheRecordUntilTypedIntoAndBackSavesThem)
{
    const Person ada = serverPerson("Ada", Json{{"notes", "Met at the fair"}});
    auto &page = openPage(ada.id);
    mention_text::MentionField *notes = page.notesField();
    EXPECT_EQ(notes->text(), "Met at the fair");
    EXPECT_EQ(notes->placeholderText(), QStringLiteral("Add notes\u2026"));
    PersonWithOrg changed = byId(people().current(), ada.id).value();
    changed.notes = QStringLiteral("Met at the fair, twice");
    people().replaceLocal(changed);
    settle();
    EXPECT_EQ(notes->text(), "Met at the fair, twice");
    EXPECT_FALSE(page.isDirty()) << "a fill is no edit";

    notes->setFocus();
    // The typed text has to follow the filled one. With the cursor elsewhere the keys would land
    // inside the old notes, and the joined text expected below would not come out.
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, QStringLiteral("; likes tea"));
    EXPECT_TRUE(page.isDirty());
    // The record changes once more while the notes hold an edit: the page keeps its own text, and
    // leaving writes that text to the server.
    changed.notes = QStringLiteral("Replaced elsewhere");
    people().replaceLocal(changed);
    settle();
    EXPECT_EQ(notes->text(), "Met at the fair, twice; likes tea") << "typed into: it keeps what was typed";
    runTask(page.leave());
    EXPECT_TRUE(eventually([&] {
        const std::optional<Json> record = serverRecord("/people/" + ada.id);
        return record && (*record)["notes"] == "Met at the fair, twice; likes tea";
    }));
}

TEST_F(PersonPageOnServer, ThePageShowsThePersonsAliases)
{
    const Person bob = serverPerson("Robert Tables");
    (void)send("POST", "/aliases/person/" + bob.id, Json{{"alias", "Bobby"}});
    auto &page = openPage(bob.id);
    // Polled, because the chips can fill in after the page itself is already shown.
    EXPECT_TRUE(eventually([&] { return page.aliases()->chipTexts().contains("Bobby"); }))
        << page.aliases()->chipTexts().join(", ").toStdString();
}

TEST_F(PersonPageOnServer, AClearedEmailIsClearedAndTheCopyStillTakesTheStoredOne)
{
    // The phone is stored as well, so that the last check can show that clearing one field leaves
    // the other alone.
    const Person ada = serverPerson("Ada", Json{{"email", "ada@example.com"}, {"phone", "+1 555 0100"}});
    auto &page = openPage(ada.id);
    ContactFieldRow *email = page.emailRow();
    email->field()->setFocus();
    email->field()->selectAll();
    QTest::keyClick(email->field(), Qt::Key_Delete);
    // The click goes to the row itself, 6 pixels from its left edge and halfway down, and not to
    // the text field. The field is already empty here, so the copied address can only come from
    // the stored record.
    QTest::mouseClick(email, Qt::LeftButton, {}, QPoint(6, email->height() / 2));
    EXPECT_EQ(m_copied, (QStringList{"ada@example.com"})) << "the stored e-mail";
    EXPECT_EQ(toastText(), "Email copied");
    runTask(page.leave());
    // The cleared e-mail must be null in the record; an empty string would not satisfy this check.
    EXPECT_TRUE(eventually([&] {
        const std::optional<Json> record = serverRecord("/people/" + ada.id);
        return record && (*record)["email"].is_null();
    })) << "an emptied e-mail is cleared, not kept";
    // One read is enough here, since the wait above has already seen the save arrive.
    EXPECT_EQ((*serverRecord("/people/" + ada.id))["phone"], "+1 555 0100");
}

TEST_F(PersonPageOnServer, ARefusedSaveKeepsThePageWithItsTexts)
{
    const Person ada = serverPerson("Ada");
    auto &page = openPage(ada.id);
    typeInto(page.phoneRow()->field(), QStringLiteral("12345"));
    // Armed only after the page is open and the text typed, and only for a PUT on this person, so
    // the refusal meets the save that leaving starts.
    refuseNext("PUT", "/people/" + ada.id);
    runTask(page.leave());
    settle();
    // All three checks matter together: the page has to stay dirty, or a second try at leaving
    // would have nothing to send, and the text and the page itself must still be there for that
    // try.
    EXPECT_TRUE(page.isDirty()) << "still edited";
    EXPECT_EQ(page.phoneRow()->text(), "12345");
    EXPECT_EQ(page.shown(), PageShown::item);
}

TEST_F(PersonPageOnServer, NoOrganizationLeavesThePersonWithoutOne)
{
    const Organization acme = serverOrganization("Acme");
    const Person tom = serverPerson("Tom", Json{{"organization_id", text(acme.id)}});
    auto &page = openPage(tom.id);
    EXPECT_EQ(page.organizationChip()->shownText(), "Acme");
    // The empty QString in place of an organization id means none: the server's record then holds
    // null.
    runTask(people::changePersonOrganization(window(), page.lifetime(), tom.id, QString()));
    EXPECT_TRUE(eventually([&] {
        const std::optional<Json> record = serverRecord("/people/" + tom.id);
        return record && (*record)["organization_id"].is_null();
    }));
    // Waited for on its own, as the server's record and the chip on the page need not change at
    // the same moment.
    EXPECT_TRUE(eventually([&] { return page.organizationChip()->shownText() == "Add organization"; }));
}

TEST_F(PersonPageOnServer, StatesOfThePage)
{
    // The id has the form of a valid UUID but belongs to nobody, so the page meets a missing
    // person and not a malformed id.
    auto &missing = openPage(QStringLiteral("00000000-0000-4000-8000-000000000001"));
    EXPECT_EQ(missing.shown(), PageShown::notFound);

    const Person ada = serverPerson("Ada");
    auto &page = openPage(ada.id);
    ASSERT_EQ(page.shown(), PageShown::item);
    people::PersonPage view;
    view.container = &window();
    view.id = ada.id;
    // Copied while the person is still listed; once the delete has begun, the lookup could come
    // back empty and value() would throw.
    PersonWithOrg listed = byId(people().current(), ada.id).value();
    // The page's own delete: while it runs the page is empty, never "Person not found".
    QList<PageShown> seen;
    // The empty page lasts only while the delete runs, so a check at the end would miss it. The
    // listener notes the page's state at each change of the people list. It writes to seen by
    // reference, which is why seen is declared first and outlives the subscription held in
    // watching.
    auto watching = window().listen(storage::peopleProvider, [&](const auto *, const auto &) { seen << page.shown(); });
    runTask(people::deletePersonFromPage(view, listed));
    settle();
    EXPECT_TRUE(seen.contains(PageShown::pendingDelete)) << "the delete in flight shows an empty page";
    EXPECT_FALSE(seen.contains(PageShown::notFound));
}

} // namespace
