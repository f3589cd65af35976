#pragma once
// The per-user change log behind "/sync/changes" and the realtime stream. A write records each
// entity it changed inside its own transaction; once committed, the hub wakes the streams of
// that user with the changed keys.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

// The entity keys clients know: "tasks", "goals", ... "links".
[[nodiscard]] bool isChangeKey(std::string_view entityKey);

// Inside the write's transaction: one entry of `entityKey` ("tasks", "projects", ...) for one
// entity id, an upsert or a deletion.
void recordChange(Database &database, std::string_view userId, std::string_view entityKey,
                  std::string_view entityId, bool deleted, std::int64_t nowMs);

// Wakes the realtime streams of a user after a commit, and counts the open streams. Thread-safe.
class ChangeHub final {
public:
    struct Wake final {
        std::set<std::string> keys;
        // Publications for this user may have dropped out of the kept window before this wait
        // saw them: the caller should treat every key as changed.
        bool missedSome = false;
        // Events for every stream (announce), as their JSON texts, oldest first.
        std::vector<std::string> announcements;
        [[nodiscard]] bool changed() const { return !keys.empty() || missedSome; }
        [[nodiscard]] bool empty() const { return !changed() && announcements.empty(); }
    };

    // After the transaction that recorded the changes has committed.
    void publish(const std::string &userId, const std::set<std::string> &entityKeys);
    // An event (its JSON text) for every open stream of every user: news that is no change of
    // anyone's data.
    void announce(std::string eventJson);

    // Waits up to `timeoutMs` for keys published for the user after `seen`; returns them and
    // moves `seen` on. An empty result means the wait timed out (or the hub is stopping).
    Wake waitFor(const std::string &userId, std::uint64_t &seen, std::int64_t timeoutMs);
    // The publication counter to start waiting from.
    [[nodiscard]] std::uint64_t current();
    // Ends every wait (server stop); later waits return at once.
    void stop();
    [[nodiscard]] bool stopping();

    // Takes a stream slot for the user unless they already hold perUser or all users hold
    // total; releaseStream gives it back.
    [[nodiscard]] bool acquireStream(const std::string &userId, int perUser, int total);
    void releaseStream(const std::string &userId);

private:
    struct Event {
        std::uint64_t number;
        std::string userId;
        std::set<std::string> keys;
        std::string announcement; // set for everyone's events
    };
    Wake collect(const std::string &userId, std::uint64_t &seen); // m_mutex held
    void keep(Event event);                                       // m_mutex held

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Event> m_recent; // bounded: the newest publications only
    std::uint64_t m_counter = 0;
    bool m_stopping = false;
    std::map<std::string, int> m_streams; // open streams per user
    int m_streamTotal = 0;
};

} // namespace server
