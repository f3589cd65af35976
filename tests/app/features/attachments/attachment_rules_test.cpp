// What attachments do before and after the server: sizes shown, names made safe for the
// download folder (which stays private and inside itself), the kinds of file never opened, the
// list that survives one bad entry, and the pictures prepared before an upload.

#include "app/components/image_viewer/state/image_url.h"
#include "app/core/api/api_error.h"
#include "app/features/attachments/state/attachment_files.h"
#include "app/features/attachments/state/attachment_repository.h"
#include "app/features/attachments/state/image_preparation.h"
#include "tests/app/features/attachments/picture_fixtures.h"
#include "tests/support/event_loop.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace attachments;
using attachments_test::encodedHeic;
using attachments_test::encodedPicture;
using attachments_test::jpegWithOrientation;
using testing_support::runTask;

TEST(FormatFileSize, ChangesUnitAtEachPowerOf1024)
{
    // Each pair sits on the edge of a unit. The unit is chosen before rounding, so 1048575 bytes,
    // just short of 1024 KB, read "1024.0 KB" and not "1.0 MB". Plain bytes have no decimal; the
    // larger units have one.
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 B"},          {1023, "1023 B"},          {1024, "1.0 KB"},
        {1048575, "1024.0 KB"}, {1572864, "1.5 MB"}, {1073741823, "1024.0 MB"},
        {1073741824, "1.0 GB"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(formatFileSize(bytes), QString::fromUtf8(text)) << bytes;
}

TEST(SafeFileName, LeavesOneHarmlessNameInTheFolder)
{
    // 296 letters and a four-byte extension make 300 bytes. Cut to 200, the name keeps its
    // extension and gives up 100 letters.
    const QString long300 = QString(296, QLatin1Char('a')) + QStringLiteral(".pdf");
    // Paths are reduced to their last part, with slashes of either kind and after a drive letter.
    // Each forbidden character becomes one underscore, so the five after "here" give five. Dots
    // and spaces at the end go, and a name with nothing left becomes "attachment". Device names
    // reserved on Windows get an underscore before the first dot, whatever their case, so
    // "con.tar.gz" turns into "con_.tar.gz"; "console" only begins like one and stays.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("a?b.pdf"), QStringLiteral("a_b.pdf")},
        {QStringLiteral("/home/ann/report.pdf"), QStringLiteral("report.pdf")},
        {QStringLiteral("C:\\Users\\ann\\report.pdf"), QStringLiteral("report.pdf")},
        {QStringLiteral("C:report.pdf"), QStringLiteral("report.pdf")},
        {QStringLiteral("../../x"), QStringLiteral("x")},
        {QStringLiteral("notes. . ."), QStringLiteral("notes")},
        {QStringLiteral("tab\there<>|*\".txt"), QStringLiteral("tab_here_____.txt")},
        {QString(), QStringLiteral("attachment")},
        {QStringLiteral("..."), QStringLiteral("attachment")},
        {QStringLiteral("aux"), QStringLiteral("aux_")},
        {QStringLiteral("Com3.log"), QStringLiteral("Com3_.log")},
        {QStringLiteral("con.tar.gz"), QStringLiteral("con_.tar.gz")},
        {QStringLiteral("console.txt"), QStringLiteral("console.txt")},
        {long300, QString(196, QLatin1Char('a')) + QStringLiteral(".pdf")},
    };
    for (const auto &[name, safe] : cases)
        EXPECT_EQ(safeFileName(name), safe) << name.left(40).toStdString();

    // Cut to whole characters: 100 two-unit emoji (400 bytes) keep 50 (200 bytes), none split.
    QString emoji;
    for (int i = 0; i < 100; ++i)
        emoji += QString::fromUcs4(U"\U0001F600", 1);
    const QString cut = safeFileName(emoji);
    EXPECT_EQ(cut.toUtf8().size(), 200);
    // QString counts UTF-16 units, two for each emoji, so left(100) is the first 50 of them.
    EXPECT_EQ(cut, emoji.left(100));
    // An extension of 21 bytes or more is not kept apart.
    const QString longExtension = QString(190, QLatin1Char('b')) + QLatin1Char('.') + QString(30, QLatin1Char('e'));
    // The whole name is 190 + 1 + 30 = 221 bytes and is cut from the end to 200. Had the extension
    // been kept apart, only 169 of the letters in front would have fitted, which the next check
    // rules out.
    EXPECT_EQ(safeFileName(longExtension).toUtf8().size(), 200);
    EXPECT_TRUE(safeFileName(longExtension).startsWith(QString(190, QLatin1Char('b'))));
}

TEST(AttachmentFileType, FollowsTheTypeThenTheExtension)
{
    struct Case {
        const char *mime;
        const char *name;
        const char *icon;
        QRgb color;
    };
    // An image type wins over a .pdf name, and a PDF type needs no extension. With a type that
    // says nothing, the extension decides, whatever its case. A name without a dot has no
    // extension, so "docx" alone gets the general icon.
    const Case cases[] = {
        {"image/png", "a.pdf", "image", 0x8E6B8E},
        {"application/pdf", "a", "picture_as_pdf", 0xB0432A},
        {"application/x", "A.DOCX", "description", 0x3E5766},
        {"application/x", "a.xls", "table_chart", 0x7A8560},
        {"application/x", "a.pptx", "slideshow", 0xC79472},
        {"application/x", "a.7z", "folder_zip", 0x8A9199},
        {"application/x", "a.wav", "audio_file", 0x8A9199},
        {"application/x", "a.mov", "video_file", 0x8A9199},
        {"application/x", "docx", "insert_drive_file", 0x8A9199},
    };
    for (const Case &c : cases) {
        models::Attachment attachment;
        attachment.mimeType = QString::fromLatin1(c.mime);
        attachment.originalFilename = QString::fromLatin1(c.name);
        const FileType type = attachmentFileType(attachment);
        EXPECT_EQ(type.iconName, QString::fromLatin1(c.icon)) << c.name;
        // The mask drops the alpha byte, which rgb() fills in and the table leaves out.
        EXPECT_EQ(type.color.rgb() & 0xFFFFFF, c.color) << c.name;
    }
}

// Sets just the two fields that the folder tests vary: the id and the name given by the uploader.
models::Attachment attachmentNamed(const QString &id, const QString &name)
{
    models::Attachment attachment;
    attachment.id = id;
    attachment.originalFilename = name;
    return attachment;
}

TEST(DownloadFolder, IsPrivateAndEveryPathStaysInsideIt)
{
    // Declared before the folder so that it is destroyed after it; the folder's files lie inside
    // this directory.
    QTemporaryDir cache;
    // Left by an earlier run that did not tidy up.
    ASSERT_TRUE(QDir().mkpath(cache.filePath("downloads/run-old/x")));
    DownloadFolder folder(cache.path());
    // Both the id and the name try to climb out, since either could end up in the path.
    const QString escaping = folder.pathFor(attachmentNamed("../../id", "../../x"));
    const QString root = QFileInfo(folder.root()).canonicalFilePath();
    // The canonical path has links and ".." resolved, so it shows where the file would really
    // land. It is empty for a directory that does not exist, so this also proves that pathFor has
    // made it. The slash after the root keeps a sibling whose name merely begins the same from
    // passing.
    EXPECT_TRUE(QFileInfo(QFileInfo(escaping).absolutePath()).canonicalFilePath().startsWith(root + "/"))
        << escaping.toStdString();
    EXPECT_EQ(QFileInfo(escaping).fileName(), "x");
    // The permissions are masked to the bits that must be off and compared with none, so the
    // owner's rights do not matter here.
    EXPECT_EQ(QFileInfo(folder.root()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                          | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    // The leftovers of the earlier run are cleared by the time a new folder is in use.
    EXPECT_FALSE(QFileInfo::exists(cache.filePath("downloads/run-old")));
    // Two attachments with one name do not meet.
    EXPECT_NE(folder.pathFor(attachmentNamed("a", "same.pdf")), folder.pathFor(attachmentNamed("b", "same.pdf")));
}

TEST(RefusedToOpen, ExecutablesScriptsAndDesktopEntriesAreNeverOpened)
{
    QTemporaryDir dir;
    // The file is closed when the lambda returns, so its bytes are on disk before the check reads
    // them.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    struct Case {
        const char *name;
        QByteArray bytes;
        bool refused;
    };
    // The name and the content can each give a file away: "notes.txt" is refused for its first
    // line, and "program" has no extension at all. Documents, pictures and plain words pass. The
    // ELF mark is written as two literals because the E would otherwise be read as part of the hex
    // escape.
    const Case cases[] = {
        {"launcher.desktop", "[Desktop Entry]\nType=Application\nExec=sh -c 'rm -rf ~'\n", true},
        {"run.sh", "#!/bin/sh\necho hi\n", true},
        {"notes.txt", "#!/bin/sh\necho hi\n", true}, // a script whatever its name
        {"program", QByteArray("\x7F" "ELF\x02\x01\x01", 7) + QByteArray(64, '\0'), true},
        {"tool.py", "#!/usr/bin/env python3\nprint(1)\n", true},
        {"report.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", false},
        {"photo.png", encodedPicture({8, 8}, "PNG"), false},
        {"plain.txt", "just some words\n", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isRefusedToOpen(write(QString::fromLatin1(c.name), c.bytes)), c.refused) << c.name;
}

TEST(AttachmentList, OneMalformedEntryIsSkippedNotTheWholeList)
{
    // A complete entry that reads as it is. The two bad ones below each differ from it in a single
    // field, so a skip can only come from that field.
    const auto entry = [](const char *id) {
        return toolkit::json::Json{{"id", id},
                                   {"filename", "f"},
                                   {"original_filename", "a.pdf"},
                                   {"mime_type", "application/pdf"},
                                   {"size_bytes", 3},
                                   {"created_at", "2026-01-01T10:00:00Z"},
                                   {"download_url", "/attachments/x/content"}};
    };
    // One entry has a field of the wrong type, the other lacks a field; both are dropped without
    // an error.
    toolkit::json::Json broken = entry("b");
    broken["size_bytes"] = "three";
    toolkit::json::Json missing = entry("c");
    missing.erase("download_url");
    // The bad entries sit between the good ones, so this also shows that reading goes on after a
    // failure and that the order is kept.
    const QList<models::Attachment> list =
        readAttachmentList(toolkit::json::Json::array({entry("a"), broken, missing, entry("d")}));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id, "a");
    EXPECT_EQ(list[1].id, "d");
    // Leniency ends at the entries: an answer that is not a list is an error, not an empty list.
    EXPECT_THROW((void)readAttachmentList(toolkit::json::Json::object()), api::ApiRequestError);
}

TEST(ImageUrl, TheTokenNeverStaysAndRelativeAddressesJoinTheApi)
{
    const QString base = QStringLiteral("http://127.0.0.1:8787");
    // The address is cut at the token, so what follows goes too: "x=1&token=abc&y=2" leaves only
    // "x=1". An address that is already absolute keeps its own host and is not joined to the base.
    const std::pair<const char *, const char *> cases[] = {
        {"/attachments/a/content?token=abc", "http://127.0.0.1:8787/attachments/a/content"},
        {"/attachments/a/content?x=1&token=abc&y=2", "http://127.0.0.1:8787/attachments/a/content?x=1"},
        {"https://cdn.example.com/a.png?token=abc", "https://cdn.example.com/a.png"},
        {"/attachments/a/content", "http://127.0.0.1:8787/attachments/a/content"},
    };
    for (const auto &[url, expected] : cases)
        EXPECT_EQ(image_viewer::stripTokenFromUrl(url, base), expected) << url;
    EXPECT_EQ(image_viewer::stripTokenFromUrl("/a?token=x"), "/a") << "no base: stays relative";

    // The token goes out only with addresses of the API. The same host on another port already
    // counts as foreign, and an empty token yields no header instead of a blank one.
    EXPECT_EQ(image_viewer::authImageHeaders(base + "/a", "t", base).value("Authorization"), "Bearer t");
    EXPECT_FALSE(image_viewer::authImageHeaders("http://127.0.0.1:9999/a", "t", base).contains("Authorization"));
    EXPECT_FALSE(image_viewer::authImageHeaders(base + "/a", "", base).contains("Authorization"));
}

TEST(ImageFormatSniff, ReadsTheSignatureOnlyWhenTheBytesHoldIt)
{
    // The lengths are given because several samples contain zero bytes, at which a plain literal
    // would end. Signatures that are cut short count as other. Behind "ftyp" the brand decides:
    // "heic" and "avif" are pictures, "mp42" is not. "ftyp" is a literal of its own because its f
    // would otherwise join the hex escape before it.
    const std::pair<QByteArray, ImageFormat> cases[] = {
        {QByteArray("\xFF\xD8\xFF\xE0", 4), ImageFormat::jpeg},
        {QByteArray("\x89PNG\r\n\x1A\n", 8), ImageFormat::png},
        {QByteArray("\x89PNG\r\n", 6), ImageFormat::other},
        {QByteArray("GIF89a"), ImageFormat::gif},
        {QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), ImageFormat::webp},
        {QByteArray("RIFF1234567"), ImageFormat::other}, // 11 bytes: too short for "WEBP"
        {QByteArray("\0\0\0\x18" "ftypheic", 12), ImageFormat::heif},
        {QByteArray("\0\0\0\x18" "ftypavif", 12), ImageFormat::heif},
        {QByteArray("\0\0\0\x18" "ftypmp42", 12), ImageFormat::other},
        {QByteArray("%PDF-1.4"), ImageFormat::other},
    };
    for (const auto &[bytes, format] : cases)
        EXPECT_EQ(sniffImageFormat(bytes), format) << bytes.toHex().toStdString();
}

TEST(ReadAttachmentFile, TenMebibytesOfAnythingAndLargerPicturesUpTo64)
{
    struct Case {
        const char *name;
        qint64 size;
        bool picture;
        bool passes;
    };
    // The limit itself still passes and one byte more does not. Beyond it only pictures are let
    // through, up to their own limit of 64 MiB, which the last row exceeds.
    const Case cases[] = {
        {"10 MiB of anything", kMaxAttachmentBytes, false, true},
        {"one byte more", kMaxAttachmentBytes + 1, false, false},
        {"a 30 MB picture", 30 * 1024 * 1024, true, true},
        {"a 70 MB picture", 70 * 1024 * 1024, true, false},
    };
    for (const Case &c : cases) {
        PickedFile file;
        // The label doubles as the file name and has no extension, so only the bytes can mark a
        // picture.
        file.name = QString::fromLatin1(c.name);
        QByteArray bytes(c.size, 'x');
        // Swaps the first eight bytes for a PNG signature and keeps the size. The rest stays
        // filler, so the picture is recognized by its signature and not by decoding it.
        if (c.picture)
            bytes.replace(0, 8, QByteArray("\x89PNG\r\n\x1A\n", 8));
        file.bytes = std::move(bytes);
        // Both ways out check the expectation, so an oversized file that is let through fails the
        // test just as a refused good one does.
        try {
            const UploadFile upload = readAttachmentFile(file);
            EXPECT_TRUE(c.passes) << c.name;
            EXPECT_EQ(upload.bytes.size(), c.size) << c.name;
        } catch (const api::AppFailureError &error) {
            EXPECT_FALSE(c.passes) << c.name;
            EXPECT_EQ(error.failure().kind(), api::FailureKind::validation);
            // The refusal carries a fixed message and is not retryable, because the same file
            // would be too big the next time as well.
            EXPECT_EQ(error.failure().message(), kFileTooBigMessage);
            EXPECT_FALSE(error.failure().retryable());
        }
    }
}

TEST(PreparedSize, RoundsHalvesAwayFromZeroAndKeepsAtLeastOnePixel)
{
    // The longer side is brought down to 2048 and the other follows in proportion: 6000 × 4000
    // gives 1365.3, so 1365, and 3000 × 2200 gives 1501.9, so 1502. For 100000 × 10 the short side
    // would be 0.2 and round to nothing, so it is held at 1. A side of exactly 2048 is left alone.
    const std::pair<QSize, QSize> cases[] = {
        {{4000, 3000}, {2048, 1536}}, {{6000, 4000}, {2048, 1365}}, {{2048, 100}, {2048, 100}},
        {{4096, 1}, {2048, 1}},        {{3000, 2200}, {2048, 1502}}, {{100000, 10}, {2048, 1}},
        {{4096, 3}, {2048, 2}}, // 1.5 goes up
    };
    for (const auto &[size, prepared] : cases)
        EXPECT_EQ(preparedSize(size), prepared) << size.width() << "x" << size.height();
}

// Gives the size as a viewer would see it, with the orientation mark applied. Bytes that do not
// decode give an empty size, which matches no expected one.
QSize sizeOf(const QByteArray &bytes)
{
    // QBuffer takes a pointer to an array that it may change, so it gets a copy that outlives the
    // reader.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(512);
    return reader.read().size();
}

TEST(PrepareImageForUpload, ShrinksLargeJpegAndPngTurnsHeifIntoJpegAndLeavesTheRest)
{
    struct Case {
        const char *name;
        UploadFile in;
        const char *outName;
        const char *outMime; // "" keeps the given one
        QSize outSize;       // empty: the bytes stay as they came
    };
    // Qt writes no GIF: a one-pixel GIF whose screen says 3000 × 100.
    const QByteArray gif("GIF89a\xB8\x0B\x64\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                         "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
                         35);
    const QByteArray webp = encodedPicture({3000, 100}, "WEBP");
    // JPEG and PNG are rewritten only when a side is over 2048; GIF and WebP stay as they are even
    // at 3000 wide. A HEIC becomes JPEG although it is small, and its name follows, as does
    // ".jpeg", which turns into ".jpg". A HEIC that cannot be decoded goes on unchanged instead of
    // failing the upload. For the rotated JPEG the sides are swapped first: 3000 × 2200 stands as
    // 2200 × 3000 and shrinks to 1502 × 2048.
    const Case cases[] = {
        {"large JPEG", {encodedPicture({4000, 3000}, "JPEG"), "photo.jpeg", "image/jpeg"}, "photo.jpg",
         "image/jpeg", {2048, 1536}},
        {"large PNG", {encodedPicture({6000, 4000}, "PNG"), "plan.png", std::nullopt}, "plan.png", "image/png",
         {2048, 1365}},
        {"small PNG", {encodedPicture({1000, 800}, "PNG"), "small.png", std::nullopt}, "small.png", "", {}},
        {"GIF", {gif, "wide.gif", std::nullopt}, "wide.gif", "", {}},
        {"WebP", {webp, "wide.webp", std::nullopt}, "wide.webp", "", {}},
        {"11-byte RIFF", {QByteArray("RIFF1234567"), "odd.webp", std::nullopt}, "odd.webp", "", {}},
        {"HEIC", {encodedHeic({640, 480}), "IMG_1.HEIC", "image/heic"}, "IMG_1.jpg", "image/jpeg", {640, 480}},
        {"undecodable HEIC", {QByteArray("\0\0\0\x18" "ftypheic", 12) + QByteArray(50, '\0'), "bad.heic",
                              "image/heic"},
         "bad.heic", "", {}},
        {"EXIF-rotated JPEG",
         {jpegWithOrientation({3000, 2200}, 6), "turned.jpg", std::nullopt},
         "turned.jpg", "image/jpeg", {1502, 2048}},
    };
    for (const Case &c : cases) {
        // An empty input means that the fixture could not be made, so the test stops here instead
        // of blaming the preparation.
        ASSERT_FALSE(c.in.bytes.isEmpty()) << c.name << ": no fixture";
        const UploadFile out = runTask(prepareImageForUpload(c.in), std::chrono::seconds(60));
        EXPECT_EQ(out.name, QString::fromLatin1(c.outName)) << c.name;
        // An empty expected size marks the inputs that must come back untouched. They are compared
        // whole, and the checks for a rewritten picture are skipped.
        if (c.outSize.isEmpty()) {
            EXPECT_EQ(out, c.in) << c.name << " stays as it came";
            continue;
        }
        EXPECT_EQ(out.mimeType, QString::fromLatin1(c.outMime)) << c.name;
        EXPECT_EQ(sizeOf(out.bytes), c.outSize) << c.name;
        // The signature is checked apart from the declared type, so a picture relabelled without
        // being re-encoded would be caught.
        EXPECT_EQ(sniffImageFormat(out.bytes),
                  QString::fromLatin1(c.outMime) == "image/png" ? ImageFormat::png : ImageFormat::jpeg)
            << c.name;
    }
}

TEST(PrepareImageForUpload, ARotatedPictureComesOutUpright)
{
    // The red corner is top-left before the quarter turn clockwise, top-right after it.
    const QByteArray turned = jpegWithOrientation({3000, 2200}, 6);
    const UploadFile out = runTask(prepareImageForUpload({turned, "t.jpg", std::nullopt}), std::chrono::seconds(60));
    QImage image = QImage::fromData(out.bytes); // no transform applied: the pixels themselves
    // Had the pixels been left lying with only the mark to turn them, the size here would be 2048
    // × 1502.
    ASSERT_EQ(image.size(), QSize(1502, 2048));
    // JPEG does not keep colours exactly, so the corners are sampled ten pixels in and compared
    // with wide thresholds. Checking both corners tells a proper turn from one in the wrong
    // direction, which would have the same size.
    EXPECT_GT(qRed(image.pixel(image.width() - 10, 10)), 200);
    EXPECT_LT(qRed(image.pixel(10, 10)), 100);
}

} // namespace
