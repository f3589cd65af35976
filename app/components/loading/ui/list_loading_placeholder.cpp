/*
 * Fills a vertical layout once, in the constructor: the heading if there is a title, the skeleton
 * list, then a stretch that takes the spare height so the rows stay at the top. Nothing reads the
 * inputs again later, so another title or row shape needs a new widget.
 */
#include "app/components/loading/ui/list_loading_placeholder.h"

#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/theme/ui/text_label.h"

#include <QVBoxLayout>

namespace loading {

namespace {

const theme::TextStyle kPlaceholderTitle{28, 900, -0.7, 1.05, {}};

SkeletonRow defaultPlaceholderRow()
{
    SkeletonRow row;
    row.leading = SkeletonLeading::circle;
    row.leadingSize = 20;
    row.titleWidth = 220;
    row.subtitleWidth = 60;
    row.padding = QMarginsF(0, 8, 0, 8);
    return row;
}

} // namespace

QString listLoadingLabel(const std::optional<QString> &title, const std::optional<QString> &label)
{
    // A present but empty label is returned as it is; only an absent one gives way to the title.
    if (label)
        return *label;
    if (title)
        return title->toLower();
    return QStringLiteral("content");
}

ListLoadingPlaceholder::ListLoadingPlaceholder(ListLoadingPlaceholderInputs inputs, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("listLoadingPlaceholder"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 0);
    layout->setSpacing(16);
    if (inputs.title) {
        auto *heading = new theme::TextLabel(*inputs.title, kPlaceholderTitle, this);
        heading->setObjectName(QStringLiteral("listLoadingTitle"));
        heading->setMaxLines(2);
        heading->setWordWrap(true);
        layout->addWidget(heading);
        m_title = heading;
    }
    // The skeleton is made without a parent; adding it to this widget's layout makes this widget
    // its owner.
    m_skeleton = skeletonListView(listLoadingLabel(inputs.title, inputs.label), inputs.row.value_or(defaultPlaceholderRow()),
                                  kListLoadingRows);
    layout->addWidget(m_skeleton);
    layout->addStretch(1);
}

} // namespace loading
