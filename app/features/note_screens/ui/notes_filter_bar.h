#pragma once
// The notes screen's chip row: "All", "Inbox" while the Inbox holds notes, each area and each of
// its projects that holds notes (with their counts and colours), the custom filter's chip with
// "Clear filter", and "Filters". A vertical wheel scrolls it sideways; a dot after the row marks
// that a filter is on.

#include "app/components/interaction/ui/pressable.h"
#include "app/features/notes/notes_module.h"
#include "toolkit/state/watch.h"

#include <QScrollArea>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVariantAnimation;

namespace notes {

struct FilterChipInputs {
    QString label;
    bool selected = false;
    std::function<void()> onTap; // none: plain text
    std::optional<int> count;
    std::optional<char32_t> icon;
    bool bold = false;
    std::optional<QString> colorHex;
    // A small "Clear filter" button after the label.
    std::function<void()> onClear;
};

// "<label> (<count>)" in 11 px, bold when bold or selected; before it the icon, else a 6 px dot
// in the colour (half opacity while not selected) unless the label starts with an emoji.
class FilterChipView final : public interaction::Pressable {
    Q_OBJECT
public:
    explicit FilterChipView(FilterChipInputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] const FilterChipInputs &inputs() const { return m_inputs; }
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] interaction::Pressable *clearButton() const { return m_clear; }
    [[nodiscard]] std::optional<QColor> dotColor() const;
    // How far the selected look is in, 0 to 1.
    [[nodiscard]] qreal selectedness() const { return m_selectedness; }
    [[nodiscard]] QVariantAnimation *fillMotion() const { return m_motion; }
    // A chip standing for one that showed the other selection: its fill and border move from
    // there to its own.
    void fillFrom(qreal selectedness);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    FilterChipInputs m_inputs;
    interaction::Pressable *m_clear = nullptr;
    QVariantAnimation *m_motion;
    qreal m_selectedness = 0;
};

// "<name>, <n> note(s)".
[[nodiscard]] QString filterChipAccessibleName(const QString &label, std::optional<int> count);

class NotesFilterBar final : public QScrollArea {
    Q_OBJECT
public:
    // `openFilters`: what "Filters" opens (the filter editor).
    NotesFilterBar(toolkit::state::Container &container, std::function<void()> openFilters, QWidget *parent = nullptr);
    ~NotesFilterBar() override;

    [[nodiscard]] QList<FilterChipView *> chips() const;
    [[nodiscard]] FilterChipView *chip(const QString &label) const;
    [[nodiscard]] bool isFilterDotShown() const;

    QSize sizeHint() const override;

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    void rebuild();

    toolkit::state::Container &m_container;
    std::function<void()> m_openFilters;
    QWidget *m_row;
    QHBoxLayout *m_layout;
    QWidget *m_dot;
    toolkit::state::Watch m_watch; // last
};

} // namespace notes
