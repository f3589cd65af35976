#pragma once
// Up to two full-width warning strips above every screen: the custom-server strip first (it
// takes the window's top inset), the offline strip below it. Nothing shows when neither holds.
// followStatus() takes the inputs from statusBannersStateProvider, which looks again every 30 s
// while offline, so the age in the text stays current.

#include "toolkit/state/watch.h"
#include "toolkit/time/timestamp.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace feedback {

class WarningBanner;

inline constexpr char32_t kCustomServerGlyph = 0xEFD4;
inline constexpr char32_t kOfflineGlyph = 0xEF61;

class StatusBanners final : public QWidget {
public:
    struct Inputs {
        int topInset = 0;
        bool customServer = false;
        bool offline = false;
        std::optional<toolkit::time::Timestamp> lastSynced;
        // The host after "Custom server, "; serverHostLabel() when not given.
        std::optional<QString> serverHost;

        friend bool operator==(const Inputs &, const Inputs &) = default;
    };

    explicit StatusBanners(QWidget *parent = nullptr);
    ~StatusBanners() override;

    // Builds the strips again; the age is read at the clock's current time.
    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    void setTopInset(int inset);

    // Takes the flags and the last sync from the container from now on.
    void followStatus(toolkit::state::Container &container);

    // The strips shown, top first.
    [[nodiscard]] QList<WarningBanner *> banners() const;

private:
    void rebuild();

    Inputs m_inputs;
    QVBoxLayout *m_column = nullptr;
    std::optional<toolkit::state::Watch> m_watch; // last: stops first
};

} // namespace feedback
