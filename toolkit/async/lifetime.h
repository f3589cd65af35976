#pragma once
// The one liveness token of async work. An owner holds a Lifetime; work that may outlive the
// owner takes a Guard before its first suspension (a coroutine frame or a lambda keeps a copy)
// and checks it after every one, before touching the owner. A Guard reads only its own shared
// token, never the owner, so checking it after the owner went is safe.
//
// Owner and guards stay on one thread (the UI thread): background workers get copies of data,
// never a guard.

#include <memory>

namespace toolkit::async {

class Lifetime final {
public:
    class Guard final {
    public:
        // A guard of nothing, never alive.
        Guard() = default;

        [[nodiscard]] bool alive() const { return !m_token.expired(); }
        explicit operator bool() const { return alive(); }

    private:
        friend class Lifetime;
        explicit Guard(std::weak_ptr<const int> token) : m_token(std::move(token)) {}
        std::weak_ptr<const int> m_token;
    };

    Lifetime();
    ~Lifetime() = default; // the token goes with it, and every guard with the token
    Lifetime(const Lifetime &) = delete;
    Lifetime &operator=(const Lifetime &) = delete;

    // Alive until renew(), end() or the Lifetime's destruction; dead when taken after end().
    [[nodiscard]] Guard guard() const { return Guard(m_token); }
    // Ends the guards taken so far; guards taken from now on are alive.
    void renew();
    // Ends the guards taken so far and every later one: for an owner that is going.
    void end() { m_token.reset(); }

private:
    std::shared_ptr<const int> m_token;
};

} // namespace toolkit::async
