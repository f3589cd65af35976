#pragma once
// The rows of an item's connections painted by one widget: section headers with their counts,
// connection rows (the kind's icon, the title, the relation's label and where it came from, an
// end control), notes, loading lines and error lines with "Retry". An item may have hundreds of
// links: no row is a widget. Taps, hovers, keys and the screen reader's children (a button per
// row and per end control) come from its own hit-testing.

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace graph {

struct ConnectionEntry {
    enum class Kind { header, row, note, loading, error, divider };
    // The end control of a row: none, the open chevron, the actions ("Remove connection"), the
    // feedback menu, or a suggestion's confirm and reject.
    enum class End { none, chevron, actions, feedback, suggestion };

    Kind kind = Kind::row;
    QString key;
    QString text;  // a header's label, a row's title, a note's or an error's text
    int count = -1; // a header's count, none below 0
    QString itemKind;
    bool completed = false;
    QString badge; // the relation's label
    QColor badgeColor;
    QString meta;
    End end = End::chevron;
    bool confirmed = false; // the feedback button shows the confirmation
    std::function<void()> onOpen;
    // The end control, given where it stands in this widget (a menu opens there).
    std::function<void(QRect anchor)> onEnd;
    std::function<void()> onReject; // a suggestion's second control
};

class ConnectionRowList final : public QWidget {
    Q_OBJECT
public:
    enum class Zone { none, body, end, reject };
    struct Hit {
        int entry = -1;
        Zone part = Zone::none;
        friend bool operator==(const Hit &, const Hit &) = default;
    };

    explicit ConnectionRowList(QWidget *parent = nullptr);
    ~ConnectionRowList() override;

    void setEntries(QList<ConnectionEntry> entries);
    [[nodiscard]] const QList<ConnectionEntry> &entries() const { return m_entries; }
    [[nodiscard]] QRect entryRect(int entry) const;
    [[nodiscard]] std::optional<QRect> zoneRect(int entry, Zone part) const;
    [[nodiscard]] Hit hitAt(QPoint point) const;
    [[nodiscard]] int currentEntry() const { return m_current; }
    // What a tap on a part does.
    void press(Hit hit);
    // The screen reader's name of a part.
    [[nodiscard]] QString spokenName(Hit hit) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    [[nodiscard]] static int heightOf(const ConnectionEntry &entry);
    [[nodiscard]] int topOf(int entry) const;
    void setCurrent(int entry);

    QList<ConnectionEntry> m_entries;
    std::vector<int> m_tops; // prefix sums of the heights
    Hit m_hover;
    Hit m_pressed;
    int m_current = -1;
};

} // namespace graph
