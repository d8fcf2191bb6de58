#include "DialogAddProxy.h"

#include "catalogue/CatalogueLookups.h"
#include "catalogue/EngineCatalogue.h"
#include "settings/LayoutMinimums.h"
#include "ui_dialogaddproxy.h"

#include <QMessageBox>

#include <algorithm>

DialogAddProxy::DialogAddProxy(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogAddProxy)
{
    ui->setupUi(this);
    fillCountries();
    keepTextWhole(ui->label);
}

DialogAddProxy::~DialogAddProxy()
{
    delete ui;
}

QString DialogAddProxy::address() const
{
    return ui->lineEditAddress->text().trimmed();
}

int DialogAddProxy::port() const
{
    return ui->spinBoxPort->value();
}

QString DialogAddProxy::country() const
{
    return ui->comboBoxCountry->currentText();
}

QString DialogAddProxy::userName() const
{
    return ui->lineEditUsername->text().trimmed();
}

QString DialogAddProxy::password() const
{
    return ui->lineEditPassword->text().trimmed();
}

void DialogAddProxy::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void DialogAddProxy::fillCountries()
{
    QStringList countries;
    for (const QString &entry : searchEngineList()) {
        const QString country = entry.split(QLatin1Char('_'), Qt::SkipEmptyParts).value(1);
        if (!countries.contains(country))
            countries.append(country);
    }
    // By character code, so upper case comes first: "USA" before "Uganda".
    std::sort(countries.begin(), countries.end());
    for (const QString &country : std::as_const(countries))
        ui->comboBoxCountry->addItem(countryFlagIcon(country), country);
}

void DialogAddProxy::on_pushButtonAdd_clicked()
{
    if (address().isEmpty()) {
        QMessageBox::information(this, tr("Empty Proxy Address!"), tr("Please enter proxy address first!"));
        return;
    }
    accept();
}

void DialogAddProxy::on_pushButtonCancel_clicked()
{
    reject();
}
