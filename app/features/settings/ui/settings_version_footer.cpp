/*
 * Shows the app's version at the foot of the settings page and takes no room until it is known.
 * The first show starts load(), whose coroutine reads the package info and then either opens the
 * footer through showVersion() or logs the failure and leaves it at zero height.
 */
#include "app/features/settings/ui/settings_version_footer.h"

#include "app/components/lifecycle/ui/first_show.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/settings/state/version_footer.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QLabel>
#include <QVBoxLayout>

namespace settings {

namespace {

constexpr int kSpaceAbove = 24;

// Rethrows the exception in hand to get at its type, so it may be called only inside a catch
// block; a bare throw with none active ends the process.
QString describeCurrent()
{
    try {
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

SettingsVersionFooter::SettingsVersionFooter(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("settingsVersionFooter"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kSpaceAbove, 0, 0);
    layout->setSpacing(0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("settingsVersion"));
    m_label->setAlignment(Qt::AlignHCenter);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    theme::TextStyle style;
    style.size = 12;
    style.weight = 500;
    m_label->setFont(style.font());
    layout->addWidget(m_label);
    // Nothing until the version is known: no height at all, not even the space above.
    m_label->hide();
    setFixedHeight(0);
    lifecycle::onFirstShow(this, [this] { load(); });
}

void SettingsVersionFooter::load()
{
    const std::shared_ptr<const PackageInfoSource> source = m_container.read(packageInfoSourceProvider);
    // The lambda captures nothing and takes what it needs as parameters, which the coroutine frame
    // keeps. Captures would live in `asking`, which is gone when load() returns, possibly before
    // the read finishes. The shared pointer in the frame also keeps the source alive meanwhile.
    auto asking = [](SettingsVersionFooter *self, toolkit::async::Lifetime::Guard guard,
                     std::shared_ptr<const PackageInfoSource> source) -> QCoro::Task<> {
        PackageInfo info;
        try {
            QCoro::Task<PackageInfo> reading = (*source)();
            info = co_await std::move(reading);
        } catch (...) {
            appLog(kPackageInfoFailedLog + describeCurrent());
            co_return;
        }
        // Gone or hidden by now: nothing is stored.
        if (!guard || !self->isVisible())
            co_return;
        // The guard is tested before `self` is used, since the footer may have been deleted during
        // the wait.
        self->showVersion(info.version);
    };
    toolkit::async::runDetached(asking(this, m_lifetime.guard(), source), QStringLiteral("[SettingsVersionFooter] "));
}

void SettingsVersionFooter::applyColors()
{
    QPalette palette = m_label->palette();
    // No release notes are offered, so the fainter of the two colours.
    palette.setColor(QPalette::WindowText, theme::appColorsOf(this).textFaint);
    m_label->setPalette(palette);
}

// applyColors() changes the label's palette and not this widget's, so it doesn't bring a
// PaletteChange back here.
void SettingsVersionFooter::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        applyColors();
}

void SettingsVersionFooter::showVersion(const QString &version)
{
    m_version = version;
    applyColors();
    m_label->setText(versionFooterText(version));
    m_label->show();
    // setFixedHeight(0) set both limits to zero, so both are lifted before the layout is asked to
    // measure again.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    updateGeometry();
}

} // namespace settings
