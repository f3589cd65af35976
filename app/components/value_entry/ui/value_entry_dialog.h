#pragma once
// The dialog that asks for one number and, when asked, one line of text: the goals' "Edit
// target" and "Update progress". The caller's rule checks the number; a text the rule lets
// through but that does not read as a finite number still keeps the dialog open.

#include "app/components/value_entry/state/value_rules.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace overlay {
class Surface;
}

namespace theme {
class TextLabel;
}

namespace value_entry {

struct ValueFieldInfo {
    QString label;
    QString initialText;
    std::optional<QString> suffix;
};

struct ValueEntryResult {
    double value = 0;
    // None without the text field, or when its trimmed text is empty.
    std::optional<QString> note;
    friend bool operator==(const ValueEntryResult &, const ValueEntryResult &) = default;
};

struct ValueEntryRequest {
    QString title;
    QString confirmLabel;
    ValueFieldInfo number;
    ValueRule validate;
    std::optional<ValueFieldInfo> text;
};

class ValueEntryDialog final : public QWidget {
public:
    ValueEntryDialog(ValueEntryRequest request, std::function<void(const ValueEntryResult &)> onSubmitted,
                     std::function<void()> onCancel, QWidget *parent = nullptr);

    // Checks the number and, when it passes, hands the result on.
    void submit();
    [[nodiscard]] QLineEdit *numberField() const { return m_number; }
    [[nodiscard]] QLineEdit *textField() const { return m_text; }
    // The message under the number field; empty when none is shown.
    [[nodiscard]] QString errorText() const;

private:
    void showError(const std::optional<QString> &message);

    ValueEntryRequest m_request;
    std::function<void(const ValueEntryResult &)> m_onSubmitted;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_text = nullptr;
    theme::TextLabel *m_error = nullptr;
};

overlay::Surface *openValueEntryDialog(QWidget *context, ValueEntryRequest request);
// The value and note, or none when cancelled or dismissed.
QCoro::Task<std::optional<ValueEntryResult>> showValueEntryDialog(QWidget *context, ValueEntryRequest request);

} // namespace value_entry
