#pragma once
// One block of a version's document, drawn read-only for the version comparison: its text runs
// with their marks, mentions and tags by name, styled by the block's type; unchanged blocks
// plain, modified ones on an amber tint, added on an olive tint and a position the version lacks
// as "Content not in this version" on a muted one, each with a 2 px bar on the leading side.

#include "app/components/theme/state/text_style.h"
#include "app/core/services/version_diff.h"
#include "toolkit/json/json.h"

#include <QTextLayout>
#include <QWidget>

namespace editor {

class DiffBlockView final : public QWidget {
public:
    // `block` is ignored for a removed position.
    DiffBlockView(toolkit::json::Json block, services::BlockDiffStatus status, QWidget *parent = nullptr);

    [[nodiscard]] services::BlockDiffStatus status() const { return m_status; }
    // The text as drawn, prefixes included ("  •  item"), for tests and the screen reader.
    [[nodiscard]] const QString &shownText() const { return m_text; }
    [[nodiscard]] QColor tint() const;
    // The look of the block's text by its type (and a heading's level).
    [[nodiscard]] theme::TextStyle textStyle() const;
    [[nodiscard]] QColor barColor() const;

    [[nodiscard]] static QColor modifiedColor() { return QColor(0xD9, 0x9C, 0x3B); }
    [[nodiscard]] static QColor addedColor() { return QColor(0x7A, 0x85, 0x60); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();
    [[nodiscard]] qreal layoutAt(QTextLayout &layout, qreal width) const;
    [[nodiscard]] QFont baseFont() const;

    toolkit::json::Json m_block;
    services::BlockDiffStatus m_status;
    QString m_type;
    QString m_text;
    QList<QTextLayout::FormatRange> m_runs;
    bool m_divider = false;
    bool m_gap = false;
};

} // namespace editor
