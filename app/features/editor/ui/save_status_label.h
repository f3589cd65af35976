#pragma once
// The save status under an editor: "Saving…", "Saved · 3m ago", nothing before the first save,
// "Saved on this device" while the last save waits in the offline queue, and "Not saved" in the
// accent colour after a save failed. It is read again every 30 seconds while it shows a save time.

#include "toolkit/time/clock.h"

#include <QWidget>

#include <optional>

namespace theme {
class TextLabel;
}

namespace editor {

class SaveStatusLabel final : public QWidget {
public:
    explicit SaveStatusLabel(QWidget *parent = nullptr);

    void setStatus(bool saving, std::optional<toolkit::time::Timestamp> savedAt, bool failed = false,
                   bool onDevice = false);
    [[nodiscard]] QString text() const;

private:
    void refresh();

    theme::TextLabel *m_label = nullptr;
    bool m_saving = false;
    bool m_failed = false;
    bool m_onDevice = false;
    std::optional<toolkit::time::Timestamp> m_savedAt;
    toolkit::time::Timer m_tick;
};

} // namespace editor
