#pragma once
// The search field of lists and pickers: a leading icon, the text, and a clear button while there
// is text. Escape goes to `onEscape` when one is given, else it is left to an enclosing surface.

#include "app/components/lifecycle/ui/departure.h"
#include "app/components/overlay/ui/glyphs.h"

#include <QChar>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace overlay {

enum class SearchFieldVariant { filled, inline_ };

struct AppSearchFieldOptions {
    QString hint;
    QChar leadingIcon = QChar(kGlyphSearch);
    SearchFieldVariant variant = SearchFieldVariant::filled;
    std::function<void(const QString &)> onChanged;
    std::function<void()> onEscape;
};

class AppSearchField final : public QWidget {
    Q_OBJECT
public:
    explicit AppSearchField(AppSearchFieldOptions options, QWidget *parent = nullptr);

    // The text field; its text belongs to the caller.
    [[nodiscard]] QLineEdit *lineEdit() const { return m_edit; }
    [[nodiscard]] QToolButton *clearButton() const { return m_clear; }
    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    // Empties the field, reports the empty text and keeps the focus in the field.
    void clear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateClearButton();
    void applyLook();

    AppSearchFieldOptions m_options;
    QLabel *m_icon = nullptr;
    QLineEdit *m_edit = nullptr;
    QToolButton *m_clear = nullptr;
    lifecycle::Departure m_departure{QStringLiteral("AppSearchField")}; // last
};

} // namespace overlay
