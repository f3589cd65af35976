#include "app/features/secondary_windows/ui/secondary_window_app.h"

#include "app/components/theme/state/theme_mode_units.h"
#include "app/components/theme/ui/theme_controller.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/secondary_windows/ui/scratch_pad_window_view.h"

#include <QLocale>
#include <QVBoxLayout>

namespace secondary_windows {

SecondaryWindowApp::SecondaryWindowApp(toolkit::state::Container &container,
                                       WindowArguments arguments, SecondaryWindowHandle window,
                                       QWidget *parent)
    : QWidget(parent), m_arguments(std::move(arguments)), m_window(std::move(window)),
      m_watch(container)
{
    setObjectName(QStringLiteral("secondaryWindowApp"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Each callback runs once at once; the first apply waits for both.
    m_watch.on(theme::systemBrightnessProvider, [this](const theme::Brightness &system) {
        m_system = system;
        if (m_watch.size() == 2)
            apply();
    });
    m_watch.on(theme::themeModeProvider, [this](const theme::ThemeMode &mode) {
        m_mode = mode;
        apply();
    });
}

SecondaryWindowApp::~SecondaryWindowApp()
{
    m_watch.clear();
}

theme::Brightness SecondaryWindowApp::brightness() const
{
    return theme::resolveBrightness(m_mode, m_system);
}

void SecondaryWindowApp::apply()
{
    const theme::Brightness now = brightness();
    const bool themeChanged = m_themed != now;
    if (themeChanged) {
        m_themed = now;
        // Static themes live for the process; the no-op deleter keeps them.
        const theme::Theme &chosen = theme::themeFor(now);
        theme::applyTheme(this,
                          std::shared_ptr<const theme::Theme>(&chosen, [](const theme::Theme *) {}));
        // The panel draws its own rounded background over the transparent window.
        setAutoFillBackground(false);
    }
    // Built anew for another mode, and for another theme too: labels and glyphs keep the
    // colours they were made with.
    if (!themeChanged && m_builtFor == m_mode && m_content)
        return;
    m_builtFor = m_mode;
    delete m_content.data();
    m_content = new ScratchPadWindowView(m_watch.container(), m_arguments, m_window, this);
    m_layout->addWidget(m_content);
}

} // namespace secondary_windows
