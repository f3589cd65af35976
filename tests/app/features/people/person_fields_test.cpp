// The person page's value rows over a real server: a contact field counts only the user's edits,
// keeps the caret through a fill, shows its copy icon while it holds text and copies the stored
// value from outside the text; a failed copy says so; the organization chip names only an active
// organization.

#include "app/features/people/ui/person_fields.h"
#include "app/core/services/system_clipboard.h"
#include "tests/app/features/people/people_screens_support.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>

#include <stdexcept>

namespace {

using namespace people_test;
using people::ContactFieldRow;

class PersonFields : public PeopleScreensOnServer {
protected:
    // The copies written, as the clipboard would take them.
    QStringList m_copied;
    // The first function names the clipboard and the second does the writing. Here it notes the
    // text and drops the data, so the system clipboard keeps what it had. m_copied is declared
    // above this member so that it exists before the override can write to it and outlives it.
    services::ClipboardAccessOverride m_clipboard{
        {[]() -> QClipboard * { return QGuiApplication::clipboard(); },
         [this](QClipboard &, std::unique_ptr<QMimeData> data) { m_copied << data->text(); }}};

    // The row is a window of its own, owned by the caller. `edits` is kept as a bare pointer, so
    // the list must outlive the row. "Email" gives the placeholder "Add email".
    std::unique_ptr<ContactFieldRow> row(const QString &label, QStringList *edits)
    {
        ContactFieldRow::Settings settings;
        settings.icon = 0xF290;
        settings.label = label;
        settings.placeholder = QStringLiteral("Add ") + label.toLower();
        settings.onEdited = [edits](const QString &text) { *edits << text; };
        auto made = std::make_unique<ContactFieldRow>(settings);
        made->resize(360, 48);
        made->show();
        return made;
    }
    // Six pixels from the left edge and halfway down the 48 pixel height, sent to the row itself
    // and not to its text field.
    void clickOutsideTheText(ContactFieldRow &row) { QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(6, 24)); }
};

TEST_F(PersonFields, OnlyTheUsersOwnEditsCountAndAFillKeepsTheCaret)
{
    QStringList edits;
    auto email = row(QStringLiteral("Email"), &edits);
    email->fill(QStringLiteral("ada@example.com"));
    EXPECT_TRUE(edits.isEmpty()) << "a fill from the record is no edit";
    email->field()->setFocus();
    email->field()->setCursorPosition(3);
    email->fill(QStringLiteral("ada@example.com"));
    EXPECT_EQ(email->field()->cursorPosition(), 3) << "the same text again leaves the caret where it was";
    QTest::keyClick(email->field(), Qt::Key_X);
    EXPECT_EQ(edits, (QStringList{"adax@example.com"}));
    // Takes the x out again. The text equals the filled one, but the callback still runs a second
    // time.
    QTest::keyClick(email->field(), Qt::Key_Backspace);
    EXPECT_EQ(edits.size(), 2) << "typing the old text back is an edit all the same";
}

TEST_F(PersonFields, TheCopyIconFollowsTheTextButTheStoredValueIsWhatIsCopied)
{
    QStringList edits;
    auto email = row(QStringLiteral("Email"), &edits);
    email->fill(QStringLiteral("ada@example.com"));
    EXPECT_FALSE(email->showsCopyIcon()) << "no copy action yet";
    // The icon needs both a copy action and some text: with text alone it was hidden a line
    // earlier, and clearing the field hides it again.
    email->setCopyAction([this] { people::copyPersonField(window(), QStringLiteral("ada@example.com"), QStringLiteral("Email")); });
    EXPECT_TRUE(email->showsCopyIcon());
    email->field()->clear();
    EXPECT_FALSE(email->showsCopyIcon()) << "the icon goes with the text";
    // The field is empty and the icon gone, yet the click still runs the action, which carries the
    // address itself and does not read the field.
    clickOutsideTheText(*email);
    EXPECT_EQ(m_copied, (QStringList{"ada@example.com"})) << "the stored e-mail, not the emptied field";
    EXPECT_EQ(toastText(), "Email copied");

    QStringList none;
    auto role = row(QStringLiteral("Role"), &none);
    role->fill(QStringLiteral("CTO"));
    clickOutsideTheText(*role);
    // Still the one copy from the e-mail row; the click on the role row added none.
    EXPECT_EQ(m_copied.size(), 1) << "a row without a copy action copies nothing";
    EXPECT_FALSE(role->showsCopyIcon());
}

TEST_F(PersonFields, CopyingThePhoneSaysSoAndAFailedCopySaysThat)
{
    people::copyPersonField(window(), QStringLiteral("+1 555 0100"), QStringLiteral("Phone"));
    EXPECT_EQ(m_copied, (QStringList{"+1 555 0100"}));
    EXPECT_EQ(toastText(), "Phone copied");
    // Takes over from the fixture's override for the rest of this test. The exception thrown while
    // writing must end inside copyPersonField and become a toast.
    services::ClipboardAccessOverride refusing(
        {{}, [](QClipboard &, std::unique_ptr<QMimeData>) { throw std::runtime_error("clipboard busy"); }});
    people::copyPersonField(window(), QStringLiteral("+1 555 0100"), QStringLiteral("Phone"));
    // The failure text has the label in lower case, "phone", while the success text keeps "Phone".
    EXPECT_EQ(toastText(), "Couldn't copy phone");
}

TEST_F(PersonFields, TheChipNamesOnlyAnActiveOrganization)
{
    const Organization acme = serverOrganization("Acme");
    // Archived through the server's own route, and the list is reloaded afterwards, so the client
    // knows the organization as archived when the chip looks it up.
    const Organization old = serverOrganization("Old Co");
    (void)send("POST", "/organizations/" + old.id + "/archive");
    (void)reloadedOrganizations();
    // Declared before the chip, whose callback holds a reference to it.
    int clicks = 0;
    people::PersonOrganizationChip chip(window(), [&clicks] { ++clicks; });
    // The chip sits in no layout, so it is given its size by hand before it is shown and clicked.
    chip.resize(chip.sizeHint());
    chip.show();
    struct Case {
        std::optional<QString> organizationId;
        const char *reads;
    };
    const Case cases[] = {
        {acme.id, "Acme"},
        {old.id, "Add organization"}, // archived: the record still names it
        {std::nullopt, "Add organization"},
        {QStringLiteral("no-such-id"), "Add organization"},
    };
    // One chip goes through all the cases, so the name "Acme" from the first must be gone when the
    // next person is set.
    for (const Case &c : cases) {
        PersonWithOrg person;
        person.id = QStringLiteral("p1");
        person.organizationId = c.organizationId;
        chip.setPerson(person);
        EXPECT_EQ(chip.shownText(), c.reads) << c.organizationId.value_or("none").toStdString();
    }
    // With no position given the click lands in the middle of the chip. The last person set has no
    // organization, so this also shows that the chip reports clicks while it reads "Add
    // organization".
    QTest::mouseClick(&chip, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

} // namespace
