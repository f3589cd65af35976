// The import of the other app's export in the real main window: reached from the settings row,
// the file picked through the one file dialog, the preview, the run and its summary, and what the
// server then holds; a second run of the same file finds nothing new.

#include "tests/flows/flow_test.h"

#include "plugins/file_selector/file_chooser.h"

#include <QFile>
#include <QTemporaryDir>

namespace flows {
namespace {

// Drives the import screen through its preview, its run and a repeat run against a server whose
// records are read back. The fixture writes a small CSV into its own temporary directory, and a
// chooser override hands that path to the app in place of a real dialog. The counts in the test
// all follow from the rows of that file, so the rows and the expected texts must change together.
class ImportFlow : public FlowTest {
protected:
    QString exportFile()
    {
        const QString path = m_files.filePath(QStringLiteral("ticktick-backup.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Two rows share the folder "Home" and the list "Errands", and the third sits in "Inbox"
        // with no folder. The preview counts this as 3 tasks, 1 project and 1 area, so Inbox adds
        // no project. The "2" in the letter's Priority column is what triggers the priority
        // notice.
        file.write("\xef\xbb\xbf\"Date: 2024-03-01+0000\"\r\n"
                   "\"Folder Name\",\"List Name\",\"Title\",\"Kind\",\"Tags\",\"Content\",\"Priority\",\"Status\",\"Created Time\"\r\n"
                   "\"Home\",\"Errands\",\"Buy milk\",\"TEXT\",\"shop\",\"\",\"0\",\"0\",\"2024-01-01T00:00:00+0000\"\r\n"
                   "\"Home\",\"Errands\",\"Post the letter\",\"TEXT\",\"\",\"\",\"2\",\"0\",\"2024-01-02T00:00:00+0000\"\r\n"
                   "\"\",\"Inbox\",\"Call Ann\",\"TEXT\",\"\",\"\",\"0\",\"0\",\"2024-01-03T00:00:00+0000\"\r\n");
        // The file object closes as it goes out of scope here, so the text is on disk before the
        // app opens the path.
        return path;
    }

    void openImport()
    {
        go(QStringLiteral("/settings"));
        ASSERT_NE(waitFor(QStringLiteral("settingsScreen")), nullptr);
        click(QStringLiteral("Import from TickTick"));
        ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/settings/import/ticktick"); }))
            << location().toStdString();
    }

    QTemporaryDir m_files;
};

TEST_P(ImportFlow, AnExportIsPreviewedImportedAndSkippedTheSecondTime)
{
    signInThroughApi();
    const QString path = exportFile();
    QStringList asked;
    // Lives to the end of the test, so it answers both picks. It writes to "asked" by reference,
    // which is why that list is declared first.
    const plugins::file_selector::FileChooserOverride chooser(
        [&](QWidget *, const plugins::file_selector::FileRequest &request) -> std::optional<QString> {
            asked.append(request.extensions.join(u','));
            return path;
        });
    openImport();
    click(QStringLiteral("Choose file\u2026"));
    ASSERT_NE(waitFor(QStringLiteral("From ticktick-backup.csv")), nullptr);
    EXPECT_EQ(asked, QStringList{QStringLiteral("csv")}) << "one CSV file";
    EXPECT_TRUE(showsText(QStringLiteral("3 tasks, 1 project, 1 area.")));
    EXPECT_TRUE(showsText(QStringLiteral("1 task has a priority outside TickTick's scale and will import with no priority.")));
    // 3 tasks, 1 project and 1 area make the 5 items.
    click(QStringLiteral("Import 5 items"));
    ASSERT_NE(waitFor(QStringLiteral("All done, 5 items imported.")), nullptr);

    const Json tasks = stored(QStringLiteral("/tasks"))["tasks"];
    QStringList titles;
    for (const Json &task : tasks)
        titles.append(QString::fromStdString(task.value("title", std::string())));
    // Sorted so that the comparison doesn't depend on the order the server lists them in.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Buy milk"), QStringLiteral("Call Ann"), QStringLiteral("Post the letter")}));
    const Json projects = stored(QStringLiteral("/projects"));
    EXPECT_NE(projects.dump().find("Errands"), std::string::npos);

    // Done leaves and resets; the same file again creates nothing.
    click(QStringLiteral("Done"));
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/settings"); })) << location().toStdString();
    openImport();
    click(QStringLiteral("Choose file\u2026"));
    // The preview offers all 5 again; what is already there shows only in the summary after the
    // run.
    click(waitFor(QStringLiteral("Import 5 items")));
    ASSERT_NE(waitFor(QStringLiteral("Nothing new, everything in this export was already in Varnoset.")), nullptr);
    EXPECT_TRUE(showsText(QStringLiteral("5 already imported")));
    EXPECT_EQ(stored(QStringLiteral("/tasks"))["tasks"].size(), 3u);
}

VARNOSET_FLOW_WIDTHS(ImportFlow);

} // namespace
} // namespace flows
