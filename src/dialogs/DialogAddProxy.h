#pragma once

#include <QDialog>
#include <QString>

class Ui_DialogAddProxy;

// Collects one proxy: address, port, country, and an optional user name and
// password. It stores nothing; the proxy manager reads the getters after Add.
//
// Add refuses only an address that is empty or white space ("Empty Proxy
// Address!") and keeps the dialog open. The port runs from 1 to 65535 (a
// proxy port is 16 bits); the country is always one of the catalogue's
// countries, listed once each by character code ("USA" before "Uganda") with
// its flag. The password field never shows what is typed.
class DialogAddProxy final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogAddProxy)

public:
    explicit DialogAddProxy(QWidget *parent = nullptr);
    ~DialogAddProxy() override;

    // Address, user name and password come trimmed; the country as listed.
    QString address() const;
    int port() const;
    QString country() const;
    QString userName() const;
    QString password() const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButtonAdd_clicked();
    void on_pushButtonCancel_clicked();

private:
    void fillCountries();

    Ui_DialogAddProxy *ui;
};
