// A task's page open while another device changes the task: what is not being edited shows the
// change, and an edit made meanwhile to the same field is not saved over it; after a restart the
// task no longer has the version the edit was typed over, so the server's text stays.

#include "tests/flows/flow_test.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace flows {
namespace {

class TaskPageFlow : public FlowTest {
protected:
    [[nodiscard]] QString descriptionShown()
    {
        return editableText(find(QStringLiteral("pageDescription")));
    }
    [[nodiscard]] QString titleShown()
    {
        auto *field = qobject_cast<QTextEdit *>(find(QStringLiteral("pageTitleField")));
        return field ? field->toPlainText() : QString();
    }
    // Another device saves a change on the version it has.
    void changeElsewhere(const QString &id, Json change)
    {
        change["expected_version"] = stored(QStringLiteral("/tasks/") + id)["version"];
        (void)put(QStringLiteral("/tasks/") + id, change);
    }
};

TEST_P(TaskPageFlow, AnotherDevicesChangeShowsAndAnEditMadeMeanwhileIsNotSavedOverIt)
{
    signInThroughApi();
    const QString id = createTask(QStringLiteral("Plan"), Json{{"description", "First words"}});
    go(QStringLiteral("/tasks/") + id);
    ASSERT_TRUE(waitUntil([&] { return descriptionShown() == QStringLiteral("First words"); }));

    changeElsewhere(id, Json{{"title", "Plan B"}, {"description", "Their words"}});
    // The pull the change's event asks for waits out the sync's 10 s window after the start's.
    EXPECT_TRUE(waitUntil([&] { return titleShown() == QStringLiteral("Plan B") && descriptionShown() == QStringLiteral("Their words"); },
                          std::chrono::seconds(25)))
        << titleShown().toStdString() << " / " << descriptionShown().toStdString();

    type(waitFor(QStringLiteral("pageDescription")), QStringLiteral(" and mine"));
    const QString typed = descriptionShown();
    ASSERT_TRUE(typed.contains(QStringLiteral("and mine"))) << typed.toStdString();
    changeElsewhere(id, Json{{"title", "Plan C"}, {"description", "Their second words"}});
    EXPECT_TRUE(waitUntil([&] { return titleShown() == QStringLiteral("Plan C"); }, std::chrono::seconds(25)))
        << "the title is not being edited";
    settle(std::chrono::milliseconds(2500)); // past the autosave delay
    EXPECT_EQ(stored(QStringLiteral("/tasks/") + id)["description"], "Their second words");
    EXPECT_EQ(descriptionShown(), typed);
    EXPECT_TRUE(showsText(QStringLiteral("Not saved"))) << "never \"Saved\"";

    restart();
    go(QStringLiteral("/tasks/") + id);
    EXPECT_TRUE(waitUntil([&] { return descriptionShown() == QStringLiteral("Their second words"); }))
        << descriptionShown().toStdString();
    settle(std::chrono::milliseconds(500));
    EXPECT_FALSE(showsText(QStringLiteral("Restored unsaved changes")));
}

VARNOSET_FLOW_WIDTHS(TaskPageFlow);

} // namespace
} // namespace flows
