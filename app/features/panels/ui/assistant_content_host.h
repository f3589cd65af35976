#pragma once
// Holds the assistant panel's content in the side panel or the sheet: the assistant's own once
// it has set its builder, else the placeholder card; either way with its history switch.

#include "app/features/panels/panels_module.h"

#include <QWidget>

namespace panels {

class AssistantContentHost final : public QWidget {
public:
    AssistantContentHost(toolkit::state::Container &container, AssistantContentInputs inputs,
                         QWidget *parent = nullptr);

    [[nodiscard]] QWidget *content() const { return m_content.widget; }
    [[nodiscard]] bool showsHistory() const;
    void setShowHistory(bool show);

private:
    AssistantContent m_content;
};

} // namespace panels
