#pragma once
// The root view of a secondary window: the light and dark themes, following the window's theme
// mode, over the window's content. A change of the theme mode builds the content anew.

#include "app/components/theme/state/theme_mode.h"
#include "app/features/secondary_windows/state/secondary_window_probe.h"
#include "app/features/secondary_windows/state/window_arguments.h"
#include "toolkit/state/watch.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace secondary_windows {

class SecondaryWindowApp final : public QWidget {
public:
    // The container must outlive the view.
    SecondaryWindowApp(toolkit::state::Container &container, WindowArguments arguments,
                       SecondaryWindowHandle window, QWidget *parent = nullptr);
    ~SecondaryWindowApp() override;

    [[nodiscard]] toolkit::state::Container &container() const { return m_watch.container(); }
    [[nodiscard]] const SecondaryWindowHandle &window() const { return m_window; }
    // The content built for the current theme mode.
    [[nodiscard]] QWidget *content() const { return m_content.data(); }
    [[nodiscard]] theme::Brightness brightness() const;

private:
    void apply();

    WindowArguments m_arguments;
    SecondaryWindowHandle m_window;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    theme::ThemeMode m_mode = theme::ThemeMode::system;
    theme::Brightness m_system = theme::Brightness::light;
    std::optional<theme::ThemeMode> m_builtFor;
    std::optional<theme::Brightness> m_themed;
    toolkit::state::Watch m_watch;
};

} // namespace secondary_windows
