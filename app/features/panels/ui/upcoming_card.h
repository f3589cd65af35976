#pragma once
// A dashed card that says what a place will hold once its view is built: a mark, a title (none
// when empty) and a message, centred.

#include <QWidget>

namespace theme {
class TextLabel;
}

namespace panels {

class UpcomingCard final : public QWidget {
public:
    // Takes `mark` (a glyph, the assistant's orb) as its child.
    UpcomingCard(QWidget *mark, const QString &title, const QString &message, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &message);
    [[nodiscard]] theme::TextLabel *titleLabel() const { return m_title; }
    [[nodiscard]] theme::TextLabel *messageLabel() const { return m_message; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    theme::TextLabel *m_title;
    theme::TextLabel *m_message;
};

} // namespace panels
