#pragma once
// The drag in progress in this window, if any: what the drag layer holds while a payload
// follows the pointer, and the flag surfaces watch to show their slots and scroll. The payload
// is whatever the drag's owner put in (a task drag puts organize::DragPayload).

#include "toolkit/state/state.h"

#include <QPoint>

#include <any>
#include <cstdint>
#include <optional>

namespace dragdrop {

using Payload = std::any;

struct DragSession {
    std::uint64_t id = 0; // a new one per drag
    Payload payload;
    std::optional<QPoint> origin; // where on screen the item was picked up, when known

    template<typename T>
    [[nodiscard]] const T *payloadAs() const
    {
        return std::any_cast<T>(&payload);
    }

    friend bool operator==(const DragSession &a, const DragSession &b) { return a.id == b.id; }
};

class DragSessionNotifier final : public toolkit::state::Notifier<std::optional<DragSession>> {
public:
    // Replaces any session still set; gives the new session's id.
    std::uint64_t begin(Payload payload, std::optional<QPoint> origin = std::nullopt);
    // Ends the session only while it is still the one with this id.
    void end(std::uint64_t id);

protected:
    std::optional<DragSession> build() override { return std::nullopt; }

private:
    std::uint64_t m_next = 0;
};

extern const toolkit::state::NotifierUnit<DragSessionNotifier> dragSessionProvider;
// True while any drag session exists (task, note, section or block).
extern const toolkit::state::ComputedUnit<bool> isDraggingProvider;

} // namespace dragdrop
