#pragma once
// The small views the task's panel and page are made of: the property row of the panel and the
// property tile of the page (icon, label, value, one tap target), the round completion checkbox,
// the icon buttons of the title row, and where a popover opened from them anchors.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/mention_text/state/mention_painting.h"
#include "app/features/quick_add/quick_add_module.h"
#include "app/features/task_detail/state/detail_texts.h"
#include "app/features/task_detail/ui/mark_complete_check.h"

#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QVariantAnimation;

namespace editor {
class BlockEditorView;
class UnifiedEditorController;
}
namespace feedback {
class GlyphView;
}
namespace task_elements {
class TaskDescriptionBox;
}
namespace toolkit::state {
class Container;
}
namespace theme {
class TextLabel;
}

namespace task_detail {

// A popover's anchor in window coordinates: the pointer when the tap came from it (a point),
// else the control itself; none without a window.
[[nodiscard]] std::optional<QRectF> anchorAtTap(QWidget *control);
// The control's own rectangle in window coordinates; none when it is not laid out.
[[nodiscard]] std::optional<QRectF> anchorOf(QWidget *control);

[[nodiscard]] QColor toneColor(const QWidget *context, ValueTone tone);

// Given the anchor of the tap; none means the action is missing and the row is not tappable.
using PropertyAction = std::function<void(std::optional<QRectF> anchor)>;

class PropertyRow final : public interaction::Pressable {
public:
    PropertyRow(char32_t glyph, const QString &label, QWidget *parent = nullptr);

    void setValue(const ToneText &value, int maxLines = 2);
    // Replaces the text value (chips, a priority mark); taken over.
    void setValueWidget(QWidget *widget);
    void setIconColor(std::optional<QColor> color);
    void setGlyph(char32_t glyph);
    void setAction(PropertyAction action);
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] bool isTappable() const { return hasTapAction(); }
    [[nodiscard]] theme::TextLabel *valueLabel() const { return m_value; }

private:
    void showValueWidget(QWidget *widget);

    feedback::GlyphView *m_icon = nullptr;
    char32_t m_glyph;
    std::optional<QColor> m_iconColor;
    theme::TextLabel *m_value = nullptr;
    QWidget *m_valueWidget = nullptr;
    QHBoxLayout *m_row = nullptr;
    ValueTone m_tone = ValueTone::normal;
};

// The page's tile: the icon, a small label above the value (up to `maxLines` lines).
class PropertyTile final : public interaction::Pressable {
public:
    PropertyTile(char32_t glyph, const QString &label, const QString &placeholder, QWidget *parent = nullptr);

    // None shows the placeholder.
    void setValue(const std::optional<QString> &value, std::optional<QColor> valueColor = std::nullopt,
                  std::optional<QColor> iconColor = std::nullopt);
    void setGlyph(char32_t glyph);
    void setMaxLines(int lines);
    void setAction(PropertyAction action);
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] bool showsPlaceholder() const { return m_placeholderShown; }
    [[nodiscard]] bool isTappable() const { return hasTapAction(); }

private:
    feedback::GlyphView *m_icon = nullptr;
    char32_t m_glyph;
    theme::TextLabel *m_value = nullptr;
    QString m_placeholder;
    bool m_placeholderShown = true;
    std::optional<QColor> m_valueColor;
    std::optional<QColor> m_iconColor;
};

// The completion checkbox: a ring in the priority's colour, filled and ticked once completed.
class DetailCheckbox final : public interaction::Pressable {
public:
    explicit DetailCheckbox(QWidget *parent = nullptr);

    // Completing while shown fills the ring and then draws the check.
    void setState(bool checked, models::TaskPriority priority);
    [[nodiscard]] bool isChecked() const { return m_checked; }
    // What it draws now.
    [[nodiscard]] MarkCompleteCheckPainter checkPainter() const;

    QSize sizeHint() const override { return {44, 28}; }

protected:
    void paintBackground(QPainter &painter) override;

private:
    bool m_checked = false;
    models::TaskPriority m_priority = models::TaskPriority::none;
    QVariantAnimation *m_motion;
    double m_progress = 0;
};

// What a tap on each link of the title opens: the linked item's route, or "/" for a kind
// without one (pushed on top of the current page).
using RouteOpener = std::function<void(const QString &route)>;
[[nodiscard]] QList<std::tuple<int, int, QString>> titleLinkRoutes(const QList<mention_text::MentionSpan> &spans);
// The title's links in `color`, each opening its item's route.
[[nodiscard]] QList<quick_add_ui::TapHighlight> titleLinkHighlights(toolkit::state::Container &container,
                                                                  const QList<mention_text::MentionSpan> &spans,
                                                                  const QColor &color);

// The description's block editor (compact) inside its box, over the editors' controller; both null
// without a controller. `onEdited` runs after each change the user makes; a tapped mention opens
// its item through the container's navigator.
struct DescriptionEditing {
    editor::BlockEditorView *editor = nullptr;
    task_elements::TaskDescriptionBox *box = nullptr;
};
[[nodiscard]] DescriptionEditing makeDescriptionEditing(toolkit::state::Container &container,
                                                        std::shared_ptr<editor::UnifiedEditorController> controller,
                                                        const QString &objectName, std::function<void()> onEdited);

// A 1 px line in the border colour, or in the text colour at `textAlpha`.
[[nodiscard]] QWidget *detailDivider(QWidget *parent, std::optional<qreal> textAlpha = std::nullopt);

// An icon button of the title rows and the page's bar.
[[nodiscard]] interaction::Pressable *detailIconButton(char32_t glyph, const QString &label, int iconSize,
                                                       QWidget *parent = nullptr);

// The glyphs the detail draws.
namespace glyph {
inline constexpr char32_t location = 0xE2C7;  // folder
inline constexpr char32_t inbox = 0xF126;
inline constexpr char32_t missing = 0xF0601;  // folder_off
inline constexpr char32_t archived = 0xEE82;
inline constexpr char32_t schedule = 0xEE2D;
inline constexpr char32_t deadline = 0xE23E;  // event
inline constexpr char32_t priority = 0xE28E;  // flag
inline constexpr char32_t tags = 0xE570;      // sell
inline constexpr char32_t goal = 0xE673;      // track_changes
inline constexpr char32_t repeat = 0xE51F;
inline constexpr char32_t subtask = 0xF01EA;  // subdirectory_arrow_right
inline constexpr char32_t more = 0xE402;      // more_horiz
inline constexpr char32_t back = 0xE092;
inline constexpr char32_t gone = 0xE15A;      // check_circle_outline
inline constexpr char32_t allDone = 0xE156;   // check
inline constexpr char32_t history = 0xF102;
inline constexpr char32_t chevron = 0xE15F;
inline constexpr char32_t restore = 0xE534;
inline constexpr char32_t error = 0xE238;
inline constexpr char32_t loadFailed = 0xF4CB;
inline constexpr char32_t add = 0xE047;
inline constexpr char32_t addField = 0xE504;  // radio_button_unchecked
inline constexpr char32_t collapsed = 0xE355;
inline constexpr char32_t expanded = 0xE353;
} // namespace glyph

} // namespace task_detail
