// Attachments over HTTP: stored by id in the data folder, listed per item oldest first, read back
// only by their owner with a name that cannot break the header, deleted with their file, sized
// from the picture's head, and refused past 10 MiB.
#include "server/attachments/attachment_routes.h"
#include "server/attachments/image_head.h"
#include "tests/server/account_client.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QUuid>
#include <gtest/gtest.h>

#include <string>

namespace server_tests::attachments {
namespace {

// The braces QUuid adds by default are dropped, so the id can go straight into a JSON field or a
// URL path.
std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Encodes a plain picture in memory through Qt's own writers. When Qt has no writer for the
// format, save fails and the result is an empty string, so a caller that can't count on the format
// has to test for that.
std::string encoded(int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

class AttachmentRoutesTest : public SignedInServerTest {
protected:
    AttachmentRoutesTest() : SignedInServerTest(true) {}

    // Posts the form as Ann unless another account is given. A lost connection becomes status 0,
    // which no expected status matches, so a test fails with a message instead of dereferencing an
    // empty result.
    Reply upload(httplib::MultipartFormDataItems items, const Account *as = nullptr)
    {
        const httplib::Result result =
            m_client->Post("/attachments", (as ? *as : m_ann).auth(), items);
        if (!result)
            return {0, Json("no reply"), {}};
        // An empty body is left as JSON null and not handed to the parser.
        Reply reply{result->status, Json(), result->headers};
        if (!result->body.empty())
            reply.body = jsonBody(result);
        return reply;
    }
    // Builds the usual three-part form, sent as Ann. The two plain fields carry an empty file name
    // and type; only the "file" part has both.
    Reply uploadTo(const std::string &kind, const std::string &id, const std::string &name,
                   const std::string &bytes, const std::string &type = "application/pdf")
    {
        return upload({{"file", bytes, name, type}, {"entity_type", kind, "", ""}, {"entity_id", id, "", ""}});
    }
    // The client chooses the note's id, so it is known without reading the reply. EXPECT is used
    // because ASSERT returns without a value and can't be used in a function that returns one.
    std::string note()
    {
        const std::string id = uuid();
        EXPECT_EQ(callAs(m_ann, "POST", "/notes", Json{{"id", id}, {"title", "N"}}).status, 201);
        return id;
    }
    // Returns the raw result because the body is the file's bytes, not JSON. Unlike in upload, a
    // null account here means no credentials at all.
    httplib::Result content(const std::string &url, const Account *as)
    {
        return as ? m_client->Get(url.c_str(), as->auth()) : m_client->Get(url.c_str());
    }
    // Reads the folder afresh on each call, so a test can compare it before and after a request. A
    // folder that doesn't exist gives an empty list.
    QStringList storedFiles()
    {
        return QDir(server().dataDir() + "/attachments").entryList(QDir::Files);
    }
};

TEST_F(AttachmentRoutesTest, StoredByIdListedOldestFirstAndReadBackByTheOwnerOnly)
{
    const std::string n = note();
    const Reply first = uploadTo("note", n, "../../report \"final\".pdf", "%PDF-1.4 first");
    ASSERT_EQ(first.status, 201) << first.body;
    const Reply second = uploadTo("note", n, "b.txt", "second", "text/plain");
    ASSERT_EQ(second.status, 201) << second.body;
    const std::string id = first.body["id"].get<std::string>();
    EXPECT_EQ(first.body["original_filename"], "../../report \"final\".pdf");
    EXPECT_EQ(first.body["mime_type"], "application/pdf");
    // "%PDF-1.4" is 8 bytes, the space 1 and "first" 5, which makes 14.
    EXPECT_EQ(first.body["size_bytes"], 14);
    EXPECT_EQ(first.body["download_url"], "/attachments/" + id + "/content");
    // The size fields are absent, not null or zero, for a file that is no picture.
    EXPECT_FALSE(first.body.contains("width"));
    // The user's name never reaches the folder: the files are named by id.
    QStringList expected{QString::fromStdString(id),
                         QString::fromStdString(second.body["id"].get<std::string>())};
    // QDir lists by name while the ids come in upload order, so both sides must be in name order
    // before they are compared.
    expected.sort();
    EXPECT_EQ(storedFiles(), expected);

    const Reply list = callAs(m_ann, "GET", "/attachments/entity/note/" + n);
    ASSERT_EQ(list.status, 200) << list.body;
    ASSERT_TRUE(list.body.is_array());
    ASSERT_EQ(list.body.size(), 2u);
    EXPECT_EQ(list.body[0]["id"], id);
    EXPECT_EQ(list.body[1]["id"], second.body["id"]);

    const httplib::Result bytes = content("/attachments/" + id + "/content", &m_ann);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->status, 200);
    EXPECT_EQ(bytes->body, "%PDF-1.4 first");
    EXPECT_EQ(bytes->get_header_value("Content-Type"), "application/pdf");
    // The client library decodes header values, so the encoded form is checked below.
    EXPECT_TRUE(bytes->get_header_value("Content-Disposition")
                    .starts_with("attachment; filename=\".._.._report _final_.pdf\";"));

    const httplib::Result bare = content("/attachments/" + id + "/content", nullptr);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 401);
    // A signed-in stranger gets 404, the same answer as for a deleted attachment, while a caller
    // without credentials gets 401.
    const httplib::Result other = content("/attachments/" + id + "/content", &m_bob);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
}

TEST_F(AttachmentRoutesTest, TheListNamesAKindOfItemThatIsTheCallers)
{
    const std::string n = note();
    struct Case {
        std::string path;
        const Account *as;
        int status;
    };
    // "project" is not an accepted kind, hence 400. "task" is accepted, but the id belongs to a
    // note, so nothing is found. A malformed id also counts as not found, not as a bad request.
    const Case cases[] = {
        {"/attachments/entity/note/" + n, &m_ann, 200},
        {"/attachments/entity/project/" + n, &m_ann, 400},
        {"/attachments/entity/note/" + n, &m_bob, 404},
        {"/attachments/entity/task/" + n, &m_ann, 404},
        {"/attachments/entity/note/not-a-uuid", &m_ann, 404},
    };
    for (const Case &c : cases)
        EXPECT_EQ(callAs(*c.as, "GET", c.path).status, c.status) << c.path;
    // An item without attachments answers with an empty array, not null.
    EXPECT_EQ(callAs(m_ann, "GET", "/attachments/entity/note/" + n).body, Json::array());
}

TEST_F(AttachmentRoutesTest, AnUploadNeedsAFileAndAnItemOfTheCallers)
{
    const std::string n = note();
    EXPECT_EQ(upload({{"entity_type", "note", "", ""}, {"entity_id", n, "", ""}}).status, 400);
    // A kind without an id is refused, although leaving out both is allowed, as the loose upload
    // below shows.
    EXPECT_EQ(upload({{"file", "x", "a.txt", "text/plain"}, {"entity_type", "note", "", ""}}).status, 400);
    EXPECT_EQ(uploadTo("project", n, "a.txt", "x").status, 400);
    EXPECT_EQ(uploadTo("note", n, "a.txt", "x", "text/plain").status, 201);
    EXPECT_EQ(upload({{"file", "x", "a.txt", "text/plain"}, {"entity_type", "note", "", ""},
                      {"entity_id", n, "", ""}},
                     &m_bob)
                  .status,
              422)
        << "Bob cannot attach to Ann's note";
    // A file on nothing (a picture pasted into the scratch pad).
    const Reply loose = upload({{"file", "x", "a.txt", ""}});
    ASSERT_EQ(loose.status, 201) << loose.body;
    // A part sent without a type is stored under the generic binary type.
    EXPECT_EQ(loose.body["mime_type"], "application/octet-stream");
    // The two files are Ann's accepted upload to her note and the loose one.
    EXPECT_EQ(storedFiles().size(), 2) << "refused uploads leave no file";
}

TEST_F(AttachmentRoutesTest, PicturesAreSizedFromTheirHead)
{
    const std::string n = note();
    struct Case {
        const char *format;
        int width;
        int height;
    };
    // Width and height differ in each case, so swapping them would fail the test.
    for (const Case &c : {Case{"PNG", 64, 48}, Case{"JPEG", 300, 200}, Case{"GIF", 7, 9}}) {
        const std::string bytes = encoded(c.width, c.height, c.format);
        if (bytes.empty())
            continue; // no writer for the format in this Qt
        // Neither the name "p" nor the type "image/x" tells the format, so it has to be found from
        // the bytes.
        const Reply reply = uploadTo("note", n, "p", bytes, "image/x");
        ASSERT_EQ(reply.status, 201) << c.format;
        EXPECT_EQ(reply.body["width"], c.width) << c.format;
        EXPECT_EQ(reply.body["height"], c.height) << c.format;
    }
}

TEST(AttachmentDownload, TheNameCannotBreakTheHeader)
{
    // In the quoted name, quotes, slashes, semicolons and line breaks each become an underscore,
    // as does each byte outside ASCII: the two bytes of "ï" give two. The filename* part keeps the
    // full name, percent-encoded byte by byte.
    const std::pair<std::string, std::string> cases[] = {
        {"../../report \"final\".pdf",
         "attachment; filename=\".._.._report _final_.pdf\"; filename*=UTF-8''..%2F..%2Freport%20%22final%22.pdf"},
        {"a;b\r\nSet-Cookie: x", "attachment; filename=\"a_b__Set-Cookie: x\"; filename*=UTF-8''a%3Bb%0D%0ASet-Cookie%3A%20x"},
        {"na\xC3\xAFve.txt", "attachment; filename=\"na__ve.txt\"; filename*=UTF-8''na%C3%AFve.txt"},
    };
    for (const auto &[name, header] : cases)
        EXPECT_EQ(server::attachmentContentDisposition(name), header) << name;
}

TEST(ImageHead, ReadsTheSizeOfEachFormatFromItsFirstBytes)
{
    // The three WebP headers, written by hand: lossy, lossless and extended.
    std::string lossy = std::string("RIFF\0\0\0\0WEBPVP8 ", 16) + std::string(18, '\0');
    // Sizes are little-endian: 0x90 then 0x01 is 0x0190, or 400, and 0x2C then 0x01 is 0x012C, or
    // 300. The explicit lengths given to std::string keep the zero bytes, which would otherwise
    // end the literal early.
    lossy[26] = char(0x90); // 400
    lossy[27] = char(0x01);
    lossy[28] = char(0x2C); // 300
    lossy[29] = char(0x01);
    std::string lossless = std::string("RIFF\0\0\0\0WEBPVP8L\0\0\0\0\x2f", 21);
    // width - 1 = 99, height - 1 = 49 packed in 14 bits each.
    const std::uint32_t bits = 99u | (49u << 14);
    for (int i = 0; i < 4; ++i)
        lossless += char((bits >> (8 * i)) & 0xff);
    lossless += std::string(8, '\0');
    std::string extended = std::string("RIFF\0\0\0\0WEBPVP8X", 16) + std::string(8, '\0');
    // Three bytes, low one first: 0x00031F is 799, and 0x000257 below is 599.
    extended += std::string("\x1f\x03\x00", 3); // width - 1 = 799
    extended += std::string("\x57\x02\x00", 3); // height - 1 = 599
    extended += std::string(4, '\0');

    struct Case {
        const char *name;
        std::string bytes;
        std::optional<server::PixelSize> size;
    };
    // Eleven bytes end before the "WEBP" tag, which fills bytes 8 to 11. The PNG cut at 20 bytes
    // still holds its width, at 16 to 19, but has lost the height that follows. Both must give no
    // size, and reading must stop at the end of the data.
    const Case cases[] = {
        {"PNG", encoded(64, 48, "PNG"), server::PixelSize{64, 48}},
        {"JPEG", encoded(300, 200, "JPEG"), server::PixelSize{300, 200}},
        {"WebP lossy", lossy, server::PixelSize{400, 300}},
        {"WebP lossless", lossless, server::PixelSize{100, 50}},
        {"WebP extended", extended, server::PixelSize{800, 600}},
        {"11-byte RIFF", std::string("RIFF1234567"), std::nullopt},
        {"a PNG cut short", encoded(64, 48, "PNG").substr(0, 20), std::nullopt},
        {"text", std::string("hello there, this is no picture"), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(server::imageHeadSize(c.bytes), c.size) << c.name;
}

TEST_F(AttachmentRoutesTest, DeletingTakesTheFileAndOnlyTheOwnerMayDelete)
{
    const std::string n = note();
    const Reply made = uploadTo("note", n, "a.pdf", "%PDF");
    const std::string id = made.body["id"].get<std::string>();
    EXPECT_EQ(callAs(m_bob, "DELETE", "/attachments/" + id).status, 404);
    // Bob's refused request must leave the file in place, not just answer 404.
    EXPECT_EQ(storedFiles().size(), 1);
    EXPECT_EQ(callAs(m_ann, "DELETE", "/attachments/" + id).status, 204);
    EXPECT_TRUE(storedFiles().isEmpty());
    EXPECT_EQ(callAs(m_ann, "GET", "/attachments/entity/note/" + n).body, Json::array());
    EXPECT_EQ(content("/attachments/" + id + "/content", &m_ann)->status, 404);
    // Deleting again is 404, not a second 204, because the record is gone as well as the file.
    EXPECT_EQ(callAs(m_ann, "DELETE", "/attachments/" + id).status, 404);
}

TEST_F(AttachmentRoutesTest, TenMebibytesPassAndOneByteMoreIsRefused)
{
    const std::string n = note();
    // The limit applies to the file's own bytes: the form around them makes the first request
    // larger than 10 MiB, and it still passes.
    const std::size_t limit = 10 * 1024 * 1024;
    EXPECT_EQ(uploadTo("note", n, "a.bin", std::string(limit, 'a')).status, 201);
    EXPECT_EQ(uploadTo("note", n, "b.bin", std::string(limit + 1, 'a')).status, 413);
    // Past the library's payload limit the body is refused before the route reads it.
    EXPECT_EQ(uploadTo("note", n, "c.bin", std::string(limit + 128 * 1024, 'a')).status, 413);
    // Only the first upload is on disk; neither refusal leaves a partial file.
    EXPECT_EQ(storedFiles().size(), 1);
}

} // namespace
} // namespace server_tests::attachments
