/*
 * Builds small HTML pages and answers requests with them. registerSiteRoutes ties two paths to
 * handlers that hold their fixed text; these go through replyPage, which sets status and body, and
 * sitePage, which assembles the markup and passes each title and paragraph through escaped.
 * Callers therefore hand over plain text: markup in it would show up as text.
 */
#include "server/site/site_pages.h"

#include "server/http/route_table.h"

#include <httplib.h>

namespace server {

namespace {

std::string escaped(const std::string &text)
{
    std::string out;
    // The input's size is a lower bound, since escaping only lengthens the text; the string grows
    // if needed.
    out.reserve(text.size());
    // One pass over the input, so the ampersand of an inserted entity is not escaped again, as it
    // could be with successive replacements. Bytes of multi-byte UTF-8 characters never equal
    // these ASCII characters and go through unchanged.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

void terms(const Call &call)
{
    replyPage(call, 200, "Terms of Service",
              {"Varnoset runs on a server that you or your organisation operate. Whoever runs "
               "the server decides who may create an account on it and keeps the data stored "
               "there.",
               "You may use Varnoset for your own tasks, notes and plans. Do not use it to store "
               "content you have no right to keep, or to attack the server or other accounts.",
               "The software comes as it is, without warranty. You can delete your account at "
               "any time from the profile screen; its data is removed from the server with it."});
}

void privacy(const Call &call)
{
    replyPage(call, 200, "Privacy Policy",
              {"Everything you enter in Varnoset is stored on the server the application is "
               "connected to, and nowhere else. The server sends no data to outside services.",
               "The server keeps your email address, your display name, a hash of your password "
               "and, for each signed-in device, its address and user agent, so that you can see "
               "and end your sessions.",
               "Deleting your account removes its data from the server."});
}

} // namespace

std::string sitePage(const std::string &title, const std::vector<std::string> &paragraphs)
{
    // The style is inline, so the browser needs no second request for the page's look. An empty
    // paragraph list still gives a complete page with its heading.
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<title>" + escaped(title) + " · Varnoset</title>"
                       "<style>body{font-family:system-ui,sans-serif;max-width:40rem;margin:3rem auto;"
                       "padding:0 1.25rem;line-height:1.55;color:#1f2328}h1{font-size:1.6rem}</style>"
                       "</head><body><h1>" + escaped(title) + "</h1>\n";
    for (const std::string &paragraph : paragraphs)
        page += "<p>" + escaped(paragraph) + "</p>\n";
    return page + "</body></html>\n";
}

void replyPage(const Call &call, int status, const std::string &title,
               const std::vector<std::string> &paragraphs)
{
    call.response.status = status;
    call.response.set_content(sitePage(title, paragraphs), "text/html; charset=utf-8");
}

void registerSiteRoutes(RouteTable &routes)
{
    routes.get("/terms.html", terms, Access::Anyone);
    routes.get("/privacy.html", privacy, Access::Anyone);
}

} // namespace server
