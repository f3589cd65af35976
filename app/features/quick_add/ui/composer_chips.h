#pragma once
// The composer's attribute chips: what each shows for the capture bar's values (an icon, a
// label, "+2" for more tags) and the summary its accessibility label reads ("Priority: High").

#include "app/features/quick_add/state/capture_bar_state.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/state/palette.h"
#include "app/models/enums/quick_add_attribute.h"
#include "toolkit/state/state.h"

namespace quick_add_ui {

using models::QuickAddAttribute;

struct ChipContent {
    char32_t glyph = 0;
    int glyphSize = 16;
    QColor glyphColor;
    QString label;
    int labelMaxWidth = 80;
    QColor labelColor;
    QString trailing; // muted, after the label ("/ Garden")
    QString extra;    // "+2"
    std::optional<QString> summary;
};

// The attribute's constant texts.
[[nodiscard]] QString attributeLabel(QuickAddAttribute attribute);
[[nodiscard]] QString attributeHint(QuickAddAttribute attribute);
[[nodiscard]] QString attributeDescription(QuickAddAttribute attribute);
[[nodiscard]] char32_t attributeIcon(QuickAddAttribute attribute);

// `composerAttributeSummary`: the chip of an attribute for these values; `today` is the user's.
[[nodiscard]] ChipContent composerAttributeSummary(QuickAddAttribute attribute,
                                                   const quick_add::ComposerValues &values,
                                                   toolkit::state::Container &container,
                                                   const theme::AppColors &colors,
                                                   const toolkit::time::LocalDate &today);

// The chip's accessibility label: the label, ": " and the summary, or the hint.
[[nodiscard]] QString chipAccessibleName(QuickAddAttribute attribute, const ChipContent &content);

class ComposerChip final : public interaction::Pressable {
    Q_OBJECT
public:
    ComposerChip(QuickAddAttribute attribute, QWidget *parent = nullptr);

    [[nodiscard]] QuickAddAttribute attribute() const { return m_attribute; }
    void setContent(ChipContent content);
    [[nodiscard]] const ChipContent &content() const { return m_content; }
    // The chip in window coordinates: the anchor of its popover.
    [[nodiscard]] QRectF anchorRect() const;

private:
    class Face;
    QuickAddAttribute m_attribute;
    ChipContent m_content;
    Face *m_face = nullptr;
};

} // namespace quick_add_ui
