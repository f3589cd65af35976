#pragma once
// The quoted note line of callout blocks and help guides: small italic text in the subtle colour
// on the card-row background (the primary text colour at 4 %, 6 px corners).

#include <QWidget>

namespace theme {
class TextLabel;
}

namespace structure {

class ItalicNote final : public QWidget {
public:
    explicit ItalicNote(const QString &text, QWidget *parent = nullptr);

    [[nodiscard]] theme::TextLabel *label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    theme::TextLabel *m_label;
};

} // namespace structure
