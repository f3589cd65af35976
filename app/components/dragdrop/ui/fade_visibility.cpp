/*
 * Fades a child by animating an opacity effect on the wrapper, while the logical state in
 * m_visible changes at once. setShown first switches pointer, focus and accessibility to the new
 * state and then starts the fade, so a child fading out is already inert. The child is hidden only
 * when a fade-out ends. The accessibility object defined here reads the same logical state through
 * isShown().
 */
#include "app/components/dragdrop/ui/fade_visibility.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/state/tokens.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace dragdrop {
namespace {

// Hidden, the fade has no children for assistive tools.
class FadeAccessible final : public QAccessibleWidget {
public:
    explicit FadeAccessible(FadeVisibility *fade) : QAccessibleWidget(fade, QAccessible::Grouping) {}

    // Goes by the logical state and not the opacity, so the children leave the tree when a
    // fade-out starts, not when it ends.
    [[nodiscard]] bool hidden() const { return !static_cast<const FadeVisibility *>(widget())->isShown(); }
    int childCount() const override { return hidden() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        return hidden() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Has to agree with childCount: with no children reported, no child may have an index.
        return hidden() ? -1 : QAccessibleWidget::indexOfChild(child);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (hidden())
            s.invisible = true;
        return s;
    }
};

QAccessibleInterface *fadeFactory(const QString &, QObject *object)
{
    if (auto *fade = qobject_cast<FadeVisibility *>(object))
        return new FadeAccessible(fade);
    // Null tells Qt that this factory does not serve the object, so others get their turn.
    return nullptr;
}

void installFactoryOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(fadeFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

FadeVisibility::FadeVisibility(QWidget *child, bool visible, std::chrono::milliseconds duration,
                               QWidget *parent)
    : QWidget(parent), m_child(child), m_duration(duration)
{
    installFactoryOnce();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child) {
        layout->addWidget(child);
        QSizePolicy policy = child->sizePolicy();
        // Without this the layout would close the gap as soon as the child is hidden at the end of
        // a fade.
        policy.setRetainSizeWhenHidden(true);
        child->setSizePolicy(policy);
    }
    m_effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(m_effect);
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyOpacity(value.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // A fade-in also ends here, so the state decides; the child may have been deleted
        // meanwhile, which the QPointer shows as null.
        if (!m_visible && m_child)
            m_child->hide();
    });
    // The first state is applied directly, with no animation.
    m_visible = visible;
    applyOpacity(visible ? 1 : 0);
    setInert(!visible);
    if (!visible && child)
        child->hide();
}

void FadeVisibility::applyOpacity(qreal opacity)
{
    m_opacity = opacity;
    m_effect->setOpacity(opacity);
    // Fully shown, no offscreen pass is needed.
    m_effect->setEnabled(opacity < 1);
}

// Works as a pair: going inert saves each widget's focus policy in m_policies and sets NoFocus,
// and coming back restores and clears them. A button with StrongFocus thus gets StrongFocus back.
// Widgets added under the child in between have no entry and keep the policy they have.
void FadeVisibility::setInert(bool inert)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, inert);
    if (!m_child)
        return;
    QList<QWidget *> all = m_child->findChildren<QWidget *>();
    // findChildren searches the whole subtree but leaves out the child itself.
    all.prepend(m_child);
    if (inert) {
        for (QWidget *w : all) {
            m_policies.emplace(w, w->focusPolicy());
            w->setFocusPolicy(Qt::NoFocus);
            // Changing the policy does not take away focus already held, so it is cleared as well.
            if (w->hasFocus())
                w->clearFocus();
        }
    } else {
        for (QWidget *w : all) {
            const auto it = m_policies.find(w);
            if (it != m_policies.end())
                w->setFocusPolicy(it->second);
        }
        m_policies.clear();
    }
}

void FadeVisibility::setShown(bool visible)
{
    if (visible == m_visible)
        return;
    // Set before the accessibility event and the animation, since the accessible object and the
    // finished handler both read it.
    m_visible = visible;
    setInert(!visible);
    // The child has to be visible before the fade-in, or there would be nothing to see until its
    // end.
    if (visible && m_child)
        m_child->show();
    QAccessible::State changed;
    // In this event a set bit means that the state changed, not that it is now on, so it is the
    // same for showing and hiding.
    changed.invisible = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    m_animation->stop();
    // A fade turned round at opacity 0.3 goes on from 0.3 and gets the full duration for the
    // shorter way.
    m_animation->setStartValue(m_opacity);
    m_animation->setEndValue(visible ? 1.0 : 0.0);
    m_animation->setDuration(int(m_duration.count()));
    m_animation->setEasingCurve(QEasingCurve::Linear);
    lifecycle::playOrSettle(*m_animation);
}

} // namespace dragdrop
