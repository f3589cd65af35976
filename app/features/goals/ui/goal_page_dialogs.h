#pragma once
// The dialogs a goal's page opens: the cover address, the target and the progress update.

#include "app/components/value_entry/ui/value_entry_dialog.h"
#include "app/models/goal.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace overlay {
class Surface;
}
namespace theme {
class TextLabel;
}

namespace goals {

// "Cover image": the address field and "Remove" (with a cover), "Cancel", "Save". Only an empty
// field or a web address is handed on; anything else keeps the dialog open with its message.
class GoalCoverDialog final : public QWidget {
public:
    GoalCoverDialog(const std::optional<QString> &current, std::function<void(const QString &)> onSaved,
                    std::function<void()> onCancel, QWidget *parent = nullptr);

    void save();
    void remove();
    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] QPushButton *removeButton() const { return m_remove; }
    [[nodiscard]] QString errorText() const;

private:
    std::function<void(const QString &)> m_onSaved;
    QLineEdit *m_field = nullptr;
    QPushButton *m_remove = nullptr;
    theme::TextLabel *m_error = nullptr;
};

overlay::Surface *openGoalCoverDialog(QWidget *context, const std::optional<QString> &current);
// The trimmed address (empty: remove the cover), or none when cancelled.
QCoro::Task<std::optional<QString>> showGoalCoverDialog(QWidget *context, std::optional<QString> current);

// "Edit target" with "Target value" and, but for percentages, "Unit (e.g. USD, books)".
[[nodiscard]] value_entry::ValueEntryRequest targetRequestOf(const models::Goal &goal);
// "Update progress" with "New value" and "Note (optional)".
[[nodiscard]] value_entry::ValueEntryRequest progressRequestOf(const models::Goal &goal);

} // namespace goals
