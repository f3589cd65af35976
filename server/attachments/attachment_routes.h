#pragma once

#include <string>

namespace server {

class RouteTable;

// Files on notes and tasks, kept in the data folder's "attachments" folder under their ids:
// "GET /attachments/entity/{kind}/{id}" (the item's, oldest first), "POST /attachments"
// (multipart "file", optional "entity_type" and "entity_id"), "DELETE /attachments/{id}" and
// "GET /attachments/{id}/content" (the bytes, to their owner only).
void registerAttachmentRoutes(RouteTable &routes);

// The Content-Disposition a download answers with: an ASCII stand-in of the name in the quoted
// parameter and the UTF-8 name percent-encoded in filename*, neither able to end the header,
// start another parameter or name a folder.
[[nodiscard]] std::string attachmentContentDisposition(const std::string &name);

} // namespace server
