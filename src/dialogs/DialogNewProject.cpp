#include "DialogNewProject.h"

#include "EngineSelector.h"
#include "GetMetaKeywordsDialog.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "ui_dialognewproject.h"

#include <QCursor>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

DialogNewProject::DialogNewProject(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogNewProject)
{
    ui->setupUi(this);
    m_clearKeywords = new QAction(tr("Clear All Keyword"), this);
    connect(m_clearKeywords, &QAction::triggered, this, &DialogNewProject::clearAllKeywords);
    EngineSelector *engines = ui->engineSelector;
    engines->setVariant(EngineSelector::Variant::NewProfile);
    engines->buildTree();
}

DialogNewProject::~DialogNewProject()
{
    delete ui;
}

EngineSelector *DialogNewProject::engineSelector() const
{
    return ui->engineSelector;
}

QString DialogNewProject::getSiteUrl() const
{
    QString url = ui->lineEditSiteUrl->text().trimmed();
    if (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QStringList DialogNewProject::getKeywords() const
{
    QStringList keywords;
    for (const QString &line : ui->textEditKeywords->toPlainText().split(QLatin1Char('\n'))) {
        const QString keyword = line.trimmed();
        if (!keyword.isEmpty())
            keywords.append(keyword);
    }
    keywords.removeDuplicates();
    return keywords;
}

QStringList DialogNewProject::getCheckedEngines() const
{
    return ui->engineSelector->checkedEngines();
}

bool DialogNewProject::isUpdateImmediately() const
{
    return ui->checkBoxUpdateImmediately->isChecked();
}

void DialogNewProject::refuse(const QString &title, const QString &text)
{
    showMessageBox(this, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::NoButton, Qt::RichText);
}

void DialogNewProject::on_pushButtonOk_clicked()
{
    if (ui->lineEditSiteUrl->text().trimmed().isEmpty()) {
        refuse(tr("Site url is empty"), tr("Please enter your <b>site URL</b> first!"));
        ui->lineEditSiteUrl->setFocus();
        return;
    }
    if (getKeywords().isEmpty()) {
        refuse(tr("Keyword is empty"), tr("Please enter your <b>keywords</b> first!"));
        ui->textEditKeywords->setFocus();
        return;
    }
    if (SqlDb::instance()->isProjectExist(getSiteUrl())) {
        refuse(tr("Site URL is exist"), tr("Please reset your site URL, <b>%1</b> is already exist!")
                                            .arg(boxName(ui->lineEditSiteUrl->text()).toHtmlEscaped()));
        ui->lineEditSiteUrl->setFocus();
        ui->lineEditSiteUrl->selectAll();
        return;
    }
    if (getCheckedEngines().isEmpty()) {
        refuse(tr("Search engine is not selected"), tr("Please select the <b>search engine</b> first!"));
        return;
    }
    if (!QUrl(getSiteUrl(), QUrl::TolerantMode).isValid()) {
        refuse(tr("URL is Valid"), tr("Please enter a valid URL of the website!"));
        ui->lineEditSiteUrl->setFocus();
        return;
    }
    accept();
}

void DialogNewProject::on_pushButtonCancel_clicked()
{
    reject();
}

void DialogNewProject::on_pushButtonGetMetaKeyword_clicked()
{
    const QString typed = ui->lineEditSiteUrl->text();
    if (typed.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Empty URL"), tr("Please enter your website URL first!"));
        return;
    }
    GetMetaKeywordsDialog reader(this, typed.trimmed());
    reader.setWindowTitle(tr("Auto Detect Keywords For: %1").arg(typed));
    if (execDialog(&reader) != QDialog::Accepted)
        return;
    // Each word as a new paragraph of plain text: a word is never markup.
    QTextCursor cursor(ui->textEditKeywords->document());
    cursor.movePosition(QTextCursor::End);
    for (const QString &word : reader.keywords()) {
        if (!ui->textEditKeywords->document()->isEmpty())
            cursor.insertBlock();
        cursor.insertText(word);
    }
}

void DialogNewProject::on_textEditKeywords_customContextMenuRequested(const QPoint &point)
{
    Q_UNUSED(point)
    QMenu menu(this);
    menu.addAction(m_clearKeywords);
    execMenu(&menu, QCursor::pos());
}

void DialogNewProject::clearAllKeywords()
{
    ui->textEditKeywords->clear();
}

void DialogNewProject::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    ui->retranslateUi(this);
    m_clearKeywords->setText(tr("Clear All Keyword"));
}
