#pragma once
// A row that adds items one after another: an add icon and a hint, which a click turns into a
// one-line field in place. Enter runs the owner's submit and keeps the field focused for the
// next item (the owner clears the text); Escape ends editing whatever was typed, and leaving the
// field ends it only when it holds nothing but spaces.

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace interaction {
class Pressable;
}

namespace add_buttons {

struct InlineAddRowInputs {
    QString hint;
    std::function<void()> onSubmit;
    std::optional<int> maxLength;
};

class InlineAddRow final : public QWidget {
    Q_OBJECT
public:
    explicit InlineAddRow(InlineAddRowInputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] bool isEditing() const { return m_editing; }
    // The text the owner reads and clears; kept between items.
    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] interaction::Pressable *opener() const { return m_opener; }

    void startEditing();
    void stopEditing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InlineAddRowInputs m_inputs;
    interaction::Pressable *m_opener;
    QWidget *m_editor;
    QLineEdit *m_field;
    bool m_editing = false;
};

} // namespace add_buttons
