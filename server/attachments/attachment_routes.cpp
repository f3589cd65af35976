/*
 * Stores uploaded files on disk and their descriptions in the attachments table, and lists, serves
 * and deletes them per user. An attachment may belong to a note or task, or to nothing. The table
 * row decides whether an attachment exists: the handlers look it up by user and id, and the file
 * is found from the id alone. Upload therefore writes the file before the row, and deletion
 * removes the row before the file. Names and types sent by the client are cleaned on upload, since
 * both go back out as response headers.
 */
#include "server/attachments/attachment_routes.h"

#include "server/attachments/image_head.h"
#include "server/http/ownership.h"
#include "server/http/route_table.h"
#include "server/http/uuid_text.h"
#include "server/store/record_values.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <httplib.h>

#include <regex>

namespace server {

// Named, not anonymous: the server builds as one unity file, where anonymous helpers of
// different routes would meet.
namespace attachment_routes {

// The client's limit; the HTTP library's payload limit leaves room for the form around it.
constexpr std::size_t kMaximumFileBytes = 10 * 1024 * 1024;

bool isKind(const std::string &kind)
{
    return kind == "note" || kind == "task";
}

QString folderOf(const ServerContext &context)
{
    return context.options.dataDir + QStringLiteral("/attachments");
}

// Stored by id only: nothing the user named reaches the path.
QString pathOf(const ServerContext &context, const std::string &id)
{
    return folderOf(context) + QLatin1Char('/') + QString::fromStdString(id);
}

// "type/subtype" of token characters, else the generic type: the value goes back out as a
// header.
std::string cleanMimeType(const std::string &type)
{
    // "Image/PNG" becomes "image/png". "text/plain; charset=utf-8" does not match, because
    // parameters are not part of the shape, and is stored as the generic type. The length is
    // tested first, so the regex runs on at most 127 characters.
    static const std::regex shape(R"(^[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*/[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*$)");
    if (type.size() > 127 || !std::regex_match(type, shape))
        return "application/octet-stream";
    std::string lower = type;
    for (char &c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The stored name: the id and, when the user's name ends in a short plain extension, that.
std::string storedName(const std::string &id, const std::string &original)
{
    // Only the last extension counts: "archive.tar.gz" gives the id plus ".gz", and "notes" gives
    // the bare id. This name is only a column value; the file on disk has no extension.
    static const std::regex extension(R"(\.([A-Za-z0-9]{1,10})$)");
    std::smatch match;
    if (std::regex_search(original, match, extension))
        return id + "." + match[1].str();
    return id;
}

// Drops control characters and keeps every other byte, including those of UTF-8 text. Without the
// cast, bytes from 0x80 up could be negative and would be dropped too. The limit counts bytes, and
// a name with nothing left becomes "attachment".
std::string originalName(const std::string &given)
{
    std::string name;
    for (const char c : given)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            name += c;
    if (name.size() > 1024)
        name.resize(1024);
    return name.empty() ? std::string("attachment") : name;
}

// attachmentJson reads these columns by position, so a change to their order or number must be
// made in both places.
const char *const kSelect =
    "SELECT id, filename, original_filename, mime_type, size_bytes, width, height, created_at "
    "FROM attachments ";

Json attachmentJson(const Statement &row)
{
    const std::string id = row.text(0);
    Json object{{"id", id},
                {"filename", row.text(1)},
                {"original_filename", row.text(2)},
                {"mime_type", row.text(3)},
                {"size_bytes", row.int64(4)},
                {"created_at", isoTimestamp(row.int64(7))},
                {"download_url", "/attachments/" + id + "/content"}};
    if (!row.isNull(5))
        object["width"] = row.int64(5);
    if (!row.isNull(6))
        object["height"] = row.int64(6);
    return object;
}

// The user is part of the condition, so another user's attachment looks the same as one that does
// not exist.
std::optional<Json> findAttachment(Database &database, const std::string &userId, const std::string &id)
{
    Statement query(database, std::string(kSelect) + "WHERE user_id = ? AND id = ?");
    query.bind(1, userId).bind(2, id);
    if (!query.step())
        return std::nullopt;
    return attachmentJson(query);
}

void listForEntity(const Call &call)
{
    const std::string kind = call.request.matches[1].str();
    if (!isKind(kind))
        throw RouteError{400, "The kind must be note or task."};
    const std::string entityId = call.pathUuid("Not found", 2);
    // The ownership check and the list share one transaction, so both see the same state. The
    // WriteScope is there because requireOwned takes one; nothing is written through it. The rowid
    // settles the order of attachments made in the same millisecond.
    call.reply(call.transaction([&](Database &database) {
        const WriteScope reading(database, call.userId, nowMilliseconds());
        requireOwned(reading, kind, entityId, RouteError{404, "Not found"});
        Statement query(database, std::string(kSelect)
                                      + "WHERE user_id = ? AND entity_type = ? AND entity_id = ? "
                                        "ORDER BY created_at, rowid");
        query.bind(1, call.userId).bind(2, kind).bind(3, entityId);
        Json list = Json::array();
        while (query.step())
            list.push_back(attachmentJson(query));
        return list;
    }));
}

// A missing field and an empty one differ: an empty entity_type counts as given, and is then
// refused as an unknown kind.
std::optional<std::string> formField(const httplib::Request &request, const char *key)
{
    if (!request.has_file(key))
        return std::nullopt;
    return request.get_file_value(key).content;
}

void upload(const Call &call)
{
    const httplib::Request &request = call.request;
    if (!request.is_multipart_form_data() || !request.has_file("file"))
        throw RouteError{400, "A file is required."};
    const httplib::MultipartFormData file = request.get_file_value("file");
    // Exactly 10485760 bytes are accepted; one byte more is refused.
    if (file.content.size() > kMaximumFileBytes)
        throw RouteError{413, "That file is too big to attach. The limit is 10 MB."};
    const std::optional<std::string> kind = formField(request, "entity_type");
    const std::optional<std::string> entityId = formField(request, "entity_id");
    // With neither field the attachment is stored unlinked, and both columns are NULL.
    if (kind.has_value() != entityId.has_value())
        throw RouteError{400, "entity_type and entity_id go together."};
    if (kind && !isKind(*kind))
        refuseField("entity_type", "must be note or task.");
    if (entityId && !isUuid(*entityId))
        refuseField("entity_id", "must be a UUID.");

    const std::string id = newId();
    const std::string original = originalName(file.filename);
    // Only the first 64 KB are examined; substr shortens the range for a smaller file. With no
    // size found, width and height are stored as NULL and left out of the JSON.
    const std::optional<PixelSize> size = imageHeadSize(std::string_view(file.content).substr(0, 65536));

    // The file first, outside the store; a refused or failed write takes it away again.
    if (!QDir().mkpath(folderOf(call.context)))
        throw std::runtime_error("cannot create the attachments folder");
    const QString path = pathOf(call.context, id);
    // QSaveFile writes to a temporary file and puts it under the final name only on commit, so a
    // failure before that leaves no partial file at the path.
    QSaveFile saving(path);
    if (!saving.open(QIODevice::WriteOnly)
        || saving.write(file.content.data(), qint64(file.content.size())) != qint64(file.content.size())
        || !saving.commit())
        throw std::runtime_error("cannot write the attachment file");
    try {
        const Json reply = call.write([&](WriteScope &write) {
            // Checked in the same write as the insert, so the row is not linked to a note or task
            // that was removed in between.
            if (kind)
                requireOwned(write, *kind, *entityId, unknownReference("entity_id", *kind));
            Statement insert(write.database(),
                             "INSERT INTO attachments (user_id, id, entity_type, entity_id, filename, "
                             "original_filename, mime_type, size_bytes, width, height, created_at) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, call.userId).bind(2, id).bind(3, kind).bind(4, entityId)
                .bind(5, storedName(id, original)).bind(6, original)
                .bind(7, cleanMimeType(file.content_type.empty() ? std::string("application/octet-stream")
                                                                 : file.content_type))
                .bind(8, std::int64_t(file.content.size()))
                .bind(9, size ? std::optional<std::int64_t>(size->width) : std::nullopt)
                .bind(10, size ? std::optional<std::int64_t>(size->height) : std::nullopt)
                .bind(11, write.now())
                .run();
            // The row was inserted just above in this write, so the lookup finds it. Reading it
            // back gives the reply the same form as a list entry.
            return *findAttachment(write.database(), call.userId, id);
        });
        call.reply(reply, 201);
    } catch (...) {
        // Rethrowing keeps the original error, such as the unknown reference from the ownership
        // check, for the reply.
        QFile::remove(path);
        throw;
    }
}

void removeAttachment(const Call &call)
{
    const std::string id = call.pathUuid();
    call.write([&](WriteScope &write) {
        if (!findAttachment(write.database(), call.userId, id))
            throw RouteError{404, "Not found"};
        Statement remove(write.database(), "DELETE FROM attachments WHERE user_id = ? AND id = ?");
        remove.bind(1, call.userId).bind(2, id).run();
    });
    // Reached only when the write went through. If it throws, the row stays and still has its
    // file.
    QFile::remove(pathOf(call.context, id));
    call.replyEmpty();
}

void content(const Call &call)
{
    const std::string id = call.pathUuid();
    const std::optional<Json> found = call.transaction(
        [&](Database &database) { return findAttachment(database, call.userId, id); });
    if (!found)
        throw RouteError{404, "Not found"};
    QFile file(pathOf(call.context, id));
    // A row whose file cannot be opened is answered like an unknown id.
    if (!file.open(QIODevice::ReadOnly))
        throw RouteError{404, "Not found"};
    const QByteArray bytes = file.readAll();
    call.response.set_header("Content-Disposition",
                             attachmentContentDisposition((*found)["original_filename"].get<std::string>()));
    // Tells browsers to keep to the stored type and not to guess another from the bytes.
    call.response.set_header("X-Content-Type-Options", "nosniff");
    call.response.set_content(bytes.constData(), std::size_t(bytes.size()),
                              (*found)["mime_type"].get<std::string>());
}

} // namespace attachment_routes

// Builds the header with the name in two forms: a plain ASCII one for older clients and a
// percent-encoded UTF-8 one. "é.png" is the bytes C3 A9 followed by ".png", so the plain form is
// "__.png" and the encoded one "%C3%A9.png".
std::string attachmentContentDisposition(const std::string &name)
{
    std::string plain;
    std::string encoded;
    static const char *const hex = "0123456789ABCDEF";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // A quote or backslash would end or escape the quoted string, and a line break would end
        // the header, so these become "_" in the plain form.
        const bool safe = byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\' && c != '/' && c != ';'
                          && c != '%';
        plain += safe ? c : '_';
        if (std::isalnum(byte) || c == '.' || c == '-' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            // The high four bits give the first digit and the low four the second: C3 is 12 and 3,
            // so "C" and "3".
            encoded += hex[byte >> 4];
            encoded += hex[byte & 15];
        }
    }
    return "attachment; filename=\"" + plain + "\"; filename*=UTF-8''" + encoded;
}

void registerAttachmentRoutes(RouteTable &routes)
{
    // The first group is the kind and the second the entity's id; the handler reads them by these
    // numbers.
    routes.get(R"(/attachments/entity/([^/]+)/([^/]+))", attachment_routes::listForEntity);
    routes.post("/attachments", attachment_routes::upload, Access::SlowWrite);
    routes.remove(R"(/attachments/([^/]+))", attachment_routes::removeAttachment);
    routes.get(R"(/attachments/([^/]+)/content)", attachment_routes::content);
}

} // namespace server
