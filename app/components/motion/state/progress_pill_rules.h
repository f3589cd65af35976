#pragma once
// The progress pill's rules: its fraction and when it celebrates. Only the step into
// completion from a smaller, incomplete count celebrates; a pill first seen complete does not.

#include <QString>

#include <optional>

namespace motion {

[[nodiscard]] bool isComplete(int done, int total);
// done / total within 0 … 1; 0 without a total.
[[nodiscard]] qreal progressFraction(int done, int total);
// "3 of 5"
[[nodiscard]] QString progressText(int done, int total);

class PillCelebration final {
public:
    // Takes the pill's new inputs; true when they are the step into completion.
    [[nodiscard]] bool update(int done, int total);

private:
    struct Inputs {
        int done;
        int total;
    };
    std::optional<Inputs> m_previous;
};

} // namespace motion
