#pragma once
// The update card's and the forced-update screen's primary button: its bold label in white on
// the fill, 12 px corners, the focus ring when the keyboard brought the focus.

#include "app/components/interaction/ui/pressable.h"

namespace pickers {

class UpdatePrimaryButton final : public interaction::Pressable {
public:
    UpdatePrimaryButton(const QString &label, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

} // namespace pickers
