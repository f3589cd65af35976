#pragma once
// What a page shows while its list loads: an optional large title, then five skeleton rows that
// assistive tools hear as "Loading " and the label, else the title in lower case, else "content".

#include "app/components/loading/state/skeleton_layout.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace loading {

class DelayedSkeleton;

inline constexpr int kListLoadingRows = 5;

struct ListLoadingPlaceholderInputs {
    std::optional<QString> title;
    // The default row: a round mark, a title bar and a short subtitle bar.
    std::optional<SkeletonRow> row;
    std::optional<QString> label;
};

[[nodiscard]] QString listLoadingLabel(const std::optional<QString> &title, const std::optional<QString> &label);

class ListLoadingPlaceholder final : public QWidget {
    Q_OBJECT
public:
    explicit ListLoadingPlaceholder(ListLoadingPlaceholderInputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] DelayedSkeleton *skeleton() const { return m_skeleton; }
    // Null without a title.
    [[nodiscard]] QWidget *title() const { return m_title; }

private:
    QWidget *m_title = nullptr;
    DelayedSkeleton *m_skeleton = nullptr;
};

} // namespace loading
