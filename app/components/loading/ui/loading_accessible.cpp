/*
 * Gives Qt's accessibility layer its own interfaces for the two loading widgets. Once the factory
 * is installed, Qt calls it for an object whose interface is wanted, and the object's type picks
 * the wrapper. The wrappers keep no state: they ask the widget on every query, so a reveal or a
 * new label shows in the next answer.
 */
#include "app/components/loading/ui/loading_accessible.h"

#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/loading_spinner.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace loading {

namespace {

class SkeletonAccessible final : public QAccessibleWidget {
public:
    explicit SkeletonAccessible(DelayedSkeleton *skeleton) : QAccessibleWidget(skeleton, QAccessible::Animation) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Only adds to the base state: a revealed skeleton in a hidden window still counts as
        // invisible.
        s.invisible = s.invisible || !static_cast<const DelayedSkeleton *>(widget())->isRevealed();
        s.busy = true;
        return s;
    }
    // The shapes are not read out.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
};

class SpinnerAccessible final : public QAccessibleWidget {
public:
    explicit SpinnerAccessible(LoadingSpinner *spinner) : QAccessibleWidget(spinner, QAccessible::ProgressBar) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = s.invisible || static_cast<const LoadingSpinner *>(widget())->label().isEmpty();
        s.busy = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const LoadingSpinner *>(widget())->label();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *loadingFactory(const QString &, QObject *object)
{
    // Qt owns the interface returned here. Null means the object is not handled by this factory
    // and leaves it to the others.
    if (auto *skeleton = qobject_cast<DelayedSkeleton *>(object))
        return new SkeletonAccessible(skeleton);
    if (auto *spinner = qobject_cast<LoadingSpinner *>(object))
        return new SpinnerAccessible(spinner);
    return nullptr;
}

} // namespace

void installLoadingAccessibility()
{
    // The static initialiser runs once, however many widgets call this, so the factory is not
    // installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(loadingFactory);
        return true;
    }();
    (void)installed;
}

} // namespace loading
