#pragma once
// The pieces of the connection feedback of an item's connections: the relation badge (a badge
// chip of the relation's label, icon and colour), an entry of the feedback menu (a muted icon
// and its label) and the 44 px square feedback button, spoken with its label and disabled
// without an action.

#include "app/components/display/ui/meta_chip.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

namespace display {

struct RelationBadgeRecord {
    QString label;
    char32_t icon = 0;
    QColor color;
};
[[nodiscard]] MetaChip *relationBadge(const RelationBadgeRecord &record, QWidget *parent = nullptr);

class IconLabelEntry final : public QWidget {
public:
    IconLabelEntry(char32_t icon, QString label, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_label;
};

class FeedbackIconButton final : public QAbstractButton {
public:
    struct Inputs {
        QString label;
        bool selected = false;
        QColor iconColor;
        std::optional<QColor> background;
        char32_t icon = 0;
        std::function<void()> onTap;
    };
    explicit FeedbackIconButton(Inputs inputs, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }

    QSize sizeHint() const override { return {44, 44}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Inputs m_inputs;
};

} // namespace display
