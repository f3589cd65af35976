#pragma once
// The session a request or a cache write belongs to: the server, the signed-in user and the
// sign-in generation. Two scopes are the same session only when all three agree, so a second
// sign-in of the same user is a new scope too.

#include <QString>

#include <cstdint>

namespace session {

struct SessionScope final {
    // The server's scope key (the same key its cache folder and stored session use).
    QString server;
    // Empty while nobody is signed in.
    QString userId;
    // Advances at every sign-in and sign-out of the window.
    std::uint64_t generation = 0;

    friend bool operator==(const SessionScope &, const SessionScope &) = default;
};

} // namespace session
