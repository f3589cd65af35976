// File selection end to end over a messenger: the application's client, the plug-in and the one
// file dialog, chosen by the test's override or driven as a window of our own.
#include "app/core/platform/file_selector.h"
#include "plugins/file_selector/file_chooser.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace plugins::file_selector {
namespace {

using testing_support::runTask;

class FileSelectorTest : public ::testing::Test {
protected:
    // The plug-in and the application's client share this messenger by address, so it is declared
    // before both and destroyed after them.
    toolkit::engine::BinaryMessenger m_messenger;
    FileSelectorPlugin m_plugin{&m_messenger};
    platform::FileSelector m_selector{&m_messenger};
    QTemporaryDir m_dir;
    // The requests that reached the chooser, in order; cancelled ones are recorded too.
    QList<FileRequest> m_asked;

    FileChooserOverride answering(std::optional<QString> path)
    {
        // The path is captured by value because the parameter is gone by the time the chooser
        // runs. An empty optional plays the user cancelling. Callers keep the returned object in a
        // local for as long as its answer is wanted.
        return FileChooserOverride([this, path](QWidget *, const FileRequest &request) {
            m_asked.append(request);
            return path;
        });
    }
};

TEST_F(FileSelectorTest, OpenGivesTheChosenFilesNameAndPathOrNothing)
{
    {
        // No such file is ever created in the folder: opening has to hand back the name and the
        // path without needing the content.
        const FileChooserOverride chooser = answering(m_dir.filePath(QStringLiteral("export.csv")));
        const std::optional<platform::ChosenFile> chosen =
            runTask(m_selector.openFile(QStringLiteral("Choose your export"), {QStringLiteral("csv")}));
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->name, QStringLiteral("export.csv"));
        EXPECT_EQ(chosen->path, m_dir.filePath(QStringLiteral("export.csv")));
    }
    // Fatal, so that the indexing below cannot run on an empty list.
    ASSERT_EQ(m_asked.size(), 1);
    EXPECT_EQ(m_asked[0].mode, FileRequest::Mode::open);
    EXPECT_EQ(m_asked[0].title, QStringLiteral("Choose your export"));
    EXPECT_EQ(m_asked[0].extensions, QStringList{QStringLiteral("csv")});
    const FileChooserOverride cancelled = answering(std::nullopt);
    EXPECT_FALSE(runTask(m_selector.openFile(QStringLiteral("Choose"), {})));
}

TEST_F(FileSelectorTest, SaveWritesTheBytesUnchangedWhereChosen)
{
    // The length is given because the text holds a NUL: 15 bytes of JSON, 2 for the line end, 1
    // NUL and 4 for "tail" make 22. Without it the array would stop after 17. The CR LF pair would
    // show up any newline translation.
    const QByteArray bytes("{\"format\": \"x\"}\r\n\0tail", 22);
    const QString path = m_dir.filePath(QStringLiteral("saved.json"));
    {
        const FileChooserOverride chooser = answering(path);
        EXPECT_EQ(runTask(m_selector.saveFile(QStringLiteral("Save"), QStringLiteral("x.json"), {QStringLiteral("json")}, bytes)),
                  path);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(m_asked.last().suggestedName, QStringLiteral("x.json"));
    EXPECT_EQ(m_asked.last().mode, FileRequest::Mode::save);

    // Cancelled: nothing written; a place that cannot be written: the error, nothing left.
    {
        const FileChooserOverride cancelled = answering(std::nullopt);
        EXPECT_FALSE(runTask(m_selector.saveFile(QStringLiteral("Save"), QString(), {}, bytes)));
    }
    // The parent folders are never made, so the file cannot be opened for writing.
    const QString nowhere = m_dir.filePath(QStringLiteral("missing/folder/x.json"));
    const FileChooserOverride unwritable = answering(nowhere);
    EXPECT_ANY_THROW((void)runTask(m_selector.saveFile(QStringLiteral("Save"), QString(), {}, bytes)));
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST_F(FileSelectorTest, WithoutAnOverrideTheDialogIsOurOwnWindow)
{
    bool sawOwnDialog = false;
    // Queued before choosePath because that call returns only once the dialog is finished; the
    // timer fires inside the dialog's own event loop. If nothing rejected the dialog there, the
    // test would hang.
    QTimer::singleShot(0, [&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(window); dialog && dialog->isVisible()) {
                // The filters are joined and searched, so the pattern may stand inside a longer
                // label such as "Files (*.csv)".
                sawOwnDialog = dialog->testOption(QFileDialog::DontUseNativeDialog)
                               && dialog->nameFilters().join(u';').contains(QStringLiteral("*.csv"));
                dialog->reject();
            }
    });
    EXPECT_FALSE(choosePath(nullptr, FileRequest{FileRequest::Mode::open, QStringLiteral("Open"), {}, {QStringLiteral("csv")}, {}}));
    EXPECT_TRUE(sawOwnDialog);
}

} // namespace
} // namespace plugins::file_selector
