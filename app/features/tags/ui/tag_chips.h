#pragma once
// Tags as chips: each a dense chip with its colour's dot on the colour at 15 % (the theme's chip
// fill for a tag without colour), the first `maximum` of them, then "+N" for the rest, wrapping
// with 4 px between chips and lines. Painted, one widget for the whole list.

#include "app/models/tag.h"

#include <QWidget>

namespace tags {

// One tag as a chip: its colour's dot on the colour at 15 % (the theme's chip fill without
// colour). Dense: 12 px regular, inset 6 × 2, radius 4; else 11 px medium, inset 8 × 4, radius 6.
// It has no tap action of its own.
class TagChip final : public QWidget {
public:
    TagChip(models::Tag tag, bool dense, QWidget *parent = nullptr);

    void setTag(models::Tag tag);
    [[nodiscard]] const models::Tag &tag() const { return m_tag; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    models::Tag m_tag;
    bool m_dense;
};

class TagChipList final : public QWidget {
public:
    TagChipList(QList<models::Tag> tags, int maximum, QWidget *parent = nullptr);

    [[nodiscard]] const QList<models::Tag> &tags() const { return m_tags; }
    // "+N", or empty when every tag has its chip.
    [[nodiscard]] QString overflowText() const;
    // "N more tag" / "N more tags", or empty.
    [[nodiscard]] QString overflowName() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Chip {
        QString text;
        std::optional<QColor> color; // none: the "+N" chip or a tag without colour
        bool overflow = false;
        QRect rect;
    };
    [[nodiscard]] QList<Chip> laidOut(int width) const;

    QList<models::Tag> m_tags;
    int m_maximum;
};

} // namespace tags
