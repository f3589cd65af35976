#pragma once
// The body of a full page: the page background, the content in a column centred at a maximum
// width with an optional inset at its sides, and the page's one scroll view. That view takes
// its place in the page scroll stack (registered after the page's first frame, removed after the
// frame that follows its removal), and a wheel turned over the margins, or over anywhere on the
// page without a scroll view of its own, scrolls it; over a scroll view the view scrolls itself,
// once.

#include <QWidget>

class QAbstractScrollArea;

namespace toolkit::state {
class Container;
}

namespace lifecycle {
class PageScrollRegistration;
}

namespace structure {

class PageBodyFrame final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        int maxWidth = 720;
        // Empty room left and right of the content, inside the column; none at 0 or less.
        int sideInset = 0;
    };

    // Takes `content` into the column.
    PageBodyFrame(toolkit::state::Container &container, QWidget *content, Options options,
                  QWidget *parent = nullptr);
    ~PageBodyFrame() override;

    // The page's main scroll view; another one given later takes its place in the stack.
    void setPageScroll(QAbstractScrollArea *area);
    [[nodiscard]] QAbstractScrollArea *pageScroll() const;
    // For a page whose content changes its form (a project's list or its board).
    void setMaxWidth(int width);
    [[nodiscard]] QWidget *column() const { return m_column; }
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] const Options &options() const { return m_options; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Whether a scroll view of the page lies under the point (it scrolls by itself there).
    [[nodiscard]] bool overOwnScrollView(QPoint pos) const;

    Options m_options;
    QWidget *m_column;
    QWidget *m_content;
    lifecycle::PageScrollRegistration *m_registration;
};

} // namespace structure
