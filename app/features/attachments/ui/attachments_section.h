#pragma once
// An item's attachments: the header with "Add attachment" (when changes are allowed), the
// upload row with its circle and bar while a file goes up, and the list by its state (the
// skeleton, the failure, the empty text, or the painted rows in the server's order).

#include "app/features/attachments/state/attachment_units.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"
#include "toolkit/state/watch.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace controls {
class GlyphButton;
}
namespace theme {
class TextLabel;
}

namespace attachments {

class AttachmentList;
class AttachmentTile;

// The circle (spinning while no fraction is known), "Uploading " and the name, and the bar.
class UploadRow final : public QWidget {
public:
    explicit UploadRow(QWidget *parent = nullptr);
    void setUpload(const QString &name, std::optional<double> fraction);
    [[nodiscard]] std::optional<double> fraction() const { return m_fraction; }
    [[nodiscard]] QString text() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QString m_name;
    std::optional<double> m_fraction;
    int m_spin = 0;
    int m_timer = 0;
};

class AttachmentsSection final : public QWidget {
public:
    enum class Shown { loading, failed, empty, list };

    AttachmentsSection(toolkit::state::Container &container, QString kind, QString id, bool editable,
                       QWidget *parent = nullptr);
    ~AttachmentsSection() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] const QList<AttachmentTile *> &tiles() const;
    [[nodiscard]] AttachmentList *list() const { return m_list; }
    [[nodiscard]] controls::GlyphButton *addButton() const { return m_add; }
    [[nodiscard]] UploadRow *uploadRow() const { return m_upload; }
    [[nodiscard]] bool isUploading() const { return m_uploadingName.has_value(); }
    [[nodiscard]] theme::TextLabel *message() const { return m_message; }

    // The add action: a file of any kind from the chooser, read, uploaded with its progress.
    QCoro::Task<> addAttachment();
    // Shows an upload as the add action does (the renders show one in progress).
    void showUpload(const QString &name, std::optional<double> fraction);

private:
    void showList(const toolkit::state::AsyncValue<QList<models::Attachment>> &value);
    void clearContent();
    void updateUpload();

    toolkit::state::Container &m_container;
    QString m_kind;
    QString m_id;
    bool m_editable;
    Shown m_shown = Shown::loading;
    controls::GlyphButton *m_add = nullptr;
    UploadRow *m_upload = nullptr;
    QVBoxLayout *m_content = nullptr;
    QWidget *m_skeleton = nullptr;
    theme::TextLabel *m_message = nullptr;
    AttachmentList *m_list = nullptr;
    std::optional<QString> m_uploadingName;
    std::optional<double> m_progress;
    toolkit::async::Lifetime m_lifetime;
    std::unique_ptr<toolkit::state::Watch> m_watch; // last: ends before the views it fills
};

} // namespace attachments
