#pragma once
// The greeting where a conversation has not started: the time of day and the user's first name,
// four prompt tiles and up to three suggestions for the screen behind the panel and the overdue
// tasks. A tile or a suggestion hands its prompt to the holder.

#include "app/features/assistant/state/panel_words.h"
#include "toolkit/state/state.h"

#include <QScrollArea>
#include <QWidget>

#include <functional>

class QVBoxLayout;
class QVariantAnimation;

namespace theme {
class TextLabel;
}

namespace assistant {

// A painted button: the tiles and the suggestion rows.
class HomeCardButton final : public QWidget {
public:
    enum class Shape { tile, row };
    HomeCardButton(Shape shape, char32_t glyph, QString text, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHover(bool hover);

    Shape m_shape;
    char32_t m_glyph;
    QString m_text;
    std::function<void()> m_onTap;
    qreal m_hover = 0;
    QVariantAnimation *m_fade;
};

class AssistantHomeCard final : public QScrollArea {
public:
    struct Inputs {
        QString routeLocation;
        std::optional<QString> displayName; // none: nobody signed in
        std::function<void(const QString &prompt)> onPrompt;
    };
    AssistantHomeCard(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~AssistantHomeCard() override;

    void setRouteLocation(const QString &location);
    [[nodiscard]] theme::TextLabel *greetingLabel() const { return m_greeting; }
    [[nodiscard]] const QList<Suggestion> &suggestions() const { return m_suggestions; }
    [[nodiscard]] QList<HomeCardButton *> tiles() const { return m_tiles; }
    [[nodiscard]] QList<HomeCardButton *> suggestionRows() const { return m_rows; }

private:
    void rebuildSuggestions();

    toolkit::state::Container &m_container;
    Inputs m_inputs;
    int m_overdue = 0;
    theme::TextLabel *m_greeting;
    QList<HomeCardButton *> m_tiles;
    QList<HomeCardButton *> m_rows;
    QList<Suggestion> m_suggestions;
    QVBoxLayout *m_suggestionColumn;
    toolkit::state::Watch m_watch; // last
};

} // namespace assistant
