#pragma once
// The graph screen's views besides the canvas: the first load's placeholder, the three empty
// states (with "Show everything" when filters hide every item), and the legend overlay in the
// canvas's bottom-left corner with the note of a graph the server cut down.

#include "app/features/graph/state/graph_data.h"
#include "app/features/graph/state/graph_legend_rules.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace logo {
class EmptyStateView;
}

namespace pickers {
class GraphLegendPanel;
}

namespace theme {
class TextLabel;
}

namespace graph {

// The emblem of the graph screen (its header and its empty states).
inline constexpr char32_t kGraphEmblem = 0xF056E;

class GraphLoadingView final : public QWidget {
public:
    explicit GraphLoadingView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class GraphEmptyState final : public QWidget {
public:
    // `header` is laid over the empty state so that its controls stay usable (taken over).
    GraphEmptyState(bool hasItems, bool nothingConnected, std::function<void()> onShowEverything, QWidget *header,
                    QWidget *parent = nullptr);

    [[nodiscard]] logo::EmptyStateView *view() const { return m_view; }
    [[nodiscard]] QPushButton *showEverythingButton() const { return m_button; }
    [[nodiscard]] QWidget *header() const { return m_header; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    logo::EmptyStateView *m_view = nullptr;
    QPushButton *m_button = nullptr;
    QWidget *m_header = nullptr;
};

// The texts of an empty state: "Nothing is connected yet", "No items match these filters" or
// "No connections yet", with their messages.
struct GraphEmptyTexts {
    QString title;
    QString message;
};
[[nodiscard]] GraphEmptyTexts graphEmptyTexts(bool hasItems, bool nothingConnected);

// The legend's sections for the graph's kinds, states and line styles.
class GraphLegendContents final : public QWidget {
public:
    explicit GraphLegendContents(const GraphLegendInputs &inputs, QWidget *parent = nullptr);
};

// The legend card (collapsed at first) and, under it, the status note.
class GraphLegendOverlay final : public QWidget {
public:
    explicit GraphLegendOverlay(QWidget *parent = nullptr);

    void setGraph(const GraphData &graph);
    [[nodiscard]] pickers::GraphLegendPanel *panel() const { return m_panel; }
    [[nodiscard]] const GraphLegendInputs &inputs() const { return m_inputs; }
    [[nodiscard]] QString statusNote() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    void relayout();

    GraphLegendInputs m_inputs;
    bool m_hasInputs = false;
    pickers::GraphLegendPanel *m_panel = nullptr;
    theme::TextLabel *m_note = nullptr;
    QWidget *m_notePill = nullptr;
};

} // namespace graph
