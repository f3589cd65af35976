#pragma once

namespace server {

class RouteTable;

// "/organizations" and "/people": the caller's lists (archived ones on request), one record,
// create under the client's id (a replay answers the stored record, a deleted one comes back),
// updates of the keys present with their version check, archive, unarchive and soft delete.
void registerPeopleRoutes(RouteTable &routes);

} // namespace server
