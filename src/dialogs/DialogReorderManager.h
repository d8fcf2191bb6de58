#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>

class Ui_DialogReorderManager;

// Sets the customised order of the profiles and of each profile's keywords by
// dragging within two lists; it writes nothing itself. OK accepts, Cancel
// rejects.
//
// Every profile starts with its stored keyword order. A profile's keywords
// are shown from the stored order each time it becomes current, and what the
// list holds when it is left (or at OK) becomes that profile's order; orders
// belong to profiles, not to list rows, so they follow dragged profiles.
class DialogReorderManager final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogReorderManager)

public:
    explicit DialogReorderManager(QWidget *parent = nullptr);
    ~DialogReorderManager() override;

    // The profile URLs in the list's final order.
    QStringList profileOrder() const;
    // Keyed by a profile's position in profileOrder(); every profile has an entry.
    QHash<int, QStringList> keywordOrders() const;

private slots:
    void on_pushButtonCancel_clicked();
    void on_pushButtonOK_clicked();
    void profileSelectionChanged(const QString &url);

private:
    Ui_DialogReorderManager *ui;
    QHash<QString, QStringList> m_orders;
    QString m_shown;
};
