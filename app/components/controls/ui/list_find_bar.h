#pragma once
// The find bar above an area's or a project's list: the field ("Find in this list…"), the
// counter ("2 of 5", "No results", nothing while the field is blank) and Previous, Next and
// Close. Every edit goes to `onChange`; Enter is Next, Shift+Enter Previous, Escape Close.

#include <QWidget>

#include <functional>

class QLineEdit;

namespace overlay {
class AppSearchField;
}

namespace theme {
class TextLabel;
}

namespace controls {

class GlyphButton;

class ListFindBar final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const QString &)> onChange;
        std::function<void()> onNext;
        std::function<void()> onPrevious;
        std::function<void()> onClose;
    };

    explicit ListFindBar(Callbacks callbacks, QWidget *parent = nullptr);

    // What the counter says for the field's text and the screen's last count.
    [[nodiscard]] static QString counterText(const QString &query, qint64 matchCount, qint64 currentIndex);
    void setMatches(qint64 matchCount, qint64 currentIndex);

    [[nodiscard]] QLineEdit *field() const;
    [[nodiscard]] theme::TextLabel *counter() const { return m_counter; }
    [[nodiscard]] GlyphButton *previousButton() const { return m_previous; }
    [[nodiscard]] GlyphButton *nextButton() const { return m_next; }
    [[nodiscard]] GlyphButton *closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshCounter();

    Callbacks m_callbacks;
    overlay::AppSearchField *m_search = nullptr;
    theme::TextLabel *m_counter = nullptr;
    GlyphButton *m_previous = nullptr;
    GlyphButton *m_next = nullptr;
    GlyphButton *m_close = nullptr;
    qint64 m_count = 0;
    qint64 m_index = 0;
};

} // namespace controls
