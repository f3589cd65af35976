#pragma once
// The header card over the graph: "Connections", the summary of what the canvas shows, the four
// controls (grouped or every item, connections settings, find, fit all) and the notices that say
// why the canvas shows less than everything, each with its way back. GraphHeaderOverlay keeps it
// 16 px from the left, top and right of the graph area.

#include "app/features/graph/state/graph_data.h"
#include "app/features/graph/state/graph_header_rules.h"
#include "app/models/enums/graph_view_mode.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace controls {
class GlyphButton;
}

namespace theme {
class TextLabel;
}

namespace graph {

// An icon button of the header: a 44 × 44 target, the 20 px icon in the text colour while active
// and muted otherwise, the label as its tooltip.
class GraphHeaderButton final : public QWidget {
public:
    GraphHeaderButton(char32_t icon, const QString &label, std::function<void()> onPressed, QWidget *parent = nullptr);

    void setIcon(char32_t icon, const QString &label);
    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] QString label() const;
    [[nodiscard]] controls::GlyphButton *button() const { return m_button; }

private:
    void recolour();

    controls::GlyphButton *m_button;
    bool m_active = false;
};

// One notice line: a 14 px icon, the message (11 px bold, two lines at most) and a text button;
// read as one unit, "Back: Focused on …".
class GraphHeaderNotice final : public QWidget {
public:
    GraphHeaderNotice(char32_t icon, const QString &message, const QString &actionLabel, std::function<void()> onAction,
                      QWidget *parent = nullptr);

    [[nodiscard]] QString message() const;
    [[nodiscard]] QPushButton *actionButton() const { return m_action; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void restyle();

    char32_t m_icon;
    QWidget *m_glyph = nullptr;
    theme::TextLabel *m_message = nullptr;
    QPushButton *m_action = nullptr;
};

struct GraphHeaderActions {
    std::function<void()> fitAll;
    std::function<void()> back;
    std::function<void(models::GraphViewMode)> viewMode;
    // A key chosen in the find picker.
    std::function<void(const QString &key)> focus;
};

class GraphHeaderCard final : public QWidget {
public:
    static constexpr int kMostWidth = 480;

    GraphHeaderCard(toolkit::state::Container &container, GraphHeaderActions actions, QWidget *parent = nullptr);
    ~GraphHeaderCard() override;

    void setData(const GraphData &data);
    void setSelectedKey(const std::optional<QString> &key) { m_selectedKey = key; }

    // The find picker over the graph shown; the chosen key goes to the focus action.
    void openFind();
    // The connections settings sheet.
    void openSettings();

    [[nodiscard]] QString summary() const { return m_summaryText; }
    [[nodiscard]] const QList<GraphNoticeLine> &notices() const { return m_notices; }
    [[nodiscard]] QList<GraphHeaderNotice *> noticeViews() const { return m_noticeViews; }
    [[nodiscard]] GraphHeaderButton *viewModeButton() const { return m_viewMode; }
    [[nodiscard]] GraphHeaderButton *settingsButton() const { return m_settings; }
    [[nodiscard]] GraphHeaderButton *findButton() const { return m_find; }
    [[nodiscard]] GraphHeaderButton *fitAllButton() const { return m_fitAll; }
    [[nodiscard]] const GraphHeaderFlags &flags() const { return m_flags; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void runNotice(GraphNoticeKind kind);

    toolkit::state::Container &m_container;
    GraphHeaderActions m_actions;
    GraphData m_data;
    std::optional<QString> m_selectedKey;
    GraphHeaderFlags m_flags;
    QString m_summaryText;
    QList<GraphNoticeLine> m_notices;
    QList<GraphHeaderNotice *> m_noticeViews;
    theme::TextLabel *m_title = nullptr;
    QWidget *m_summary = nullptr;
    GraphHeaderButton *m_viewMode = nullptr;
    GraphHeaderButton *m_settings = nullptr;
    GraphHeaderButton *m_find = nullptr;
    GraphHeaderButton *m_fitAll = nullptr;
    QVBoxLayout *m_noticeColumn = nullptr;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch;
};

// Places the header card 16 px from the left, top and right of the graph area (at most 480
// wide), aligned to its top-left corner.
class GraphHeaderOverlay final {
public:
    explicit GraphHeaderOverlay(GraphHeaderCard *card) : m_card(card) {}
    void place(const QRect &area) const;
    [[nodiscard]] GraphHeaderCard *card() const { return m_card; }

private:
    GraphHeaderCard *m_card;
};

} // namespace graph
