#pragma once
// Renders a screen in the light and the dark theme to PNG files under build/screens, so every
// screen can be looked at without starting the application.

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

namespace screen_shots {

// VARNOSET_SCREENS_DIR when set, else the build's screens folder.
[[nodiscard]] QString screensDir();

// Loads the icon fonts and the application style once; call from SetUpTestSuite.
void prepareApplication();

// Builds the screen once per theme into a shown window of `size` (a vertical layout without
// margins; the theme is applied before `build` runs), runs `settle` (events, fake time), and
// saves <dir>/<name>_light.png and <dir>/<name>_dark.png. Test failures when the window cannot
// be shown, a file cannot be written or both shots are the same.
void renderInBothThemes(const QString &name, QSize size, const std::function<void(QWidget *window)> &build,
                        const std::function<void()> &settle = {});

// One shot of an already shown window.
QImage saveShot(QWidget *window, const QString &fileName);

} // namespace screen_shots
