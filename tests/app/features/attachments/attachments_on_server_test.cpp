// Attachments through the shared client against a real server: the upload's progress, the list,
// the download streamed into a file, the delete; the 10 MiB boundary on both sides; and the
// bearer token, which goes to the API's origin only (a second loopback host notes what it gets).

#include "app/components/image_viewer/state/image_cache.h"
#include "app/components/image_viewer/state/image_url.h"
#include "app/features/attachments/attachments_module.h"
#include "app/features/attachments/state/attachment_files.h"
#include "app/features/attachments/state/attachment_units.h"
#include "app/features/attachments/ui/attachment_platform.h"
#include "app/features/attachments/ui/attachment_list.h"
#include "app/features/attachments/ui/attachment_tile.h"
#include "app/features/attachments/ui/attachments_section.h"
#include "plugins/file_selector/file_chooser.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/auth/state/user_data_reset.h"
#include "tests/app/features/attachments/picture_fixtures.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>
#include <httplib.h>

#include <mutex>
#include <thread>

namespace {

using namespace tasks_test;
using attachments::AttachmentOwner;
using attachments::UploadFile;
using models::Attachment;

// A host that is not the API: serves one file and notes the Authorization of each request.
class OtherHost {
public:
    // Returns only once the server is accepting, so url() can be used straight after construction.
    explicit OtherHost(std::string body) : m_body(std::move(body))
    {
        m_server.Get("/file", [this](const httplib::Request &request, httplib::Response &response) {
            {
                // The handler runs on the server's thread while the test reads the list from its
                // own.
                std::lock_guard lock(m_mutex);
                // A request without the header adds an empty string, so the list's length also
                // counts the requests.
                m_authorizations.append(QString::fromStdString(request.get_header_value("Authorization")));
            }
            response.set_content(m_body, "image/png");
        });
        // Each connection closes after one response, so no worker sits waiting on an idle client
        // when the server stops.
        m_server.set_keep_alive_max_count(1);
        // The port is chosen by the system and must be known before the listening thread starts;
        // url() is built from it.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() has no effect on a server that is not running yet, and the destructor's join()
        // would then wait for ever.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~OtherHost()
    {
        // stop() makes listen_after_bind() return, which lets the join finish. The join comes
        // before any member goes, as the handler uses the mutex and the list.
        m_server.stop();
        m_thread.join();
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1/file").arg(m_port); }
    [[nodiscard]] QStringList authorizations()
    {
        std::lock_guard lock(m_mutex);
        return m_authorizations;
    }

private:
    // Read by the handler without the lock, since it is not changed after construction.
    std::string m_body;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    QStringList m_authorizations;
};

// Gives two ways in and two ways to look. actions() goes through the unit that checks the size and
// reloads the list, while repository() talks to the server without either; listed() shows what the
// client holds, serverCount() what the server holds.
class AttachmentsOnServer : public TasksOnServer {
protected:
    void TearDown() override
    {
        m_subscriptions.clear(); // before the window's container goes
        TasksOnServer::TearDown();
    }
    attachments::AttachmentActions &actions() { return window().notifier(attachments::attachmentProvider); }
    std::shared_ptr<attachments::AttachmentRepository> repository()
    {
        return window().read(attachments::attachmentRepositoryProvider);
    }
    // Every call makes another task, so a test keeps the id in a local.
    QString task() { return makeServerTask("With files").id; }
    qsizetype serverCount(const QString &taskId)
    {
        // Asks the server directly, so a stale or wrongly updated client list cannot hide a
        // difference.
        return qsizetype(send("GET", "/attachments/entity/task/" + taskId).size());
    }
    // The item's list as the unit holds it once loaded.
    QList<Attachment> listed(const QString &taskId)
    {
        const auto unit = attachments::entityAttachmentsProvider(AttachmentOwner("task", taskId));
        // The callback is empty because the state is polled below; the subscription is kept until
        // TearDown so that the unit stays listened to.
        m_subscriptions.push_back(window().listen(unit, [](auto &&...) {}));
        // Data alone is not enough: without the second condition, a list that is still being
        // reloaded could be taken for the new one.
        EXPECT_TRUE(waitUntil([&] { return window().read(unit).isData() && !window().read(unit).isLoading(); }));
        const auto state = window().read(unit);
        // The state is a local copy, which keeps the pointer usable here. A load without a value
        // yields an empty list, so the expectation above is what tells a failure from a task with
        // no files.
        const QList<Attachment> *list = state.valueOrNull();
        return list ? *list : QList<Attachment>();
    }
    QTemporaryDir m_files;
    std::vector<toolkit::state::Subscription> m_subscriptions;
};

// A file that cannot be opened gives the same empty array as an empty one, so callers compare with
// content that is not empty.
QByteArray fileOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(AttachmentsOnServer, AnUploadReportsRisingProgressThenIsListedDownloadedAndDeleted)
{
    const QString taskId = task();
    EXPECT_TRUE(listed(taskId).isEmpty());
    QByteArray bytes(5 * 1000 * 1000, '\0');
    // The pattern wraps at 256: index 36 gives 252 and index 37 gives 259, stored as 3. As 7 is
    // odd, all 256 byte values occur before it repeats, so a lost or shifted piece shows unless
    // its length is a multiple of 256.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    std::vector<double> fractions;
    // No type is given with the file, so the application/octet-stream expected below is the
    // fallback for it.
    const Attachment made = runTask(actions().upload(taskId, QStringLiteral("task"), UploadFile{bytes, "data.bin", std::nullopt},
                                                     [&](std::optional<double> fraction) {
                                                         // A report may come without a fraction; only those
                                                         // with one are kept for the checks.
                                                         if (fraction)
                                                             fractions.push_back(*fraction);
                                                     }));
    EXPECT_EQ(made.originalFilename, "data.bin");
    EXPECT_EQ(made.mimeType, "application/octet-stream");
    EXPECT_EQ(made.sizeBytes, bytes.size());
    // Stops the test here if there are too few, since front() and back() need an element. Two are
    // the least that can show one value below 1 and a last one at 1.
    ASSERT_GE(fractions.size(), 2u);
    // Equal neighbours pass too: the progress may stand still but not fall back.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_LT(fractions.front(), 1.0);
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);

    // The upload reloaded the item's list.
    const QList<Attachment> list = listed(taskId);
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].id, made.id);

    attachments::DownloadFolder folder(m_files.path());
    const QString target = folder.pathFor(made);
    QFile stale(target);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("an older copy");
    // Closed before the download, so the old content is on disk and no handle is open on the
    // target.
    stale.close();
    runTask(repository()->download(made, target));
    EXPECT_EQ(fileOf(target), bytes) << "the older file is replaced";

    runTask(actions().remove(made.id, taskId, QStringLiteral("task")));
    EXPECT_TRUE(listed(taskId).isEmpty());
    EXPECT_EQ(serverCount(taskId), 0);
    // A failed download leaves the file it would have replaced.
    EXPECT_THROW(runTask(repository()->download(made, target)), api::ApiRequestError);
    EXPECT_EQ(fileOf(target), bytes);
}

TEST_F(AttachmentsOnServer, TenMebibytesGoUpAndOneByteMoreIsRefusedBeforeAnythingIsSent)
{
    const QString taskId = task();
    attachments::PickedFile file;
    file.name = QStringLiteral("exact.bin");
    // Exactly the limit, 10 × 1024 × 1024 = 10485760 bytes, which must still pass.
    file.bytes = QByteArray(attachments::kMaxAttachmentBytes, 'a');
    const UploadFile exact = attachments::readAttachmentFile(file);
    EXPECT_EQ(runTask(actions().upload(taskId, QStringLiteral("task"), exact)).sizeBytes,
              attachments::kMaxAttachmentBytes);

    file.bytes = QByteArray(attachments::kMaxAttachmentBytes + 1, 'a');
    // One byte over is refused while the file is being read, so there is no UploadFile to send.
    EXPECT_THROW((void)attachments::readAttachmentFile(file), api::AppFailureError);
    // A picture the preparation cannot shrink (a GIF) is refused after it, unsent.
    QByteArray gif(attachments::kMaxAttachmentBytes + 1, '\0');
    // Overwrites the first six bytes and keeps the length at the limit plus one. The name is still
    // exact.bin, so this signature is what marks the content as a GIF.
    gif.replace(0, 6, "GIF89a");
    file.bytes = gif;
    // Reading lets this one through, though plain bytes of the same length were refused above; the
    // size check that stops it comes in upload().
    const UploadFile bigGif = attachments::readAttachmentFile(file);
    // Written out rather than with EXPECT_THROW because the message is checked as well.
    try {
        (void)runTask(actions().upload(taskId, QStringLiteral("task"), bigGif));
        ADD_FAILURE() << "the GIF went up";
    } catch (const api::AppFailureError &error) {
        EXPECT_EQ(error.failure().message(), attachments::kFileTooBigMessage);
    }
    // Only exact.bin arrived; neither of the two refused files left a record.
    EXPECT_EQ(serverCount(taskId), 1);

    // Past the check (straight to the repository), the server answers 413 itself.
    try {
        (void)runTask(repository()->upload(taskId, QStringLiteral("task"),
                                           UploadFile{QByteArray(attachments::kMaxAttachmentBytes + 200 * 1024, 'a'),
                                                      "huge.bin", std::nullopt}));
        ADD_FAILURE() << "the server took it";
    } catch (const api::ApiRequestError &error) {
        // The body is 200 KiB over the limit, 10485760 + 204800 = 10690560 bytes. The status code
        // shows that the refusal came as a reply and not from the client's own check.
        EXPECT_EQ(error.statusCode(), 413);
    }
    EXPECT_EQ(serverCount(taskId), 1);
}

TEST_F(AttachmentsOnServer, TheBearerGoesOnlyToTheApisOrigin)
{
    const QString taskId = task();
    const QByteArray png = testing_support::encodedPicture({64, 48}, "PNG");
    OtherHost other(png.toStdString());
    const Attachment onApi = runTask(actions().upload(taskId, QStringLiteral("task"),
                                                      UploadFile{png, "p.png", QStringLiteral("image/png")}));
    // The upload sent no dimensions, so these come back with the reply.
    EXPECT_EQ(onApi.width, 64);
    EXPECT_EQ(onApi.height, 48);

    // A relative address comes from the API with the bearer (the server refuses it without).
    attachments::DownloadFolder folder(m_files.path());
    runTask(repository()->download(onApi, folder.pathFor(onApi)));
    EXPECT_EQ(fileOf(folder.pathFor(onApi)), png);

    // A full address elsewhere is fetched as it stands, and without the token.
    Attachment elsewhere = onApi;
    // The copy keeps the first attachment's filename; a different id gives pathFor() something to
    // tell the two apart by.
    elsewhere.id = QStringLiteral("elsewhere");
    // The query takes no part in matching the route, so "/file" still answers.
    elsewhere.downloadUrl = other.url() + QStringLiteral("?token=abc");
    runTask(repository()->download(elsewhere, folder.pathFor(elsewhere)));
    EXPECT_EQ(fileOf(folder.pathFor(elsewhere)), png);

    // Thumbnails through the one cache, with the tile's headers.
    const QString base = server().baseUrlText();
    auto cache = window().read(image_viewer::imageCacheProvider);
    const QString own = image_viewer::stripTokenFromUrl(onApi.downloadUrl, base);
    // 40 bounds the longer side: 64 × 0.625 = 40 and 48 × 0.625 = 30, so the proportions are kept.
    EXPECT_EQ(runTask(cache->load(own, image_viewer::authImageHeaders(own, m_token, base), 40)).size(), QSize(40, 30));
    const QString foreign = image_viewer::stripTokenFromUrl(elsewhere.downloadUrl, base);
    api::HttpHeaders leaked;
    leaked.set("Authorization", "Bearer " + m_token); // even handed in, it does not leave
    // With no bound given, the picture keeps its full size.
    EXPECT_EQ(runTask(cache->load(foreign, leaked)).size(), QSize(64, 48));
    // Two requests reached this host, the repository's download and the cache's load, and both
    // came without the header. A third request or a token would each make the lists differ.
    EXPECT_EQ(other.authorizations(), QStringList({"", ""}));
}

// What a download is opened with: ours checks the kind first, and a file we never open is
// offered to be saved instead.
TEST_F(AttachmentsOnServer, AnExecutableKindIsNeverHandedToTheSystemAndDownloadAsksWhereToSaveIt)
{
    const QString taskId = task();
    QStringList opened;
    // Stands in for the system's opener while it is in scope: it notes the path and reports
    // success, so no program is started.
    const attachments::LocalFileOpenerOverride opener([&](const QString &path) {
        opened.append(path);
        return true;
    });
    const QString savedAt = m_files.filePath("saved.desktop");
    // Answers the save dialog with a fixed path, and fails the test if it is asked for anything
    // but saving.
    const plugins::file_selector::FileChooserOverride chooser(
        [&](QWidget *, const plugins::file_selector::FileRequest &request) -> std::optional<QString> {
            EXPECT_EQ(request.mode, plugins::file_selector::FileRequest::Mode::save);
            return savedAt;
        });
    // Reads the current toast at each call; an empty string means none is shown.
    const auto toast = [&]() -> QString {
        const auto &shown = window().read(feedback::currentToastProvider);
        return shown ? shown->message() : QString();
    };
    QWidget host;
    const QByteArray entry("[Desktop Entry]\nType=Application\nExec=sh -c 'echo owned'\n");
    // The name carries parent folders as well as the launcher's ending.
    const Attachment launcher = runTask(actions().upload(taskId, QStringLiteral("task"),
                                                         UploadFile{entry, "../../run me.desktop", std::nullopt}));
    // The host is the tile's parent and deletes it.
    auto *tile = new attachments::AttachmentTile(window(), launcher, "task", taskId, true, &host);
    runTask(tile->open());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(toast(), attachments::kRefusedToOpenMessage);
    // The user's way out for a refused kind: the bytes go to the chosen path, and the opener is
    // still not called.
    runTask(tile->downloadAndOpen(true));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(fileOf(savedAt), entry) << "saved where the user chose";

    // The counterpart to the launcher: an ordinary document does reach the opener.
    const Attachment report = runTask(actions().upload(taskId, QStringLiteral("task"),
                                                       UploadFile{"%PDF-1.4 report", "report.pdf", std::nullopt}));
    auto *pdf = new attachments::AttachmentTile(window(), report, "task", taskId, true, &host);
    runTask(pdf->open());
    ASSERT_EQ(opened.size(), 1);
    // The added slash matters: without it a neighbouring folder whose name merely begins with the
    // root would match too.
    EXPECT_TRUE(opened[0].startsWith(window().read(attachments::downloadFolderProvider)->root() + "/")) << opened[0].toStdString();
    EXPECT_TRUE(opened[0].endsWith("/report.pdf"));
    EXPECT_EQ(fileOf(opened[0]), "%PDF-1.4 report");
}

// Searches all widgets of the application, since dialogs and menus need not be children of the
// test's host. Hidden ones are skipped, so a closed dialog that is not deleted yet does not count;
// null means nothing is shown under that name.
QWidget *shownNamed(const QString &name)
{
    for (QWidget *widget : QApplication::allWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

TEST_F(AttachmentsOnServer, TheDeleteIsSentOnlyAfterDeleteIsChosen)
{
    const QString taskId = task();
    const Attachment made = runTask(actions().upload(taskId, QStringLiteral("task"),
                                                     UploadFile{"%PDF", "a.pdf", std::nullopt}));
    QWidget host;
    host.resize(420, 420);
    auto *tile = new attachments::AttachmentTile(window(), made, "task", taskId, true, &host);
    host.show();
    // Cancel comes first so that the same attachment is still there for the second round.
    for (const char *answer : {"confirmCancel", "confirmAccept"}) {
        // The task runs at once up to its first wait, so the dialog can appear before anything
        // awaits the result.
        QCoro::Task<> deleting = tile->confirmDelete();
        ASSERT_TRUE(waitUntil([&] { return shownNamed(answer) != nullptr; })) << answer;
        QTest::mouseClick(shownNamed(answer), Qt::LeftButton);
        // Run to its end before counting, so that a delete request, if one was made, has been
        // answered. The task can only be moved.
        runTask(std::move(deleting));
        EXPECT_EQ(serverCount(taskId), QLatin1String(answer) == "confirmCancel" ? 1 : 0) << answer;
        // Without this wait the next round could find the accept button of the dialog that was
        // just cancelled.
        ASSERT_TRUE(waitUntil([&] { return shownNamed(answer) == nullptr; }));
    }
}

TEST_F(AttachmentsOnServer, TheAccountsDownloadsAndFetchedPicturesGoWithItsData)
{
    // Comes before the reset, whose call names no attachment unit itself.
    attachments::registerModule();
    const QString taskId = task();
    const Attachment made = runTask(actions().upload(taskId, QStringLiteral("task"),
                                                     UploadFile{"%PDF", "a.pdf", std::nullopt}));
    std::shared_ptr<attachments::DownloadFolder> before = window().read(attachments::downloadFolderProvider);
    const QString downloaded = before->pathFor(made);
    runTask(repository()->download(made, downloaded));
    ASSERT_TRUE(QFileInfo::exists(downloaded));
    // Held strongly on purpose: while the old cache lives, a new one cannot get its address, so
    // the comparison of pointers at the end is sound.
    const std::shared_ptr<image_viewer::ImageCache> cache = window().read(image_viewer::imageCacheProvider);
    // Watches the old folder without keeping it alive.
    const std::weak_ptr<attachments::DownloadFolder> held = before;
    const QString root = before->root();
    before.reset(); // nothing holds the old folder now but the unit

    auth::resetUserDataUnits(window(), *m_prefs);
    (void)window().read(attachments::downloadFolderProvider);
    // Reading the provider again has built the new folder by now; the old one must have been
    // destroyed, and its files with it.
    EXPECT_TRUE(held.expired());
    EXPECT_FALSE(QFileInfo::exists(downloaded)) << "the last account's file is gone";
    // The whole folder goes, not just the file in it.
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_NE(window().read(image_viewer::imageCacheProvider), cache) << "no picture of the last account is kept";
}

TEST_F(AttachmentsOnServer, AnIdIsOneSegmentOfThePathAndNamesNoOtherRoute)
{
    const QString taskId = task();
    const Attachment made = runTask(actions().upload(taskId, QStringLiteral("task"),
                                                     UploadFile{"%PDF", "a.pdf", std::nullopt}));
    // Put into the path unescaped, the suffix would become a query and the request would delete
    // the real attachment. Escaped, it is an id that nothing has.
    EXPECT_THROW(runTask(repository()->remove(made.id + QStringLiteral("?x=1"))), api::ApiRequestError);
    EXPECT_EQ(serverCount(taskId), 1) << "not the attachment whose id the path began with";
    // The plain id works, so the refusal below is due to the suffix alone.
    const QList<Attachment> mine = runTask(repository()->listForEntity(QStringLiteral("task"), taskId));
    EXPECT_EQ(mine.size(), 1);
    EXPECT_THROW((void)runTask(repository()->listForEntity(QStringLiteral("task"), taskId + QStringLiteral("?x=1"))),
                 api::ApiRequestError)
        << "the query is part of the id, not a query of the list";
}

TEST_F(AttachmentsOnServer, APictureWhoseThumbnailFailsShowsTheTypeIconAndSaysWhy)
{
    Attachment broken;
    broken.id = QStringLiteral("gone");
    broken.originalFilename = QStringLiteral("photo.png");
    broken.mimeType = QStringLiteral("image/png");
    // A fresh id that no upload was given, so the API has no content for this address.
    broken.downloadUrl = QStringLiteral("/attachments/") + newId() + QStringLiteral("/content");
    QWidget host;
    auto *tile = new attachments::AttachmentTile(window(), broken, "task", task(), true, &host);
    EXPECT_TRUE(waitUntil([&] { return tile->thumbnailFailed(); }));
    EXPECT_FALSE(tile->thumbnail());
    // The icon's kind follows from the attachment's own data and does not need the picture.
    EXPECT_EQ(attachments::attachmentFileType(broken).color, QColor(0x8E6B8E));
}

// One painted list holds the rows: where a press lands decides what it does, for the pointer,
// the keys and the screen reader alike.
class AttachmentListOnServer : public AttachmentsOnServer {
protected:
    void SetUp() override
    {
        // The base goes first, since making the task and uploading need its server and window.
        AttachmentsOnServer::SetUp();
        m_taskId = task();
        (void)runTask(actions().upload(m_taskId, QStringLiteral("task"), UploadFile{"%PDF-1.4 a", "a.pdf", std::nullopt}));
        (void)runTask(actions().upload(m_taskId, QStringLiteral("task"), UploadFile{"plain", "b.txt", std::nullopt}));
        m_host.resize(420, 400);
        auto *column = new QVBoxLayout(&m_host);
        // Made without a parent; adding it to the layout hands it to m_host.
        m_section = new attachments::AttachmentsSection(window(), QStringLiteral("task"), m_taskId, true);
        column->addWidget(m_section);
        // Takes up the spare height, so the section is not stretched to fill the host.
        column->addStretch(1);
        m_host.show();
        // A fatal failure in SetUp keeps the test body from running, so no test uses m_list while
        // it is null. The rows stand in upload order: a.pdf is 0 and b.txt is 1.
        ASSERT_TRUE(waitUntil([&] { return m_section->tiles().size() == 2; }));
        m_list = m_section->list();
    }
    // The names of the files handed to the system, in order.
    QStringList openedNames() const
    {
        QStringList names;
        for (const QString &path : m_opened)
            names.append(QFileInfo(path).fileName());
        // File names only, as the folder they were downloaded to differs from run to run.
        return names;
    }
    // Opening follows a download, so it comes some time after the click. More than the expected
    // count also ends the wait; the exact list is checked by the caller.
    void waitForOpened(qsizetype count) { EXPECT_TRUE(waitUntil([&] { return m_opened.size() >= count; })); }
    QWidget *menuEntry(const QString &label)
    {
        QWidget *menu = nullptr;
        // The lambda stores the menu it finds, so the pointer is set once the wait succeeds.
        if (!waitUntil([&] { return (menu = shownNamed(QStringLiteral("appPopupMenu"))) != nullptr; }))
            return nullptr;
        for (auto *entry : menu->findChildren<QAbstractButton *>())
            if (entry->text() == label)
                return entry;
        // Null stands for a menu without that entry as well as for no menu at all.
        return nullptr;
    }

    QString m_taskId;
    // Declared before the opener, whose callback writes to it, and so destroyed after it.
    QStringList m_opened;
    const attachments::LocalFileOpenerOverride m_opener{[this](const QString &path) {
        m_opened.append(path);
        return true;
    }};
    // Declared after the opener, so the widgets are destroyed while the override still stands.
    QWidget m_host;
    attachments::AttachmentsSection *m_section = nullptr;
    attachments::AttachmentList *m_list = nullptr;
};

TEST_F(AttachmentListOnServer, AClickOpensItsOwnRowTheGapDoesNothingAndTheMenuButtonDeletesOnlyItsRow)
{
    const QRect first = m_list->rowRect(0);
    const QRect second = m_list->rowRect(1);
    // bottom() is the last row of pixels inside the box, so touching boxes would have top equal to
    // bottom + 1. Anything greater leaves at least one pixel between them.
    ASSERT_GT(second.top(), first.bottom() + 1) << "a gap between the boxes";
    // Near the left edge, away from the row's menu button.
    QTest::mouseClick(m_list, Qt::LeftButton, {}, QPoint(first.left() + 30, first.center().y()));
    waitForOpened(1);
    QTest::mouseClick(m_list, Qt::LeftButton, {}, QPoint(first.center().x(), first.bottom() + 4));
    // Pressed on one row and let go on the other: neither.
    QTest::mousePress(m_list, Qt::LeftButton, {}, first.center());
    QTest::mouseMove(m_list, second.center());
    QTest::mouseRelease(m_list, Qt::LeftButton, {}, second.center());
    QTest::mouseClick(m_list, Qt::LeftButton, {}, m_list->menuRect(1)->center());
    QWidget *remove = menuEntry(QStringLiteral("Delete"));
    ASSERT_NE(remove, nullptr);
    // Checked once the menu is up, when all four gestures are over: only the first click may have
    // opened a file.
    EXPECT_EQ(openedNames(), QStringList{"a.pdf"}) << "the gap, the moved press and the menu button open nothing";
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownNamed(QStringLiteral("confirmAccept")) != nullptr; }));
    QTest::mouseClick(shownNamed(QStringLiteral("confirmAccept")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return serverCount(m_taskId) == 1; }));
    // The menu belonged to the second row, so the first row's file must be the one that remains.
    EXPECT_EQ(send("GET", "/attachments/entity/task/" + m_taskId)[0]["original_filename"], "a.pdf");
    EXPECT_TRUE(waitUntil([&] { return m_list->count() == 1; })) << "the list reloads to the one left";
}

TEST_F(AttachmentListOnServer, TheKeysAndTheScreenReaderReachEveryRowAndItsMenu)
{
    // The list starts on its first row, so one step down reaches b.txt.
    QTest::keyClick(m_list, Qt::Key_Down);
    QTest::keyClick(m_list, Qt::Key_Return);
    waitForOpened(1);
    EXPECT_EQ(openedNames(), QStringList{"b.txt"});

    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(m_list);
    ASSERT_NE(face, nullptr);
    QStringList names;
    // Each row has two children, the row itself and then its menu button: row i is child 2i and
    // its button 2i + 1.
    for (int i = 0; i < face->childCount(); ++i) {
        names.append(face->child(i)->text(QAccessible::Name));
        EXPECT_TRUE(face->rect().contains(face->child(i)->rect())) << names.last().toStdString();
        // Looking a child up must give back the index it was fetched by.
        EXPECT_EQ(face->indexOfChild(face->child(i)), i);
    }
    // The sizes are those of the uploaded texts: "%PDF-1.4 a" has 10 characters and "plain" has 5.
    EXPECT_EQ(names, (QStringList{"a.pdf, 10 B", "More options: a.pdf", "b.txt, 5 B", "More options: b.txt"}));
    face->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    waitForOpened(2);
    EXPECT_EQ(openedNames(), (QStringList{"b.txt", "a.pdf"}));
    // Child 3 is 2 × 1 + 1, the menu button of b.txt.
    face->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_NE(menuEntry(QStringLiteral("Download")), nullptr) << "the second row's menu";
    // Pressing the menu button opens the menu but no further file.
    EXPECT_EQ(m_opened.size(), 2);
}

} // namespace
