#pragma once
// The one-line preview a task card keeps of the task's description, worked out again only when
// the description changes.

#include <QString>

#include <optional>

namespace motion {

// None without a description or with an empty one; otherwise trimmed, each run of white space
// one space (a description of only white space gives an empty line).
[[nodiscard]] std::optional<QString> descriptionPreview(const std::optional<QString> &description);

class CardPreview final {
public:
    // The preview of `description`, from the last one when the description is unchanged.
    const std::optional<QString> &update(const std::optional<QString> &description);
    [[nodiscard]] int computations() const { return m_computations; }

private:
    std::optional<std::optional<QString>> m_description;
    std::optional<QString> m_preview;
    int m_computations = 0;
};

} // namespace motion
