/*
 * Turns one set of inputs into warning strips, deleting and creating them again on each rebuild
 * instead of updating them in place. Inputs come from setInputs(), setTopInset() or the watched
 * provider, and all of them end in rebuild(), which also decides whether the widget is visible.
 */
#include "app/components/feedback/ui/status_banners.h"

#include "app/components/feedback/state/status_banner_state.h"
#include "app/components/feedback/ui/warning_banner.h"

#include "app/core/api/api_config.h"

#include "toolkit/time/clock.h"

#include <QVBoxLayout>

namespace feedback {

StatusBanners::StatusBanners(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statusBanners"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Fixed in height, so spare space in a surrounding column goes to the other widgets.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rebuild();
}

StatusBanners::~StatusBanners() = default;

void StatusBanners::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

void StatusBanners::setTopInset(int inset)
{
    if (inset == m_inputs.topInset)
        return;
    m_inputs.topInset = inset;
    rebuild();
}

void StatusBanners::followStatus(toolkit::state::Container &container)
{
    // A second call replaces the earlier watch, so only one container is followed at a time.
    m_watch.emplace(container);
    // The top inset is not part of the provider's state and is carried over from the current
    // inputs. On an error it is the one value kept: both flags fall back to false and the strips
    // disappear.
    m_watch->on(
        statusBannersStateProvider,
        [this](const StatusBannersState &state) {
            Inputs next = m_inputs;
            next.customServer = state.customServer;
            next.serverHost = state.serverHost;
            next.offline = state.offline;
            next.lastSynced = state.lastSynced;
            // Set even when equal: the age in the text moves on with every look.
            setInputs(std::move(next));
        },
        [this](const std::exception_ptr &) { setInputs({m_inputs.topInset}); });
}

QList<WarningBanner *> StatusBanners::banners() const
{
    return findChildren<WarningBanner *>(QString(), Qt::FindDirectChildrenOnly);
}

void StatusBanners::rebuild()
{
    // Deleted at once rather than later, so banners() and the layout hold no old strips when new
    // ones are added.
    for (WarningBanner *banner : banners())
        delete banner;
    // The first strip built takes the inset: offline alone gets it, but below the custom-server
    // strip it gets 0.
    int inset = m_inputs.topInset;
    if (m_inputs.customServer) {
        const QString host = m_inputs.serverHost.value_or(api::serverHostLabel());
        m_column->addWidget(new WarningBanner({kCustomServerGlyph, customServerBannerText(host),
                                               customServerBannerLabel(host), inset},
                                              this));
        // The strip below sits directly under this one.
        inset = 0;
    }
    if (m_inputs.offline) {
        m_column->addWidget(new WarningBanner(
            {kOfflineGlyph, offlineBannerText(m_inputs.lastSynced, toolkit::time::clock().now()),
             kOfflineBannerLabel, inset},
            this));
    }
    setVisible(m_inputs.customServer || m_inputs.offline);
}

} // namespace feedback
