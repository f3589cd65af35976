#pragma once
// What a unit declaration is: a name (or none), a life rule, a retry rule, and for units made by
// a family the family and the argument. Units are cheap values; two are the same unit when they
// share a declaration (a plain unit) or a family and an equal argument.

#include <QHash>
#include <QString>

#include <chrono>
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>

namespace toolkit::state {

enum class Life {
    Kept,    // lives until its container ends or it is invalidated
    Dropped, // disposed as soon as nothing watches or listens to it
};

// Misuse of the container (a handle used after disposal, a cycle); never retried.
class ProgrammingError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

using RetryDelay = std::optional<std::chrono::milliseconds>;
// Given the retries already made and the failure: the delay before the next, or none to stop.
using RetryRule = RetryDelay (*)(int retriesMade, const std::exception_ptr &error);

// 200 ms doubled for every retry already made, at most 6.4 s, at most 10 retries; programming
// errors (std::logic_error and what derives from it) are not retried.
RetryDelay defaultRetry(int retriesMade, const std::exception_ptr &error);
RetryDelay neverRetry(int retriesMade, const std::exception_ptr &error);

// ---- Arguments of family units ----------------------------------------------------------

template<typename A>
struct ArgumentPrinter {
    static QString print(const A &value)
    {
        if constexpr (std::is_convertible_v<const A &, QString>)
            return QString(value);
        else if constexpr (std::is_same_v<A, bool>)
            return value ? QStringLiteral("true") : QStringLiteral("false");
        else if constexpr (std::is_arithmetic_v<A>)
            return QString::number(value);
        else if constexpr (requires { value.toString(); })
            return value.toString();
        else
            return toString(value); // found by argument-dependent lookup
    }
};

template<typename... As>
struct ArgumentPrinter<std::tuple<As...>> {
    static QString print(const std::tuple<As...> &values)
    {
        QString text = QStringLiteral("(");
        bool first = true;
        std::apply(
            [&](const auto &...v) {
                ((text += (first ? QString() : QStringLiteral(", "))
                          + ArgumentPrinter<std::decay_t<decltype(v)>>::print(v),
                  first = false),
                 ...);
            },
            values);
        return text + QLatin1Char(')');
    }
};

// An argument of several values is a record that brings its own parentheses.
template<typename A>
inline constexpr bool kPrintsOwnParentheses = requires { A::kPrintsAsRecord; };
template<typename... As>
inline constexpr bool kPrintsOwnParentheses<std::tuple<As...>> = true;

template<typename A>
std::size_t hashArgument(const A &value)
{
    if constexpr (requires { std::hash<A>()(value); })
        return std::hash<A>()(value);
    else if constexpr (requires { qHash(value); })
        return std::size_t(qHash(value));
    else {
        std::size_t seed = 0;
        std::apply([&](const auto &...v) { ((seed = seed * 31 + hashArgument(v)), ...); }, value);
        return seed;
    }
}

class ArgumentBase {
public:
    virtual ~ArgumentBase() = default;
    [[nodiscard]] virtual bool equals(const ArgumentBase &other) const = 0;
    [[nodiscard]] virtual std::size_t hash() const = 0;
    [[nodiscard]] virtual QString print() const = 0;
    [[nodiscard]] virtual bool printsOwnParentheses() const = 0;
};

template<typename A>
class Argument final : public ArgumentBase {
public:
    explicit Argument(A v) : value(std::move(v)) {}
    bool equals(const ArgumentBase &other) const override
    {
        const auto *o = dynamic_cast<const Argument *>(&other);
        return o && (o == this || o->value == value);
    }
    std::size_t hash() const override { return hashArgument(value); }
    QString print() const override { return ArgumentPrinter<A>::print(value); }
    bool printsOwnParentheses() const override { return kPrintsOwnParentheses<A>; }

    const A value;
};

// ---- Declarations and units -------------------------------------------------------------

class Container;
class ElementBase;

struct Declaration {
    std::optional<QString> name;
    Life life = Life::Kept;
    RetryRule retry = defaultRetry;
    const char *kind = "unit";

    [[nodiscard]] static std::shared_ptr<const Declaration>
    make(std::optional<QString> name, Life life, RetryRule retry, const char *kind)
    {
        return std::make_shared<const Declaration>(
            Declaration{std::move(name), life, retry ? retry : defaultRetry, kind});
    }
};

class UnitBase {
public:
    virtual ~UnitBase() = default;

    [[nodiscard]] const void *identity() const { return m_decl.get(); }
    [[nodiscard]] const Declaration &declaration() const { return *m_decl; }
    [[nodiscard]] const std::shared_ptr<const Declaration> &declarationPtr() const { return m_decl; }
    [[nodiscard]] const std::shared_ptr<const ArgumentBase> &argument() const { return m_argument; }
    [[nodiscard]] Life life() const { return m_decl->life; }

    // "name", "name(arg)" or "name(a, b)"; a unit without a name gets a default description.
    [[nodiscard]] QString describe() const;

    friend bool operator==(const UnitBase &a, const UnitBase &b)
    {
        if (a.identity() != b.identity())
            return false;
        if (!a.m_argument || !b.m_argument)
            return a.m_argument == b.m_argument;
        return a.m_argument->equals(*b.m_argument);
    }
    // A family unit hashes as its argument alone.
    [[nodiscard]] std::size_t hash() const
    {
        return m_argument ? m_argument->hash() : std::hash<const void *>()(identity());
    }

    [[nodiscard]] virtual std::shared_ptr<ElementBase> createElement(Container &container) const = 0;

protected:
    UnitBase(std::shared_ptr<const Declaration> decl, std::shared_ptr<const ArgumentBase> argument)
        : m_decl(std::move(decl)), m_argument(std::move(argument))
    {
    }

private:
    std::shared_ptr<const Declaration> m_decl;
    std::shared_ptr<const ArgumentBase> m_argument;
};

} // namespace toolkit::state
