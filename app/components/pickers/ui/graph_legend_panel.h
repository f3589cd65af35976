#pragma once
// The floating legend over the connections graph: a header that folds it open and shut and,
// open, the caller's contents in a scroll view. Nothing shows without entries. Its width and
// height are held by the window (legend_panel_size.h).

#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVariantAnimation;

namespace pickers {

class GraphLegendPanel final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        int entryCount = 0;
        // Builds the legend's contents (item kinds or groups, states, connection styles).
        std::function<QWidget *()> buildContents;
        // The user's text scale: the scaled size of 12 px divided by 12.
        double textScale = 1.0;
    };

    explicit GraphLegendPanel(Inputs inputs, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    [[nodiscard]] QWidget *header() const { return m_header; }
    [[nodiscard]] QWidget *contents() const { return m_contents; }
    // The size it takes in its window now (after the resize animation).
    [[nodiscard]] QSize targetSize() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();

    Inputs m_inputs;
    bool m_expanded = false;
    QWidget *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPointer<QWidget> m_contents;
    QVariantAnimation *m_resize = nullptr;
    QSize m_shown;
};

} // namespace pickers
