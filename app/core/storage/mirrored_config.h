#pragma once
// A per-user configuration held three ways: shown by a unit, mirrored on this device, and kept on
// the server as a map of entries, each change sending only its own. A change is shown and
// mirrored at once; the sends of one entry go out one at a time in the order of its changes, so
// the server ends with the last one. A refusal takes back only those of its entries that still
// hold its values, so a later change stays. A server read keeps the entries changed here since it began. A change
// made while the sign-in is being restored waits and goes out once that sign-in proves the same
// user; any other outcome drops it, so it never lands over what the server took meanwhile.
//
// The unit owns one, calls enter() at every build, changes its value only through write() and
// shows what read() gives. An entry whose value is null is absent.

#include "toolkit/async/lifetime.h"
#include "toolkit/json/json.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace storage {

using toolkit::json::Json;

// Whose configuration a build holds.
struct MirrorScope {
    // None: nobody's; changes are not mirrored, sent or kept waiting.
    std::optional<QString> user;
    // False while the sign-in that named the user is still being restored.
    bool proven = false;
};

class Completion;

class MirroredConfig final {
public:
    struct Hooks {
        // The unit's entries as they show now (an object, by server key).
        std::function<Json()> shown;
        // Shows `entries` (all of the unit's entries) in place of the shown ones and mirrors
        // them; `changes` are the entries that made the difference, null for a removed one.
        std::function<void(const Json &entries, const Json &changes)> show;
        // Sends entries: true when they may stand (taken, queued offline, nobody signed in).
        // Never throws.
        std::function<QCoro::Task<bool>(Json entries)> push;
    };

    explicit MirroredConfig(Hooks hooks) : m_hooks(std::move(hooks)) {}
    MirroredConfig(const MirroredConfig &) = delete;
    MirroredConfig &operator=(const MirroredConfig &) = delete;

    // At every build, before its read starts. Drops the waiting entries unless the scope is
    // their user's; true when they are to be sent now (sendWaiting).
    [[nodiscard]] bool enter(MirrorScope scope);

    // Shows `changes` at once and sends them, or keeps them waiting while the sign-in is being
    // restored. True when the change stands; false when it was refused and taken back.
    QCoro::Task<bool> write(toolkit::async::Lifetime::Guard owner, Json changes);
    // Sends the entries that waited for the sign-in; a refusal takes them back.
    QCoro::Task<> sendWaiting(toolkit::async::Lifetime::Guard owner);
    // What `fetching` (started just now) brings, with every entry changed here since it began
    // or still waiting as it shows here; none without an answer or once `build` has ended.
    QCoro::Task<std::optional<Json>> read(toolkit::async::Lifetime::Guard build,
                                          QCoro::Task<std::optional<Json>> fetching);

    // Changes not sent yet, waiting for the sign-in.
    [[nodiscard]] const Json &waiting() const { return m_waiting; }

private:
    void stamp(const Json &changes);
    void takeBack(const Json &changes, const Json &before);
    QCoro::Task<bool> pushTracked(toolkit::async::Lifetime::Guard owner, Json changes);

    Hooks m_hooks;
    MirrorScope m_scope;
    // Counts changes; each entry keeps the count of its last one, so a read knows what came after
    // it began.
    quint64 m_changes = 0;
    std::map<std::string, quint64> m_changedAt;
    // The entries whose sending has not been answered yet (a read begun meanwhile may predate
    // them), each with the end of its last send, which the next one waits for.
    std::map<std::string, std::shared_ptr<Completion>> m_lastSendOf;
    Json m_waiting = Json::object();
    // What each waiting entry showed before it first waited, for a refusal.
    Json m_waitingBefore = Json::object();
    std::optional<QString> m_waitingUser;
    bool m_sendingWaiting = false;
};

} // namespace storage
