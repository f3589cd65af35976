#pragma once
// The inputs of the panel layout and the coordinator that keeps the layout: the window width,
// the assistant's open flag ("ai_dock_open"), the detail panel's requested flag
// ("detail_panel_visible"), the stored widths ("ai_chat_width", "detail_panel_width", and the
// graph's side panel's "graph_panel_width", saved 300 ms after the last change) and the memory of an assistant panel the detail panel pushed out.
//
// The detail panel pushes the assistant panel out only when asked to show while it does not fit
// beside it; the assistant panel comes back when the detail panel is hidden, or, in a queued step
// after a recompute, once both fit (or nothing asks for the detail panel any more).

#include "app/features/panels/state/panel_layout.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <chrono>
#include <optional>

namespace panels {

inline constexpr char kAiDockOpenKey[] = "ai_dock_open";
inline constexpr char kDetailPanelVisibleKey[] = "detail_panel_visible";
inline constexpr char kAiChatWidthKey[] = "ai_chat_width";
inline constexpr char kDetailPanelWidthKey[] = "detail_panel_width";
inline constexpr std::chrono::milliseconds kWidthSaveDelay{300};

// The main window's logical width, or none when there is no window to ask.
[[nodiscard]] std::optional<double> currentWindowWidth();

class WindowWidthNotifier final : public toolkit::state::Notifier<double> {
public:
    void set(double width) { setState(width); }

protected:
    double build() override;
};

class AiPanelNotifier final : public toolkit::state::Notifier<bool> {
public:
    // Shows at once; the flag is stored without waiting, a failed write is logged.
    void setOpen(bool open);
    void open() { setOpen(true); }
    void close() { setOpen(false); }

protected:
    // Open only when stored open and the panel fits the window of this moment.
    bool build() override;
};

class DetailPanelVisibilityNotifier final : public toolkit::state::Notifier<bool> {
public:
    void set(bool visible, bool persist = true);

protected:
    bool build() override;
};

// A stored panel width: loaded clamped to its load range, saved 300 ms after the last change.
class PanelWidthNotifier : public toolkit::state::Notifier<double> {
public:
    struct Rule {
        const char *key;
        double defaultWidth;
        double minimum;
        double loadMaximum;
        // What stores a width; unset: the store's real number under `key`.
        void (*save)(toolkit::prefs::PreferenceStore &store, double width) = nullptr;
    };

    // Clamps to minimum..maxWidth; an unchanged width writes nothing.
    void setWidth(double proposed, double maxWidth);

protected:
    explicit PanelWidthNotifier(Rule rule) : m_rule(rule) {}
    double build() override;

private:
    void save(double width);

    Rule m_rule;
    toolkit::time::Timer m_save;
};

class AssistantPanelWidthNotifier final : public PanelWidthNotifier {
public:
    AssistantPanelWidthNotifier()
        : PanelWidthNotifier({kAiChatWidthKey, kDefaultAssistantWidth, kAssistantMinWidth, kAssistantMaxWidth})
    {
    }
};

class DetailPanelWidthNotifier final : public PanelWidthNotifier {
public:
    DetailPanelWidthNotifier()
        : PanelWidthNotifier({kDetailPanelWidthKey, kDefaultDetailWidth, kDetailMinWidth, kDetailMaxWidth})
    {
    }
};

// The graph's side panel: 360 until the stored width is read, loaded within 320..560.
inline constexpr char kGraphPanelWidthKey[] = "graph_panel_width";
inline constexpr double kDefaultGraphPanelWidth = 360;
inline constexpr double kGraphPanelMinWidth = 320;
inline constexpr double kGraphPanelMaxWidth = 560;

// Stores the graph panel's width under "graph_panel_width".
void saveGraphPanelWidth(toolkit::prefs::PreferenceStore &store, double width);

class GraphPanelWidthNotifier final : public PanelWidthNotifier {
public:
    GraphPanelWidthNotifier()
        : PanelWidthNotifier({kGraphPanelWidthKey, kDefaultGraphPanelWidth, kGraphPanelMinWidth, kGraphPanelMaxWidth,
                              &saveGraphPanelWidth})
    {
    }
};

class FlagNotifier final : public toolkit::state::Notifier<bool> {
public:
    void set(bool value) { setState(value); }

protected:
    bool build() override { return false; }
};

class PanelLayoutCoordinator final : public toolkit::state::Notifier<PanelLayout> {
public:
    // Ends any eviction, then opens the assistant panel.
    void openAssistant();
    void closeAssistant();
    void toggleAssistant();
    // Hides the detail panel (storing it hidden only with `persist`) and brings back an
    // assistant panel it had pushed out.
    void hideDetailPanel(bool persist);
    // Pushes the assistant panel out when only that makes room, then asks for the detail panel.
    void showDetailPanel();

protected:
    PanelLayout build() override;

private:
    void reopenEvictedAssistant(const PanelLayout &layout);
    [[nodiscard]] PanelLayout layoutNow() const;
};

extern const toolkit::state::NotifierUnit<WindowWidthNotifier> windowWidthProvider;
extern const toolkit::state::NotifierUnit<AiPanelNotifier> aiPanelProvider;
extern const toolkit::state::NotifierUnit<DetailPanelVisibilityNotifier> detailPanelVisibleProvider;
extern const toolkit::state::NotifierUnit<AssistantPanelWidthNotifier> aiChatWidthProvider;
extern const toolkit::state::NotifierUnit<DetailPanelWidthNotifier> detailPanelWidthProvider;
extern const toolkit::state::NotifierUnit<GraphPanelWidthNotifier> graphPanelWidthProvider;
extern const toolkit::state::NotifierUnit<FlagNotifier> dockEvictionMemoryProvider;
extern const toolkit::state::NotifierUnit<PanelLayoutCoordinator> panelLayoutCoordinatorProvider;

// What task lists and the notes use; one implementation, over the coordinator.
[[nodiscard]] bool canShowDetailPanel(toolkit::state::Container &container);
void showDetailPanel(toolkit::state::Container &container);

} // namespace panels
