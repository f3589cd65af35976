#pragma once
// The application's releases, open to anyone (a check runs before any sign-in):
//   GET /api/v1/app/version?platform=linux|windows&channel=stable&cohort=0..99
//       the published manifest with "download_url" at the TLS listener (the plain one without
//       it); with nothing published "0.0.0" for both versions and no digest or signature, which
//       keeps every client as it is. 400 for another platform, channel or cohort.
//   GET /api/v1/app/download/{file}
//       a bundle a published manifest names, streamed with its Content-Length; 404 otherwise.

namespace server {

class RouteTable;

void registerReleaseRoutes(RouteTable &routes);

} // namespace server
