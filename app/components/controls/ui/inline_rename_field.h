#pragma once
// The one-line field of an in-place rename. Enter commits; Escape cancels, putting the initial
// text back; each ends the edit once, until the field has the focus again. With the outside
// behaviour "save" any loss of the focus (a click elsewhere) commits; with "ignore" it does
// nothing and the edit stays open.

#include "app/models/enums/inline_rename_outside.h"

#include <QLineEdit>

#include <functional>
#include <optional>

namespace controls {

struct InlineRenameFieldInputs {
    QString initialText;
    std::function<void(const QString &text)> onCommit;
    std::function<void()> onCancel;
    models::InlineRenameOutside outside = models::InlineRenameOutside::save;
    std::optional<int> maxLength;
};

class InlineRenameField final : public QLineEdit {
    Q_OBJECT
public:
    explicit InlineRenameField(InlineRenameFieldInputs inputs, QWidget *parent = nullptr);

    void commit();
    void cancel();
    [[nodiscard]] bool isFinished() const { return m_finished; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // After the frame, so the key or click that ended the edit is done first.
    void dropFocusAfterFrame();

    InlineRenameFieldInputs m_inputs;
    bool m_finished = false;
};

} // namespace controls
