#pragma once
// The chips of the schedule picker: day presets (a glyph and a label), time and duration
// options (a label), and reminder offsets. Each is a pressable whose label is its text and
// whose selected flag is its highlight; a change of highlight fades over 150 ms.

#include "app/components/interaction/ui/pressable.h"

#include <optional>

class QVariantAnimation;

namespace schedule {

enum class ChipKind { datePreset, option, reminder };

// The glyph's colour on a day-preset chip.
enum class ChipGlyphInk { text, amber, slate };

class ScheduleChip final : public interaction::Pressable {
public:
    ScheduleChip(ChipKind kind, const QString &text, std::function<void()> onTap, QWidget *parent = nullptr);

    void setGlyph(char32_t glyph, ChipGlyphInk ink, bool mirroredInRtl = false);
    void setText(const QString &text);
    [[nodiscard]] QString text() const { return m_text; }
    // Highlights (or not), fading from the current look.
    void setHighlighted(bool highlighted);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChipKind m_kind;
    QString m_text;
    std::optional<char32_t> m_glyph;
    ChipGlyphInk m_glyphInk = ChipGlyphInk::text;
    bool m_mirrored = false;
    QVariantAnimation *m_motion;
    qreal m_highlight = 0;
};

} // namespace schedule
