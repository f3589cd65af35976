#pragma once

namespace server {

class RouteTable;
struct ServerOptions;

// Sign-in with Google, brokered here so that the application never sees Google's tokens:
//   GET  /auth/google/health    {"enabled": bool}
//   POST /auth/google/start     {"client_nonce"} -> {"authorization_url"}; the address finally
//                               sends the browser to varnoset://auth/google/callback with
//                               "code" and "state", or "error" ("access_denied" when declined)
//   POST /auth/google/complete  {"code", "state", "client_nonce"} -> {"user", "access_token",
//                               "refresh_token", "outcome"}; 401 unless all three belong to one
//                               attempt of the last 15 minutes; an attempt is used once
//
// This server holds no Google credentials, so it is disabled (health false, 404 elsewhere)
// unless ServerOptions::googleStandIn is set, which only tests do. Then a stand-in plays
// Google's side: the authorization address is
//   GET  /auth/google/stand-in/authorize?state=S[&email=E][&name=N][&decision=deny]
// which redirects at once as Google's consent page would (E and N: the Google account), and
// /auth/google/complete trades the code for that account itself.
void registerGoogleAuthRoutes(RouteTable &routes, const ServerOptions &options);

} // namespace server
