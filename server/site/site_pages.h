#pragma once
// The few pages a browser opens on this server: the terms and the privacy policy the
// registration screen links to, and the answers to links sent by mail.

#include <string>
#include <vector>

namespace server {

class RouteTable;
struct Call;

// A small self-contained HTML page; the title and paragraphs are escaped.
[[nodiscard]] std::string sitePage(const std::string &title, const std::vector<std::string> &paragraphs);
void replyPage(const Call &call, int status, const std::string &title,
               const std::vector<std::string> &paragraphs);

//   GET /terms.html, GET /privacy.html
void registerSiteRoutes(RouteTable &routes);

} // namespace server
