#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>

// Sets the customised order of the profiles and of each profile's keywords;
// it writes nothing itself. OK accepts, Cancel rejects.
// Until its lists are built it shows nothing: running it ends at once,
// rejected. Its results are the stored order, as the lists would start.
class DialogReorderManager final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogReorderManager)

public:
    explicit DialogReorderManager(QWidget *parent = nullptr);
    ~DialogReorderManager() override;

    // The profile URLs in the list's final order.
    QStringList profileOrder() const { return m_profileOrder; }
    // Keyed by a profile's position in profileOrder(); every profile has an entry.
    QHash<int, QStringList> keywordOrders() const { return m_keywordOrders; }

    int exec() override { return QDialog::Rejected; }

private:
    QStringList m_profileOrder;
    QHash<int, QStringList> m_keywordOrders;
};
