#pragma once
// What the note writes tell the unit that holds today's note: while that unit lives it puts its
// steps here, so a write of its note made elsewhere (an editor, a version restore) shows there
// at once, and a conflict on it fetches the day's note again.

#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace notes {

struct DailyNoteHandOff final {
    // The id of the note the unit holds now, if any.
    std::function<std::optional<QString>()> heldNoteId;
    // The written body (none: the old one stays) and the server's version (none: queued offline).
    std::function<void(std::optional<QString> contentDelta, std::optional<qint64> version)> applyContent;
    // Fetches the day's note again without creating it.
    std::function<QCoro::Task<>()> refresh;
};

class DailyNoteHandOffNotifier final
    : public toolkit::state::Notifier<std::shared_ptr<const DailyNoteHandOff>> {
public:
    void set(DailyNoteHandOff steps) { setState(std::make_shared<const DailyNoteHandOff>(std::move(steps))); }
    void clear() { setState(nullptr); }

protected:
    std::shared_ptr<const DailyNoteHandOff> build() override { return nullptr; }
};

// Nothing while no unit holds today's note.
extern const toolkit::state::NotifierUnit<DailyNoteHandOffNotifier> dailyNoteHandOffProvider;

} // namespace notes
