/*
 * Shows a sign-in block whose two provider watches decide what is visible: availability shows or
 * hides the whole block, the controller's state switches the spinner, the waiting row and the
 * error text. A click runs the caller's hook and then starts the attempt as a detached coroutine;
 * its progress returns through the state watch, not as a result to the click handler. restyle()
 * sets the colours, blanks the button's mark while m_busy is set and has the spinner put in the
 * mark's place.
 */
#include "app/features/auth/ui/google_sign_in_section.h"

#include "app/features/auth/ui/theme_at.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/auth/state/google_sign_in.h"
#include "toolkit/async/detached.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace auth {

namespace {

// A neutral mark of our own for signing in through the browser, not the provider's logo.
const QString kGlyphName = QStringLiteral("public");
constexpr int kGlyphSize = 18;
constexpr int kButtonHeight = 44;
// What the style leaves between a button's icon and its label.
constexpr int kIconGap = 4;

// The shared pointer is taken by value, so it lives in the coroutine's frame and the controller
// stays alive until start() has finished, even if the section is gone by then.
QCoro::Task<> startSignIn(std::shared_ptr<GoogleSignInController> controller)
{
    auto starting = controller->start();
    co_await std::move(starting);
}

} // namespace

GoogleSignInSection::GoogleSignInSection(toolkit::state::Container &container,
                                         std::function<void()> beforeStart, QWidget *parent)
    : QWidget(parent), m_beforeStart(std::move(beforeStart)), m_watch(container)
{
    setObjectName(QStringLiteral("googleSignIn"));
    const theme::Theme &th = themeAt(this);
    const theme::Spacing &spacing = th.tokens.spacing;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing.xl);

    auto *divider = new QHBoxLayout;
    divider->setSpacing(spacing.lg);
    // Alone on the page, the plain border colour all but vanishes on the dark background.
    constexpr auto kLineWeight = structure::HairlineDivider::Weight::strong;
    divider->addWidget(new structure::HairlineDivider(this, kLineWeight), 1, Qt::AlignVCenter);
    auto *orText = new theme::TextLabel(QStringLiteral("or"), th.text.bodySmall, this);
    orText->setObjectName(QStringLiteral("googleDividerText"));
    divider->addWidget(orText, 0, Qt::AlignVCenter);
    divider->addWidget(new structure::HairlineDivider(this, kLineWeight), 1, Qt::AlignVCenter);
    column->addLayout(divider);

    m_button = new QPushButton(kContinueWithGoogleText, this);
    m_button->setObjectName(QStringLiteral("googleButton"));
    theme::setButtonVariant(m_button, theme::ButtonVariant::outlined);
    m_button->setMinimumHeight(kButtonHeight);
    m_button->setIconSize(QSize(kGlyphSize, kGlyphSize));
    m_button->setAutoDefault(false);
    // As large as the mark it stands in for, and outside any layout, so placeSpinner() has to move
    // it.
    m_spinner = new loading::LoadingSpinner(kGlyphSize, m_button);
    m_spinner->hide();
    m_button->installEventFilter(this);
    connect(m_button, &QPushButton::clicked, this, [this] { start(); });
    column->addWidget(m_button);

    m_waiting = new QWidget(this);
    auto *waitingRow = new QHBoxLayout(m_waiting);
    waitingRow->setContentsMargins(0, 0, 0, 0);
    waitingRow->setSpacing(spacing.md);
    waitingRow->addStretch(1);
    auto *waitingText = new theme::TextLabel(kContinueInBrowserText, th.text.bodyMedium, m_waiting);
    waitingText->setObjectName(QStringLiteral("googleWaitingText"));
    waitingRow->addWidget(waitingText, 0, Qt::AlignVCenter);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_waiting);
    cancel->setObjectName(QStringLiteral("googleCancel"));
    theme::setButtonVariant(cancel, theme::ButtonVariant::text);
    connect(cancel, &QPushButton::clicked, this,
            [this] { m_watch.notifier(googleSignInControllerProvider).cancel(); });
    waitingRow->addWidget(cancel, 0, Qt::AlignVCenter);
    waitingRow->addStretch(1);
    m_waiting->hide();
    column->addWidget(m_waiting);

    m_error = new theme::TextLabel(QString(), th.text.bodySmall, this);
    m_error->setObjectName(QStringLiteral("googleError"));
    m_error->setAlignment(Qt::AlignHCenter);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    restyle();
    // Hidden until availability is known; both watches come after this and after the widgets are
    // made, because their handlers use the widgets unchecked.
    hide();
    m_watch.on(googleSignInAvailableProvider, [this](const toolkit::state::AsyncValue<bool> &value) {
        // Loading and failure hide the block like "not available".
        showAvailability(value.isData() && value.value());
    });
    m_watch.on(googleSignInControllerProvider, [this](const GoogleSignInState &state) { showState(state); });
}

void GoogleSignInSection::showAvailability(bool available)
{
    // Only the block as a whole is switched; its parts keep their own state, so a waiting row set
    // visible while the block is hidden appears together with it.
    setVisible(available);
}

void GoogleSignInSection::showState(const GoogleSignInState &state)
{
    // Stored because restyle() also runs on theme changes, when no state is passed in, and must
    // know whether to blank the mark.
    m_busy = state.busy;
    m_button->setEnabled(!state.busy);
    m_spinner->setVisible(state.busy);
    m_waiting->setVisible(state.busy);
    m_error->setText(state.error.value_or(QString()));
    m_error->setVisible(state.error.has_value());
    restyle();
}

void GoogleSignInSection::start()
{
    // The hook is optional and runs first, so the caller's focus change is done before the attempt
    // begins.
    if (m_beforeStart)
        m_beforeStart();
    auto controller = m_watch.notifier(googleSignInControllerProvider).shared_from_this();
    toolkit::async::runDetached(startSignIn(std::move(controller)), QStringLiteral("[GoogleSignIn] "));
}

void GoogleSignInSection::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyle();
}

void GoogleSignInSection::restyle()
{
    const theme::Theme &th = themeAt(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    // Found by object name, as this label has no member; renaming it in the constructor alone
    // would leave it without theme colours, with no error.
    if (auto *orText = findChild<theme::TextLabel *>(QStringLiteral("googleDividerText")))
        orText->setStyle(th.text.bodySmall.withColor(colors.textMuted));
    if (auto *waiting = findChild<theme::TextLabel *>(QStringLiteral("googleWaitingText")))
        waiting->setStyle(th.text.bodyMedium.withColor(colors.textSecondary));
    m_error->setStyle(th.text.bodySmall.withColor(th.scheme.error));
    // While busy the spinner stands where the mark was; an empty mark keeps the label in place.
    QPixmap mark = icons::namedPixmap(kGlyphName, kGlyphSize, th.outlinedButton.foreground, devicePixelRatioF());
    if (m_busy)
        mark.fill(Qt::transparent);
    m_button->setIcon(QIcon(mark));
    m_spinner->setColor(colors.textMuted);
    // A new style can change the font and with it the label's width without a resize of the
    // button, so the spinner is placed again here.
    placeSpinner();
}

void GoogleSignInSection::placeSpinner()
{
    // The icon and the label are centred together, the icon first.
    const int content = kGlyphSize + kIconGap + m_button->fontMetrics().horizontalAdvance(m_button->text());
    // A button 300 px wide and 44 high with a label of 140 px has content of 18 + 4 + 140 = 162,
    // so the spinner goes to (300 - 162) / 2 = 69 and (44 - 18) / 2 = 13. When the content is
    // wider than the button, the left edge is held at 0.
    m_spinner->move(std::max(0, (m_button->width() - content) / 2), (m_button->height() - kGlyphSize) / 2);
}

bool GoogleSignInSection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button && event->type() == QEvent::Resize)
        placeSpinner();
    return QWidget::eventFilter(watched, event);
}

} // namespace auth
