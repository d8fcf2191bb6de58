/*
 * Fills a checkable list with the words the page reader returns and mirrors the checked ones in
 * m_keywords. The constructor waits for the read in a local event loop, then reports a problem or
 * builds the items; after that, itemChanged drives setKeywords.
 */
#include "GetMetaKeywordsDialog.h"

#include "check/MetaKeywordsReader.h"
#include "settings/GuiUtilities.h"
#include "ui_getmetakeywordsdialog.h"

#include <QEventLoop>
#include <QSignalBlocker>

GetMetaKeywordsDialog::GetMetaKeywordsDialog(QWidget *parent, const QString &address)
    : QDialog(parent)
    , ui(new Ui_GetMetaKeywordsDialog)
{
    ui->setupUi(this);
    connect(ui->listWidgetKeywords, &QListWidget::itemChanged, this, &GetMetaKeywordsDialog::setKeywords);

    MetaKeywordsReader reader;
    QEventLoop loop;
    connect(&reader, &MetaKeywordsReader::finished, &loop, &QEventLoop::quit);
    reader.start(address);
    // A read that ended inside start has already called quit, which does nothing to a loop not yet
    // running, so exec would then wait on.
    if (reader.outcome() == MetaKeywordsReader::Outcome::Pending)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    switch (reader.outcome()) {
    case MetaKeywordsReader::Outcome::Failed:
        showMessageBox(this, QMessageBox::Information, tr("Get keywords error"),
                       tr("There is an error when getting meta keywords, please make sure the website URL is right "
                          "and your computer system is online now."));
        break;
    case MetaKeywordsReader::Outcome::Page:
        if (reader.content().isEmpty()) {
            showMessageBox(this, QMessageBox::Information, tr("Empty meta keywords"),
                           tr("Can not get the meta keywords!"));
            break;
        }
        {
            // Setting flags and check states emits itemChanged, which would rebuild m_keywords
            // from a half-filled list for each word.
            const QSignalBlocker blocker(ui->listWidgetKeywords);
            for (const QString &word : reader.words()) {
                auto *item = new QListWidgetItem(word, ui->listWidgetKeywords);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Checked);
            }
        }
        // The slot heard nothing while the signals were blocked, so the starting selection is
        // collected here.
        setKeywords();
        break;
    default:
        break;
    }
    resize(400, 400);
}

GetMetaKeywordsDialog::~GetMetaKeywordsDialog()
{
    delete ui;
}

void GetMetaKeywordsDialog::setKeywords()
{
    // Rebuilt from scratch: rows a, b, c with b unchecked give a, c.
    m_keywords.clear();
    const QListWidget *list = ui->listWidgetKeywords;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            m_keywords.append(list->item(row)->text());
    }
}
