#include "DialogAddNodeNote.h"

#include "settings/LayoutMinimums.h"
#include "ui_dialogaddnodenote.h"

#include <QEvent>
#include <QMessageBox>

DialogAddNodeNote::DialogAddNodeNote(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogAddNodeNote)
{
    ui->setupUi(this);
    ui->pushButtonAdd->setDefault(true);
    ui->pushButtonEditOk->hide();
    // A name shortened to a narrow window takes more lines.
    keepTextWhole(ui->labelNodeDetails);
}

DialogAddNodeNote::~DialogAddNodeNote()
{
    delete ui;
}

void DialogAddNodeNote::setLabelText(const QString &text, const QStringList &names)
{
    if (names.isEmpty())
        ui->labelNodeDetails->setText(text);
    else
        ui->labelNodeDetails->setNames(text, names);
}

void DialogAddNodeNote::setEditMode(const QString &text)
{
    ui->labelNodeDetails->setText(tr("Edit note content: "));
    // Plain text: a note that begins with a tag keeps its tags, and markup in
    // a note never makes the editor load what it names.
    ui->textEditContent->setPlainText(text);
    ui->pushButtonEditOk->show();
    ui->pushButtonAdd->setDefault(false);
    ui->pushButtonEditOk->setDefault(true);
    ui->pushButtonAdd->hide();
}

QString DialogAddNodeNote::noteText() const
{
    return ui->textEditContent->toPlainText();
}

void DialogAddNodeNote::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void DialogAddNodeNote::on_pushButtonEditOk_clicked()
{
    accept();
}

void DialogAddNodeNote::on_pushButtonAdd_clicked()
{
    // Blanks and line breaks are a text; only nothing at all is refused.
    if (ui->textEditContent->toPlainText().isEmpty()) {
        QMessageBox::information(this, tr("Empty Content"), tr("Please enter the note content first."),
                                 QMessageBox::Ok);
        return;
    }
    accept();
}

void DialogAddNodeNote::on_pushButtonCancel_clicked()
{
    reject();
}
