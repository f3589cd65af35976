#pragma once
// The pieces of a goal's page that are not about progress: the cover banner, the type and
// status chips, the tappable rows (parent, target date), the description field, the painted
// rows of sub-goals and linked tasks, the dates and the completion bar.

#include "app/models/goal.h"

#include <QAbstractButton>
#include <QImage>
#include <QPlainTextEdit>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;
class QToolButton;

namespace goals {

// The cover across the page, cropped to fill; a tap changes it.
class GoalCoverBanner final : public QWidget {
public:
    explicit GoalCoverBanner(std::function<void()> onTap, QWidget *parent = nullptr);

    enum class State { loading, shown, failed };
    // A new address starts over; a failed or refused one shows the failure.
    void setAddress(const QString &address);
    // What the fetch gave, or none when it failed. At most 1,200 px wide once set.
    void setImage(std::optional<QImage> image);
    [[nodiscard]] const QString &address() const { return m_address; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_onTap;
    QString m_address;
    QImage m_image;
    State m_state = State::loading;
};

inline constexpr int kCoverDecodeWidth = 1200;

// A row with `left` taking the room and `right` (if any) at its end.
[[nodiscard]] QWidget *pageSectionRow(QWidget *left, QWidget *right);
// A card around the content (its look comes from the page's style).
[[nodiscard]] QWidget *pageCardAround(QWidget *content);

// The focus outline of the page's own controls, drawn only while one has the focus.
void paintPartFocusRing(QPainter &painter, const QWidget *widget, const QRectF &rect, qreal radius);

// A tappable one-line row: a glyph, the text and at the end a chevron, or a clear button when a
// clear action is given.
class GoalTapRow final : public QWidget {
public:
    GoalTapRow(char32_t icon, std::function<void()> onTap, QWidget *parent = nullptr);

    void setRow(const QString &text, bool muted, const QString &spoken,
                std::function<void()> onClear = {}, const QString &clearLabel = {});
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QToolButton *clearButton() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    char32_t m_icon;
    std::function<void()> m_onTap;
    std::function<void()> m_onClear;
    QString m_text;
    bool m_muted = false;
    QToolButton *m_clear = nullptr;
};

// The multi-line description without a border; it grows with its text. Losing the focus ends
// an edit (`onFinished`); the first change starts one (`onStarted`).
class GoalDescriptionField final : public QPlainTextEdit {
public:
    GoalDescriptionField(std::function<void()> onStarted, std::function<void()> onFinished,
                         QWidget *parent = nullptr);
    // Puts the text in without it counting as the user's.
    void showText(const QString &text);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();

    std::function<void()> m_onStarted;
    std::function<void()> m_onFinished;
    bool m_filling = false;
};

// Sub-goals or linked tasks as painted rows: a circle (checked when done), the title (struck
// through when done) and an optional second line, a chevron; a tap or Enter opens a row.
struct GoalItemRow {
    QString id;
    QString title;
    QString subtitle;
    bool done = false;
    friend bool operator==(const GoalItemRow &, const GoalItemRow &) = default;
};

class GoalItemRows final : public QWidget {
public:
    GoalItemRows(QString name, std::function<void(const QString &id)> onOpen, QWidget *parent = nullptr);

    void setRows(QList<GoalItemRow> rows);
    [[nodiscard]] const QList<GoalItemRow> &rows() const { return m_rows; }
    [[nodiscard]] int current() const { return m_current; }
    [[nodiscard]] QRect rowRect(int row) const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] int rowHeight() const;

    QList<GoalItemRow> m_rows;
    std::function<void(const QString &)> m_onOpen;
    int m_current = 0;
};

// A bar with the fraction filled and "done of total" + `suffix` beside it.
class GoalCountBar final : public QWidget {
public:
    explicit GoalCountBar(QString suffix, QWidget *parent = nullptr);
    void setCounts(qint64 done, qint64 total);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QSize sizeHint() const override { return {240, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_suffix;
    qint64 m_done = 0;
    qint64 m_total = 0;
};

// "CREATED", "START DATE", "COMPLETED" with their days, those that exist.
class GoalDatesSection final : public QWidget {
public:
    explicit GoalDatesSection(QWidget *parent = nullptr);
    void setGoal(const models::Goal &goal);
    [[nodiscard]] const QList<std::pair<QString, QString>> &rows() const { return m_rows; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<std::pair<QString, QString>> m_rows;
};

// "Mark as achieved", or once achieved "Achieved · Mark active again"; at most 720 px wide.
class GoalCompletionBar final : public QWidget {
public:
    GoalCompletionBar(std::function<void()> onComplete, std::function<void()> onReopen, QWidget *parent = nullptr);
    void setCompleted(bool completed);
    [[nodiscard]] QAbstractButton *button() const { return m_button; }

private:
    QAbstractButton *m_button = nullptr;
    bool m_completed = false;
};

} // namespace goals
