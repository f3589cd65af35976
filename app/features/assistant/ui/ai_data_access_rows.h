#pragma once
// The settings rows of the assistant: the "AI assistant" switch of the features group, and the
// "AI privacy" group (shown while the assistant is available): which kinds of the user's data the
// assistant may read, five switches each showing its unit, then what happens to that data.

#include "app/components/settings/ui/settings_rows.h"

#include <QList>

namespace toolkit::state {
class Container;
}

namespace assistant {

// The assistant of this system runs on the user's own server; no outside provider is contacted.
inline constexpr char kAiDataNotice[] =
    "Your selected data is read by the assistant on your Varnoset server to answer. Disable any category above "
    "to exclude it. Your conversations are not used to train AI models.";

// An information icon and the notice, 10 px under the last switch.
class AiDataNotice final : public settings::SettingsNote {
public:
    explicit AiDataNotice(QWidget *parent = nullptr);
};

// The five switches and the notice, each row shown while the assistant is available.
[[nodiscard]] QList<QWidget *> aiDataAccessRows(toolkit::state::Container &container);
[[nodiscard]] QList<QWidget *> aiAssistantRows(toolkit::state::Container &container);

} // namespace assistant
