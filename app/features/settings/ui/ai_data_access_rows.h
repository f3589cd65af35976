#pragma once
// The "AI privacy" group: which kinds of the user's data the assistant may read, five switches
// each showing its unit, then what is sent where.

#include "toolkit/state/state.h"

#include <QWidget>

namespace settings {

class SettingsSwitchRow;

inline constexpr char kAiDataNotice[] =
    "Your selected data is sent to our AI provider (OpenRouter) to answer. Disable any category above to exclude "
    "it. Your conversations are not used to train AI models.";

class AiDataAccessRows final : public QWidget {
public:
    explicit AiDataAccessRows(toolkit::state::Container &container, QWidget *parent = nullptr);

private:
    toolkit::state::Watch m_watch;
};

} // namespace settings
