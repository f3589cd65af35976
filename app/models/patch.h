#pragma once
// One field of an update request: kept (left out of the body), cleared (sent as null) or set
// (sent with its value). A field cannot be cleared and set at once, so no rule has to say which
// of the two wins.
//
//     request.title = QStringLiteral("New");   // set
//     request.dueDate = models::cleared;       // cleared
//     request.areaId = {};                     // kept again

#include <optional>
#include <type_traits>
#include <utility>

namespace models {

struct Cleared {
    explicit constexpr Cleared() = default;
};
inline constexpr Cleared cleared{};

template<typename T>
class Patch final {
public:
    using value_type = T;

    Patch() = default;
    constexpr Patch(Cleared) : m_cleared(true) {}
    // Like std::optional's: anything T is made from sets the field; no none, which would not
    // say whether it keeps or clears.
    template<typename U = T>
        requires(std::is_constructible_v<T, U &&>
                 && !std::is_same_v<std::remove_cvref_t<U>, Patch>
                 && !std::is_same_v<std::remove_cvref_t<U>, Cleared>)
    explicit(!std::is_convertible_v<U &&, T>) Patch(U &&value)
        : m_value(std::in_place, std::forward<U>(value))
    {
    }

    [[nodiscard]] bool isKept() const { return !m_cleared && !m_value; }
    [[nodiscard]] bool isCleared() const { return m_cleared; }
    [[nodiscard]] bool isSet() const { return m_value.has_value(); }
    // The value when set, none otherwise.
    [[nodiscard]] const std::optional<T> &value() const { return m_value; }
    // The field after the change: kept leaves `current` as it is.
    [[nodiscard]] std::optional<T> appliedTo(const std::optional<T> &current) const
    {
        if (m_cleared)
            return std::nullopt;
        return m_value ? m_value : current;
    }

    friend bool operator==(const Patch &, const Patch &) = default;

private:
    std::optional<T> m_value;
    bool m_cleared = false;
};

} // namespace models
