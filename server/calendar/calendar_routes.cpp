#include "server/calendar/calendar_routes.h"

#include "server/auth/email_address.h"
#include "server/auth/token_service.h"
#include "server/calendar/calendar_provider.h"
#include "server/calendar/event_expansion.h"
#include "server/http/route_table.h"
#include "server/store/record_values.h"
#include "server/users/user_records.h"
#include "toolkit/time/timestamp.h"

#include <httplib.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace server::calendar {

namespace {

// 15 minutes from the connect request until complete: both the consent page and complete compare
// against the expiry that connect stored.
constexpr std::int64_t kConsentLifetimeMs = 15LL * 60 * 1000;
// A mirror exactly this old still counts as fresh, because the callers test with a strict "greater
// than".
constexpr std::int64_t kMirrorFreshMs = 30LL * 1000;
// 732 days are 63,244,800,000 ms, more than 32 bits hold, so the product has to start as a long
// long.
constexpr std::int64_t kLongestRangeMs = 732LL * 24 * 3600 * 1000;
// Bounds the state and the code that callers send, before either is hashed and looked up.
constexpr std::size_t kMaximumSecretLength = 512;
// The consent page redirects here with either a code or an error, and with the state in both
// cases.
constexpr char kCallbackLink[] = "varnoset://calendar/google/callback";
constexpr char kNotAvailable[] = "Google Calendar is not available on this server.";
constexpr char kExpired[] = "That connection has expired. Connect again.";
// Accounts, mirrored events and preferences are all recorded under this one kind, with the account
// id as the record.
constexpr char kChangeKind[] = "calendar_events";

// The most event requests each user had in flight at once, for the test routes.
struct InFlight {
    // Guards byUser; the counting handlers and the test route that reports the counts run on
    // different threads.
    std::mutex mutex;
    // An entry stays after its count falls back to 0, so the peak can still be read once the
    // requests are over.
    std::map<std::string, std::pair<int, int>> byUser; // now, most
};

// A function-local static is initialised once even when several request threads arrive together.
InFlight &inFlight()
{
    static InFlight counts;
    return counts;
}

// How long each events request waits before it answers (test routes only), so a test sees how
// many a client has in flight.
std::atomic<int> &eventsDelayMs()
{
    // Atomic because one request's thread sets it while others read it.
    static std::atomic<int> delay{0};
    return delay;
}

// Counts one events request for as long as the object lives. The destructor also runs when the
// handler throws a RouteError, so refused requests leave the count again.
class InFlightCount final {
public:
    explicit InFlightCount(const std::string &userId)
        : m_userId(userId)
    {
        const std::lock_guard lock(inFlight().mutex);
        // A user's first request creates the pair as 0, 0. Both names are references into the map,
        // so the next line changes the stored counts.
        auto &[now, most] = inFlight().byUser[m_userId];
        // The increment comes first, so this request counts towards the peak: from now 1 and most
        // 1, a second overlapping request gives 2 and 2; after both end, a third gives 1 and
        // leaves 2.
        most = std::max(most, ++now);
    }
    ~InFlightCount()
    {
        const std::lock_guard lock(inFlight().mutex);
        --inFlight().byUser[m_userId].first;
    }
    // A copy would lower the count a second time when it is destroyed.
    InFlightCount(const InFlightCount &) = delete;
    InFlightCount &operator=(const InFlightCount &) = delete;

private:
    std::string m_userId;
};

// One row of calendar_accounts. The members stand in the order of kAccountColumns, since accountOf
// fills them by position.
struct AccountRow {
    std::string id;
    std::string email;
    bool readOnly = false;
    // Set when a sync finds the grant withdrawn, and cleared when the same address completes a
    // connection again.
    bool needsReauth = false;
    // A disconnected account keeps its row with this false, so that its id can be taken up again
    // later.
    bool connected = false;
    std::int64_t connectedAt = 0;
    // Milliseconds of the last sync, including one that found the grant withdrawn. Disconnecting
    // sets it to 0, which reads as stale.
    std::int64_t syncedAt = 0;
};

// Ends in a space because callers append their WHERE clause directly. Changing the column order
// means changing accountOf and AccountRow as well.
const char *const kAccountColumns =
    "SELECT id, email, read_only, needs_reauth, connected, connected_at, synced_at FROM calendar_accounts ";

// Expects a statement that was built from kAccountColumns and whose step() has just returned a
// row.
AccountRow accountOf(const Statement &row)
{
    return {row.text(0), row.text(1), row.boolean(2), row.boolean(3), row.boolean(4), row.int64(5), row.int64(6)};
}

// Oldest connection first; the id breaks ties between equal times, so the order is the same on
// each call.
std::vector<AccountRow> connectedAccounts(Database &database, const std::string &userId)
{
    Statement query(database, std::string(kAccountColumns) + "WHERE user_id = ? AND connected = 1 ORDER BY connected_at, id");
    query.bind(1, userId);
    std::vector<AccountRow> out;
    while (query.step())
        out.push_back(accountOf(query));
    return out;
}

// The caller's connected account, or 404: another user's id is no account of this caller.
AccountRow ownAccount(Database &database, const std::string &userId, const std::string &accountId)
{
    Statement query(database, std::string(kAccountColumns) + "WHERE user_id = ? AND id = ? AND connected = 1");
    query.bind(1, userId).bind(2, accountId);
    if (!query.step())
        throw RouteError{404, "Not found"};
    return accountOf(query);
}

// Leaves out the connected flag, which is true for the accounts its caller lists, and the sync
// time, which is the server's own bookkeeping.
Json accountJson(const AccountRow &account)
{
    return Json{{"id", account.id},
                {"email", account.email},
                {"connected_at", isoTimestamp(account.connectedAt)},
                {"read_only", account.readOnly},
                {"needs_reauth", account.needsReauth}};
}

// Owns the provider and the thread that refreshes mirrors. Handlers hold it through a shared_ptr,
// and the thread uses both this object and the ServerContext by reference, so the destructor joins
// the thread and the context has to outlive the service.
class CalendarService final {
public:
    CalendarService(std::string dataDir, int refreshSeconds)
        : provider(std::move(dataDir)), m_refreshPeriod(refreshSeconds)
    {
    }
    ~CalendarService()
    {
        {
            // The flag changes under the mutex the refresher waits with; otherwise the change
            // could fall between its check of the flag and its sleep, and the wake-up would be
            // missed until the period ran out.
            const std::lock_guard lock(m_refreshMutex);
            m_stopping = true;
        }
        m_refreshWake.notify_all();
        // Without any sync there is no thread to join. Otherwise the join waits for a refresh
        // round that is already running.
        if (m_refresher.joinable())
            m_refresher.join();
    }
    CalendarService(const CalendarService &) = delete;
    CalendarService &operator=(const CalendarService &) = delete;

    StandInCalendarProvider provider;

    // As the real service tells of changes unasked, every connected account's mirror is brought
    // up to date each refresh period, from the first request on (which brings the context).
    void startRefreshing(ServerContext &context)
    {
        // Each sync comes through here, so call_once keeps it to a single thread however many
        // requests arrive first.
        std::call_once(m_refreshStarted, [this, &context] {
            m_refresher = std::thread([this, &context] {
                std::unique_lock lock(m_refreshMutex);
                // wait_for returns false when the period ran out with m_stopping still false,
                // which means a refresh is due, and true once m_stopping is set, which ends the
                // loop. The predicate is also checked before sleeping, so a stop that came during
                // a refresh is seen at once.
                while (!m_refreshWake.wait_for(lock, m_refreshPeriod, [this] { return m_stopping; })) {
                    // The mutex is free during the refresh, so the destructor can set m_stopping
                    // without waiting for the round to finish.
                    lock.unlock();
                    refreshAll(context);
                    lock.lock();
                }
            });
        });
    }

    // Brings one account's mirror up to date with the provider; full when `full` or when a token
    // is gone. A withdrawn grant marks the account instead. Records the change kind when
    // anything changed.
    void sync(ServerContext &context, const std::string &userId, const std::string &accountId, bool full)
    {
        startRefreshing(context);
        // Reading the account, updating its calendars and stamping the time all happen in this one
        // write, so the mirror rows and the tokens that account for them move together.
        runWrite(context, userId, [&](WriteScope &write) {
            Database &database = write.database();
            Statement query(database, std::string(kAccountColumns) + "WHERE user_id = ? AND id = ?");
            query.bind(1, userId).bind(2, accountId);
            // An unknown account is left alone: no stamp and no change record.
            if (!query.step())
                return;
            const AccountRow account = accountOf(query);
            // The row's values are in `account` by now, so the statement is released before the
            // same table is updated below.
            query.reset();
            bool changed = false;
            if (provider.revoked(database, account.email)) {
                // Marks the account at the first sync that finds the grant withdrawn; later ones
                // change nothing, so clients are told once and not at every sync. The mirrored
                // events stay where they are.
                if (!account.needsReauth) {
                    Statement mark(database, "UPDATE calendar_accounts SET needs_reauth = 1 WHERE user_id = ? AND id = ?");
                    mark.bind(1, userId).bind(2, accountId).run();
                    changed = true;
                }
            } else {
                // The ids the provider lists now; what the mirror knows beyond these is stale.
                std::vector<std::string> present;
                for (const ProviderCalendar &calendar : provider.calendars(database, account.email)) {
                    present.push_back(calendar.id);
                    // The call stands left of ||, so it runs for each calendar. With the operands
                    // swapped, the first changed calendar would keep the rest from being synced.
                    changed = syncCalendar(write, account, calendar.id, full) || changed;
                }
                // Calendars the provider no longer has leave the mirror.
                Statement known(database, "SELECT calendar_id FROM calendar_mirror_calendars WHERE user_id = ? AND account_id = ?");
                known.bind(1, userId).bind(2, accountId);
                // The stale ids are collected first and deleted after the query is reset, so no
                // rows are removed from a table that is still being stepped through.
                std::vector<std::string> stale;
                while (known.step())
                    if (std::find(present.begin(), present.end(), known.text(0)) == present.end())
                        stale.push_back(known.text(0));
                known.reset();
                for (const std::string &calendarId : stale) {
                    // Takes the token row too, since that row is what makes the mirror know the
                    // calendar.
                    dropMirror(database, userId, accountId, calendarId, true);
                    changed = true;
                }
            }
            // Runs for a withdrawn grant and for a sync without changes as well; otherwise each
            // read would take the account for stale and sync it again.
            Statement stamp(database, "UPDATE calendar_accounts SET synced_at = ? WHERE user_id = ? AND id = ?");
            stamp.bind(1, write.now()).bind(2, userId).bind(3, accountId).run();
            // A sync that found nothing new records no change, so clients are not sent to read the
            // same events again.
            if (changed)
                write.changed(kChangeKind, accountId);
        });
    }

    // Every connected account of the user whose mirror is older than the fresh time.
    void syncStale(ServerContext &context, const std::string &userId)
    {
        // Taken once, so all accounts are measured against the same moment even if the first syncs
        // take long.
        const std::int64_t now = nowMilliseconds();
        // The list is read in a transaction of its own, which ends before the loop; each sync then
        // opens its own write.
        const std::vector<AccountRow> accounts =
            context.database.transaction([&] { return connectedAccounts(context.database, userId); });
        for (const AccountRow &account : accounts)
            if (now - account.syncedAt > kMirrorFreshMs)
                sync(context, userId, account.id, false);
    }

private:
    // One round of the refresh thread over the connected accounts of all users. Accounts with
    // needs_reauth set are left out until a new consent clears the flag.
    void refreshAll(ServerContext &context)
    {
        try {
            const auto accounts = context.database.transaction([&] {
                Statement query(context.database,
                                "SELECT user_id, id FROM calendar_accounts WHERE connected = 1 AND needs_reauth = 0");
                std::vector<std::pair<std::string, std::string>> out;
                while (query.step())
                    out.emplace_back(query.text(0), query.text(1));
                return out;
            });
            // Works on a copied list after the reading transaction has ended, with one write per
            // account.
            for (const auto &[userId, accountId] : accounts)
                sync(context, userId, accountId, false);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "calendar refresh failed: %s\n", error.what());
        }
    }

    // Deletes the mirrored events of one calendar. With `withToken` the calendar's own row goes as
    // well, for a calendar the provider dropped; without it the row stays, because syncCalendar
    // writes a new token into it right afterwards.
    static void dropMirror(Database &database, const std::string &userId, const std::string &accountId,
                           const std::string &calendarId, bool withToken)
    {
        Statement events(database, "DELETE FROM calendar_mirror_events WHERE user_id = ? AND account_id = ? AND calendar_id = ?");
        events.bind(1, userId).bind(2, accountId).bind(3, calendarId).run();
        if (!withToken)
            return;
        Statement token(database, "DELETE FROM calendar_mirror_calendars WHERE user_id = ? AND account_id = ? AND calendar_id = ?");
        token.bind(1, userId).bind(2, accountId).bind(3, calendarId).run();
    }

    // Applies the provider's changes for one calendar and returns whether the mirror may now
    // differ. It picks a token, asks for the changes, clears the old rows if everything was read
    // again, applies the events and stores the next token. It has to run inside the caller's
    // write.
    bool syncCalendar(WriteScope &write, const AccountRow &account, const std::string &calendarId, bool full)
    {
        Database &database = write.database();
        const std::string &userId = write.userId();
        // Stays empty for a full sync and for a calendar the mirror does not know yet; both then
        // read everything.
        std::string token;
        if (!full) {
            Statement query(database, "SELECT sync_token FROM calendar_mirror_calendars WHERE user_id = ? AND account_id = ? AND calendar_id = ?");
            query.bind(1, userId).bind(2, account.id).bind(3, calendarId);
            if (query.step())
                token = query.text(0);
        }
        ChangeSet changes = provider.listChanges(database, account.email, calendarId, token, write.now());
        bool everything = token.empty();
        // The old token cannot be continued from, so this second call, with an empty token,
        // replaces the first answer including its nextToken.
        if (changes.gone) {
            changes = provider.listChanges(database, account.email, calendarId, {}, write.now());
            everything = true;
        }
        bool changed = false;
        // A complete reading carries no tombstones, so an event deleted at the provider would stay
        // in the mirror for good unless the old rows are cleared first.
        if (everything) {
            Statement count(database, "SELECT COUNT(*) FROM calendar_mirror_events WHERE user_id = ? AND account_id = ? AND calendar_id = ?");
            count.bind(1, userId).bind(2, account.id).bind(3, calendarId);
            // Replacing existing rows counts as a change even if the same events come back, as the
            // two sets are not compared. A calendar that was empty and stays empty reports none.
            changed = count.step() && count.int64(0) > 0;
            count.reset();
            dropMirror(database, userId, account.id, calendarId, false);
        }
        for (const ProviderEvent &event : changes.events) {
            changed = true;
            // A master's tombstone removes all rows of its uid: a series stored as a master and
            // two moved instances loses three rows here. A called-off instance has a recurrenceId
            // and goes on to the upsert below.
            if (event.cancelled && event.recurrenceId.empty()) {
                Statement drop(database, "DELETE FROM calendar_mirror_events WHERE user_id = ? AND account_id = ? "
                                         "AND calendar_id = ? AND uid = ?");
                drop.bind(1, userId).bind(2, account.id).bind(3, calendarId).bind(4, event.uid).run();
                continue;
            }
            // Masters are stored with an empty recurrence_id and instances with their own, so a
            // changed event overwrites exactly its own row. A cancelled instance is kept as a row,
            // so its VEVENT still reaches expandEvents along with the master's.
            Statement put(database, "INSERT INTO calendar_mirror_events (user_id, account_id, calendar_id, uid, "
                                    "recurrence_id, ics) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (user_id, account_id, "
                                    "calendar_id, uid, recurrence_id) DO UPDATE SET ics = excluded.ics");
            put.bind(1, userId).bind(2, account.id).bind(3, calendarId).bind(4, event.uid).bind(5, event.recurrenceId)
                .bind(6, event.ics).run();
        }
        // Written even when no events came, so that the next sync starts from the newest token; an
        // old one would in time pass the provider's lifetime and force a complete reading.
        Statement keep(database, "INSERT INTO calendar_mirror_calendars (user_id, account_id, calendar_id, sync_token) "
                                 "VALUES (?, ?, ?, ?) ON CONFLICT (user_id, account_id, calendar_id) "
                                 "DO UPDATE SET sync_token = excluded.sync_token");
        keep.bind(1, userId).bind(2, account.id).bind(3, calendarId).bind(4, changes.nextToken).run();
        return changed;
    }

    // The wait between two rounds; the time a round takes comes on top of it.
    std::chrono::seconds m_refreshPeriod;
    std::once_flag m_refreshStarted;
    // Guards m_stopping and is the mutex of m_refreshWake; the mirror itself is not protected by
    // it.
    std::mutex m_refreshMutex;
    std::condition_variable m_refreshWake;
    bool m_stopping = false;
    // Empty until the first sync starts it.
    std::thread m_refresher;
};

// An empty or overlong secret gets the same answer as one that is expired or unknown, so the
// caller does not learn which of these it was.
std::string readSecret(const RequestBody &body, std::string_view key)
{
    std::string secret = body.requiredText(key);
    if (secret.empty() || secret.size() > kMaximumSecretLength)
        throw RouteError{400, kExpired};
    return secret;
}

// Exactly "true" sets the flag; a missing parameter, "1" or "TRUE" all count as false.
bool flagParam(const httplib::Request &request, const char *name)
{
    return request.has_param(name) && request.get_param_value(name) == "true";
}

// The message names all four parameters of the events route, whichever is missing, so the function
// fits that route alone. An empty value counts as missing.
std::string requiredParam(const httplib::Request &request, const char *name)
{
    if (!request.has_param(name) || request.get_param_value(name).empty())
        throw RouteError{400, "account_id, calendar_id, time_min and time_max are required."};
    return request.get_param_value(name);
}

// Turns a date-time parameter into milliseconds since the epoch. A missing value is refused by
// requiredParam and an unreadable one here, both with 400.
std::int64_t instantParam(const httplib::Request &request, const char *name)
{
    const std::optional<toolkit::time::Timestamp> at =
        toolkit::time::Timestamp::parse(QString::fromStdString(requiredParam(request, name)));
    if (!at)
        throw RouteError{400, std::string(name) + " is not a date-time."};
    return at->millisecondsSinceEpoch();
}

// Each handler that needs the service captures its own shared_ptr to it, which keeps the service
// and its refresh thread alive as long as a handler exists.
void registerStandInRoutes(RouteTable &routes, const std::shared_ptr<CalendarService> &service)
{
    routes.get("/calendar/google/accounts", [service](const Call &call) {
        // Syncing writes, so it comes before the read that builds the answer; the list then
        // already shows a needs_reauth that this sync has just set.
        service->syncStale(call.context, call.userId);
        call.replyRead([](Database &database, const std::string &userId) {
            Json list = Json::array();
            for (const AccountRow &account : connectedAccounts(database, userId))
                list.push_back(accountJson(account));
            return list;
        });
    });

    routes.get("/calendar/google/calendars", [service](const Call &call) {
        service->syncStale(call.context, call.userId);
        call.replyRead([&](Database &database, const std::string &userId) {
            Json list = Json::array();
            for (const AccountRow &account : connectedAccounts(database, userId)) {
                // The account stays in the accounts list with needs_reauth set, but offers no
                // calendars until it is connected again.
                if (account.needsReauth)
                    continue;
                for (const ProviderCalendar &calendar : service->provider.calendars(database, account.email))
                    list.push_back(Json{{"id", calendar.id},
                                        {"summary", calendar.summary},
                                        {"time_zone", calendar.timeZone},
                                        {"background_color", calendar.backgroundColor},
                                        {"foreground_color", "#FFFFFF"},
                                        {"access_role", calendar.accessRole},
                                        {"primary", calendar.primary},
                                        {"account_id", account.id},
                                        {"account_email", account.email}});
            }
            return list;
        });
    });

    routes.get("/calendar/google/connect", [](const Call &call) {
        // The plain state leaves the server in the URL below; the table holds its hash, and later
        // requests are matched by hashing what they send.
        const std::string state = TokenService::newRefreshToken();
        const std::int64_t now = nowMilliseconds();
        call.transaction([&](Database &database) {
            // Abandoned attempts are cleared here, each time someone connects, and not by a job of
            // their own.
            Statement sweep(database, "DELETE FROM calendar_connect_attempts WHERE expires_at <= ?");
            sweep.bind(1, now).run();
            Statement insert(database, "INSERT INTO calendar_connect_attempts (state_hash, user_id, read_only, "
                                       "expires_at) VALUES (?, ?, ?, ?)");
            // read_only is chosen now but takes effect in complete, which copies it from the
            // attempt to the account.
            insert.bind(1, TokenService::hashRefreshToken(state)).bind(2, call.userId).bind(3, flagParam(call.request, "read_only"))
                .bind(4, now + kConsentLifetimeMs).run();
        });
        // The state is base64url: it goes into the query as it is.
        call.reply(Json{{"url", call.context.origin + "/calendar/google/stand-in/authorize?state=" + state}});
    });

    // The consent page. With "email" (Allow) or "decision=deny" in the query it answers at once.
    routes.get("/calendar/google/stand-in/authorize", [](const Call &call) {
        // Open to anyone, so no signed-in user is at hand: the state alone ties the browser to the
        // attempt and its user. The first request gets the page, whose two forms send the state
        // back to this same address with either an email or decision=deny.
        const httplib::Request &request = call.request;
        const std::string state = request.get_param_value("state");
        const bool denied = request.get_param_value("decision") == "deny";
        const std::int64_t now = nowMilliseconds();
        if (state.empty() || state.size() > kMaximumSecretLength)
            throw RouteError{400, kExpired};
        if (!denied && !request.has_param("email")) {
            const std::optional<std::string> prefill = call.transaction([&](Database &database) -> std::optional<std::string> {
                // The page is shown while the attempt is unanswered and unexpired, with the user's
                // own e-mail as a suggestion they can change.
                Statement query(database, "SELECT u.email FROM calendar_connect_attempts a JOIN users u ON u.id = a.user_id "
                                          "WHERE a.state_hash = ? AND a.code_hash IS NULL AND a.expires_at > ?");
                query.bind(1, TokenService::hashRefreshToken(state)).bind(2, now);
                if (!query.step())
                    return std::nullopt;
                return query.text(0);
            });
            if (!prefill)
                throw RouteError{400, kExpired};
            // State and e-mail are escaped because both end up inside quoted HTML attributes. The
            // two-argument arg() fills %1 and %2 in one pass, so a "%2" inside the state is not
            // itself replaced.
            const QString stateText = QString::fromStdString(state).toHtmlEscaped();
            const QString page =
                QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>Connect Google Calendar</title></head>"
                               "<body><h1>Connect Google Calendar</h1><p>Varnoset asks to see your calendars and events.</p>"
                               "<form method=\"get\"><input type=\"hidden\" name=\"state\" value=\"%1\">"
                               "<label>Account <input type=\"email\" name=\"email\" value=\"%2\"></label> "
                               "<button type=\"submit\">Allow</button></form>"
                               "<form method=\"get\"><input type=\"hidden\" name=\"state\" value=\"%1\">"
                               "<input type=\"hidden\" name=\"decision\" value=\"deny\"><button type=\"submit\">Deny</button></form>"
                               "</body></html>")
                    .arg(stateText, QString::fromStdString(*prefill).toHtmlEscaped());
            call.response.set_content(page.toStdString(), "text/html; charset=utf-8");
            return;
        }
        const std::string email = normalizeEmail(request.get_param_value("email"));
        // A denial carries no email, so the address is checked when access is allowed.
        if (!denied && !isValidEmail(email))
            throw RouteError{400, "email is not valid."};
        const std::string code = TokenService::newRefreshToken();
        const bool waiting = call.transaction([&](Database &database) {
            if (denied) {
                // Denying deletes the attempt, so its state can no longer be completed or allowed.
                // Once an attempt has been allowed, code_hash is set and a denial finds no row.
                Statement drop(database, "DELETE FROM calendar_connect_attempts WHERE state_hash = ? AND code_hash IS NULL");
                drop.bind(1, TokenService::hashRefreshToken(state)).run();
                return database.changes() > 0;
            }
            // The code_hash IS NULL condition makes the first answer final: pressing Allow twice
            // changes one row and then none, and the second request gets 400 instead of a new
            // code.
            Statement grant(database, "UPDATE calendar_connect_attempts SET code_hash = ?, email = ? "
                                      "WHERE state_hash = ? AND code_hash IS NULL AND expires_at > ?");
            grant.bind(1, TokenService::hashRefreshToken(code)).bind(2, email).bind(3, TokenService::hashRefreshToken(state)).bind(4, now).run();
            return database.changes() > 0;
        });
        // No row was changed, so the state is unknown, already answered or, when allowing,
        // expired.
        if (!waiting)
            throw RouteError{400, kExpired};
        // The redirect hands the code and the state to the application through its own link
        // scheme; the application then posts both to complete.
        call.response.status = 302;
        call.response.set_header("Location", std::string(kCallbackLink)
                                                 + (denied ? "?error=access_denied&state=" + state
                                                           : "?code=" + code + "&state=" + state));
    }, Access::Anyone);

    routes.post("/calendar/google/complete", [service](const Call &call) {
        const RequestBody body = call.body();
        const std::string code = readSecret(body, "code");
        const std::string state = readSecret(body, "state");
        const std::int64_t now = nowMilliseconds();
        // Failures return nullopt, and the 400 is thrown after the write has ended, with one
        // message for all of them.
        const std::optional<std::string> accountId = call.write([&](WriteScope &write) -> std::optional<std::string> {
            Database &database = write.database();
            Statement query(database, "SELECT user_id, read_only, code_hash, email, expires_at FROM "
                                      "calendar_connect_attempts WHERE state_hash = ?");
            query.bind(1, TokenService::hashRefreshToken(state));
            if (!query.step())
                return std::nullopt;
            const std::string owner = query.text(0);
            const bool readOnly = query.boolean(1);
            const std::optional<std::string> codeHash = query.optionalText(2);
            const std::optional<std::string> email = query.optionalText(3);
            const std::int64_t expiresAt = query.int64(4);
            query.reset();
            // Another user's state is no state of this caller's, and is not spent by it.
            if (owner != call.userId)
                return std::nullopt;
            // Spent before the code is checked: a wrong code uses up the state too, and a second
            // try with the right one finds no row.
            Statement spend(database, "DELETE FROM calendar_connect_attempts WHERE state_hash = ?");
            spend.bind(1, TokenService::hashRefreshToken(state)).run();
            // A null code hash means that access was not yet allowed on the consent page. An
            // attempt expiring at exactly `now` is expired, in line with the sweep in connect and
            // the test when access is allowed.
            if (expiresAt <= now || !codeHash || *codeHash != TokenService::hashRefreshToken(code) || !email)
                return std::nullopt;
            service->provider.consent(database, *email, userTimeZone(database, call.userId), now);
            // The same address again keeps its account, and with it the user's choices.
            Statement existing(database, "SELECT id FROM calendar_accounts WHERE user_id = ? AND email = ?");
            existing.bind(1, call.userId).bind(2, *email);
            std::string id;
            // The lookup does not ask for connected = 1, so a disconnected account is found as
            // well and gets its old id back, to which the calendar preferences are tied.
            if (existing.step()) {
                id = existing.text(0);
                existing.reset();
                // An account that is still connected keeps its connected_at and so its place in
                // the list; one that was disconnected counts from now. read_only follows the new
                // choice in both cases.
                Statement update(database, "UPDATE calendar_accounts SET read_only = ?, needs_reauth = 0, connected = 1, "
                                           "connected_at = CASE connected WHEN 1 THEN connected_at ELSE ? END "
                                           "WHERE user_id = ? AND id = ?");
                update.bind(1, readOnly).bind(2, now).bind(3, call.userId).bind(4, id).run();
            } else {
                existing.reset();
                id = newId();
                Statement insert(database, "INSERT INTO calendar_accounts (user_id, id, email, read_only, connected_at) "
                                           "VALUES (?, ?, ?, ?, ?)");
                insert.bind(1, call.userId).bind(2, id).bind(3, *email).bind(4, readOnly).bind(5, now).run();
            }
            write.changed(kChangeKind, id);
            return id;
        });
        if (!accountId)
            throw RouteError{400, kExpired};
        // Runs after the write above because sync opens its own. It is full, so the mirror is
        // rebuilt under the new consent instead of continuing from an old token.
        service->sync(call.context, call.userId, *accountId, true);
        call.replyEmpty();
    });

    routes.get("/calendar/google/events", [service](const Call &call) {
        // Stands first so that the delay, the sync and the expansion all count as time in flight.
        const InFlightCount counting(call.userId);
        if (const int delay = eventsDelayMs().load(); delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const httplib::Request &request = call.request;
        const std::string accountId = requiredParam(request, "account_id");
        const std::string calendarId = requiredParam(request, "calendar_id");
        const std::int64_t from = instantParam(request, "time_min");
        const std::int64_t to = instantParam(request, "time_max");
        // Rules out empty and reversed ranges, so the length computed next is positive.
        if (to <= from)
            throw RouteError{400, "time_max must be after time_min."};
        // A range of exactly 732 days is still accepted.
        if (to - from > kLongestRangeMs)
            throw RouteError{400, "The range is longer than 732 days."};
        // Checked before any syncing, so an id that is not the caller's gets 404 and does not
        // cause a sync. It also yields the age of the mirror.
        const AccountRow before = call.transaction([&](Database &database) { return ownAccount(database, call.userId, accountId); });
        if (nowMilliseconds() - before.syncedAt > kMirrorFreshMs)
            service->sync(call.context, call.userId, accountId, false);
        call.replyRead([&](Database &database, const std::string &userId) {
            // Read again, because the sync above may have set needs_reauth and another request may
            // have disconnected the account in the meantime.
            const AccountRow account = ownAccount(database, userId, accountId);
            if (account.needsReauth)
                throw RouteError{403, "Google no longer accepts this account. Reconnect it."};
            // Looked up at the provider and not in the mirror, since failStatus is known there. An
            // id the account does not have gives 404.
            std::optional<ProviderCalendar> calendar;
            for (ProviderCalendar &one : service->provider.calendars(database, account.email))
                if (one.id == calendarId)
                    calendar = std::move(one);
            if (!calendar)
                throw RouteError{404, "Not found"};
            // Answers with the status that was set for this calendar, although the mirror may hold
            // events for it.
            if (calendar->failStatus)
                throw RouteError{*calendar->failStatus, "The calendar service did not answer."};
            // No time limit in the query: a series that began years before time_min can still have
            // instances in the range, and finding them is left to expandEvents.
            Statement rows(database, "SELECT ics FROM calendar_mirror_events WHERE user_id = ? AND account_id = ? AND calendar_id = ?");
            rows.bind(1, userId).bind(2, accountId).bind(3, calendarId);
            std::vector<std::string> events;
            while (rows.step())
                events.push_back(rows.text(0));
            ExpansionWindow window;
            window.fromMs = from;
            window.toMs = to;
            // The user's zone, read here again from their records; times from the request are
            // already absolute.
            window.userZone = userTimeZone(database, userId);
            window.selfEmail = account.email;
            // Ends in "eid=", so that an event's id can be appended to make a link to the event
            // page below.
            window.eventPageBase = call.context.origin + "/calendar/google/stand-in/event?eid=";
            return expandEvents(events, window);
        });
    });

    routes.get("/calendar/google/stand-in/event", [](const Call &call) {
        // The page shows the id it was given and looks nothing up. Anyone can open it with any
        // text, so the id is escaped before it goes into the HTML.
        const QString eid = QString::fromStdString(call.request.get_param_value("eid")).toHtmlEscaped();
        call.response.set_content(QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>Event</title>"
                                                 "</head><body><h1>Event</h1><p>%1</p></body></html>")
                                      .arg(eid)
                                      .toStdString(),
                                  "text/html; charset=utf-8");
    }, Access::Anyone);

    routes.remove("/calendar/google/disconnect", [](const Call &call) {
        const std::string accountId = call.request.get_param_value("account_id");
        // ownAccount is called for its 404 alone: an unknown, foreign or already disconnected
        // account stops here before anything is changed.
        call.write([&](WriteScope &write) {
            Database &database = write.database();
            (void)ownAccount(database, call.userId, accountId);
            // The row stays, so connecting the same address later revives this id. synced_at goes
            // to 0 so that the account then counts as stale.
            Statement off(database, "UPDATE calendar_accounts SET connected = 0, synced_at = 0 WHERE user_id = ? AND id = ?");
            off.bind(1, call.userId).bind(2, accountId).run();
            // A table name cannot be a bound parameter; both names are constants here. With the
            // calendar rows the sync tokens go too, so a later sync reads everything again.
            for (const char *table : {"calendar_mirror_events", "calendar_mirror_calendars"}) {
                Statement drop(database, std::string("DELETE FROM ") + table + " WHERE user_id = ? AND account_id = ?");
                drop.bind(1, call.userId).bind(2, accountId).run();
            }
            write.removed(kChangeKind, accountId);
        });
        call.replyEmpty();
    });
}

// Lets tests change what the provider holds. The mirror is not touched by these changes, so a
// client sees them after the next sync, which the sync route below can bring about at once.
void registerCalendarTestRoutes(RouteTable &routes, const std::shared_ptr<CalendarService> &service)
{
    routes.post("/_test/calendar/calendars", [service](const Call &call) {
        const RequestBody body = call.body();
        const std::string email = normalizeEmail(body.requiredText("email"));
        // The id serves as the summary when none is given; the other defaults make an owner's
        // calendar in UTC that is not primary and does not fail.
        ProviderCalendar calendar{body.requiredText("id"), body.text("summary").value_or(body.requiredText("id")),
                                  body.text("background_color").value_or("#3E5766"),
                                  body.text("access_role").value_or("owner"), "UTC", false, std::nullopt};
        call.transaction([&](Database &database) { service->provider.putCalendar(database, email, calendar); });
        call.replyEmpty();
    }, Access::Anyone);

    routes.post("/_test/calendar/events", [service](const Call &call) {
        const RequestBody body = call.body();
        const std::string email = normalizeEmail(body.requiredText("email"));
        const std::string calendarId = body.requiredText("calendar_id");
        // cancel_uid takes precedence: when it is given, ics is not read. Either way, false from
        // the provider becomes the 400 below.
        const bool done = call.transaction([&](Database &database) {
            if (const std::optional<std::string> uid = body.text("cancel_uid"))
                return service->provider.cancelEvent(database, email, calendarId, *uid);
            return service->provider.putEvents(database, email, calendarId, body.requiredText("ics"));
        });
        if (!done)
            throw RouteError{400, "Nothing was stored."};
        call.replyEmpty();
    }, Access::Anyone);

    routes.post("/_test/calendar/state", [service](const Call &call) {
        const RequestBody body = call.body();
        // A body with events_delay_ms sets the delay and nothing else; other fields in it are
        // ignored and no email is needed. The delay applies to the events requests of all users
        // until it is set again.
        if (const std::optional<std::int64_t> delay = body.integer("events_delay_ms")) {
            eventsDelayMs() = int(*delay);
            call.replyEmpty();
            return;
        }
        const std::string email = normalizeEmail(body.requiredText("email"));
        call.transaction([&](Database &database) {
            if (const std::optional<bool> revoked = body.boolean("revoked"))
                service->provider.setRevoked(database, email, *revoked);
            // Presence is tested apart from the value, because a present field without a number
            // clears the failure, while an absent one leaves it as it was.
            if (body.find("fail_status")) {
                const std::optional<std::int64_t> status = body.integer("fail_status");
                service->provider.setFailStatus(database, email, body.requiredText("calendar_id"),
                                                status ? std::optional<int>(int(*status)) : std::nullopt);
            }
            if (body.boolean("reset_record").value_or(false))
                service->provider.resetRecord(database, email, body.requiredText("calendar_id"), nowMilliseconds());
        });
        call.replyEmpty();
    }, Access::Anyone);

    // Syncs every connected account of the e-mail now, whatever its age.
    routes.post("/_test/calendar/sync", [service](const Call &call) {
        const std::string email = normalizeEmail(call.body().requiredText("email"));
        // The same address may be connected by several users, so this can return more than one
        // account, each with its own mirror to sync.
        const auto accounts = call.transaction([&](Database &database) {
            Statement query(database, "SELECT user_id, id FROM calendar_accounts WHERE email = ? AND connected = 1");
            query.bind(1, email);
            std::vector<std::pair<std::string, std::string>> out;
            while (query.step())
                out.emplace_back(query.text(0), query.text(1));
            return out;
        });
        for (const auto &[userId, accountId] : accounts)
            service->sync(call.context, userId, accountId, false);
        call.replyEmpty();
    }, Access::Anyone);

    routes.get("/_test/calendar/state", [](const Call &call) {
        Json most = Json::object();
        const std::lock_guard lock(inFlight().mutex);
        // Reports the peaks alone. They last as long as the process, so a test that compares them
        // has to reckon with earlier requests of the same user.
        for (const auto &[userId, counts] : inFlight().byUser)
            most[userId] = counts.second;
        call.reply(Json{{"most_event_requests_in_flight", most}});
    }, Access::Anyone);
}

// Stands in for the calendar routes when there is no provider. The lists answer with empty arrays,
// so a client shows no accounts instead of an error; connecting gives 503, and disconnecting 404
// since there is no account to disconnect.
void registerEmptyRoutes(RouteTable &routes)
{
    const auto empty = [](const Call &call) { call.reply(Json::array()); };
    routes.get("/calendar/google/accounts", empty);
    routes.get("/calendar/google/calendars", empty);
    routes.get("/calendar/google/events", empty);
    routes.get("/calendar/google/connect", [](const Call &) { throw RouteError{503, kNotAvailable}; });
    routes.post("/calendar/google/complete", [](const Call &) { throw RouteError{503, kNotAvailable}; });
    routes.remove("/calendar/google/disconnect", [](const Call &) { throw RouteError{404, "Not found"}; });
}

// Has the signature replyRead calls, so it is passed there directly. Preferences of disconnected
// accounts are listed too, as calendar_accounts is not consulted.
Json preferencesJson(Database &database, const std::string &userId)
{
    Statement query(database, "SELECT account_id, calendar_id, visible, color FROM calendar_preferences "
                              "WHERE user_id = ? ORDER BY account_id, calendar_id");
    query.bind(1, userId);
    Json list = Json::array();
    // A null colour stays null in the JSON, so the client can tell "no colour chosen" from a
    // colour.
    while (query.step())
        list.push_back(Json{{"account_id", query.text(0)},
                            {"calendar_id", query.text(1)},
                            {"visible", query.boolean(2)},
                            {"color", query.optionalText(3) ? Json(*query.optionalText(3)) : Json(nullptr)}});
    return list;
}

// Accepts # and six digits in either case: "#3E5766" has 7 characters and passes, while "#FFF" has
// 4 and fails.
bool isHexColour(const std::string &text)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// Checks the whole body before opening the write, then stores the preference as one row per
// account and calendar. The calendar id is checked for its length, not for whether the provider
// has such a calendar.
void putPreference(const Call &call)
{
    const RequestBody body = call.body();
    // An unknown key is refused and not skipped, so a misspelt field does not look as if it had
    // been saved.
    for (const auto &[key, value] : body.json().items())
        if (key != "account_id" && key != "calendar_id" && key != "visible" && key != "color")
            refuseField(key, "is not a calendar preference.");
    const std::string accountId = body.requiredText("account_id");
    const std::string calendarId = body.requiredText("calendar_id");
    if (calendarId.empty() || calendarId.size() > 1024)
        refuseField("calendar_id", "is not valid.");
    const Json &visible = body.value("visible");
    if (!visible.is_boolean())
        refuseField("visible", "must be true or false.");
    const Json &color = body.value("color");
    // The type is tested before get<std::string>(), which throws on a value that is not a string.
    if (!color.is_null() && !(color.is_string() && isHexColour(color.get<std::string>())))
        refuseField("color", "must be # and six hexadecimal digits, or null.");
    call.write([&](WriteScope &write) {
        // Does not ask for connected = 1, unlike ownAccount: preferences of the caller's
        // disconnected account can still be changed. Another user's account gives 404.
        Statement owned(write.database(), "SELECT 1 FROM calendar_accounts WHERE user_id = ? AND id = ?");
        owned.bind(1, call.userId).bind(2, accountId);
        if (!owned.step())
            throw RouteError{404, "Not found"};
        owned.reset();
        // Both values are replaced together, so a null colour in the request clears one stored
        // before.
        Statement put(write.database(), "INSERT INTO calendar_preferences (user_id, account_id, calendar_id, visible, color) "
                                        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (user_id, account_id, calendar_id) "
                                        "DO UPDATE SET visible = excluded.visible, color = excluded.color");
        put.bind(1, call.userId).bind(2, accountId).bind(3, calendarId).bind(4, visible.get<bool>())
            .bind(5, color.is_null() ? std::optional<std::string>() : std::optional<std::string>(color.get<std::string>()))
            .run();
        // What the events lists show follows the choice: every client reads them again.
        write.changed(kChangeKind, accountId);
    });
    call.replyEmpty();
}

} // namespace

} // namespace server::calendar

namespace server {

// The preferences routes are registered in either case, as they need the database and not the
// provider. Exactly one of the two sets for the other client paths follows, since both use the
// same paths.
void registerCalendarRoutes(RouteTable &routes, const ServerOptions &options)
{
    using namespace calendar;
    routes.get("/calendar/preferences", [](const Call &call) { call.replyRead(preferencesJson); });
    routes.put("/calendar/preferences", putPreference);
    if (!options.calendarStandIn) {
        registerEmptyRoutes(routes);
        return;
    }
    // Both sets of handlers share this one service and so the same provider and refresh thread.
    // The local pointer ends with this function; the copies in the handlers keep the service
    // alive.
    auto service = std::make_shared<CalendarService>(options.dataDir.toStdString(), options.calendarRefreshSeconds);
    registerStandInRoutes(routes, service);
    // The test routes are open to anyone and alter provider data, so they exist only when the
    // option asks for them.
    if (options.testRoutes)
        registerCalendarTestRoutes(routes, service);
}

} // namespace server
