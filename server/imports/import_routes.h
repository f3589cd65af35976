#pragma once

namespace server {

class RouteTable;

// The import of another app's export: "/imports/external-ids" (what the caller already imported
// from a source) and "/imports/batch" (up to 200 items of one kind, each made under its client id
// by the kind's own create, with one result per item).
void registerImportRoutes(RouteTable &routes);

} // namespace server
