#include "server/http/json_reply.h"

#include <httplib.h>

namespace server {

void writeJson(httplib::Response &response, const Json &value, int status)
{
    response.status = status;
    response.set_content(toolkit::json::dump(value), "application/json");
}

void writeError(httplib::Response &response, int status, std::string_view message)
{
    writeJson(response, Json{{"message", std::string(message)}}, status);
}

std::optional<Json> readJsonBody(const httplib::Request &request, httplib::Response &response)
{
    QString error;
    std::optional<Json> body = toolkit::json::tryParse(std::string_view(request.body), &error);
    if (!body) {
        // The parser's text starts with an internal tag such as "[json.exception.parse_error.101] ".
        const qsizetype tagEnd = error.indexOf(QStringLiteral("] "));
        const QString detail = tagEnd >= 0 ? error.mid(tagEnd + 2) : error;
        writeError(response, 400,
                   ("Request body is not valid JSON: " + detail).toStdString());
    }
    return body;
}

} // namespace server
