/*
 * Builds a keyword list from two word lists and hands it, with a target profile, to the caller.
 * Combine fills an editable box, and Add to Profile reads that box, not the two groups, so the
 * user's edits count. m_keywords and m_profileName are filled together just before accept().
 */
#include "DialogKeywordsCombine.h"

#include "settings/GuiUtilities.h"
#include "settings/LayoutMinimums.h"
#include "ui_dialogkeywordscombine.h"

#include <QTextEdit>

DialogKeywordsCombine::DialogKeywordsCombine(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogKeywordsCombine)
{
    ui->setupUi(this);
    for (QTextEdit *keywords : {ui->textEditGroup1, ui->textEditGroup2, ui->textEditCombineResults})
        keepLinesVisible(keywords, 5, 20);
}

DialogKeywordsCombine::~DialogKeywordsCombine()
{
    delete ui;
}

// The outer loop runs over group 1: "red" and "blue" with "shoes" and "hats" give red shoes, red
// hats, blue shoes, blue hats. If either group has no non-empty line, the result is an empty
// string.
QString DialogKeywordsCombine::combine(const QString &group1, const QString &group2)
{
    const QStringList first = group1.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList second = group2.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList lines;
    lines.reserve(first.size() * second.size());
    for (const QString &a : first) {
        for (const QString &b : second)
            lines.append(a + QLatin1Char(' ') + b);
    }
    return lines.join(QLatin1Char('\n'));
}

// Replaces whatever the result box held, the user's edits included. The checks look at the raw
// text, so a group of line breaks alone passes them and combine then gives an empty result.
void DialogKeywordsCombine::on_pushButtonCombine_clicked()
{
    const QString group1 = ui->textEditGroup1->toPlainText();
    const QString group2 = ui->textEditGroup2->toPlainText();
    if (group1.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Keywords Group Empty"),
                       tr("Keywords group1 is still empty, please enter your keywords first!"));
        return;
    }
    if (group2.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Keywords Group Empty"),
                       tr("Keywords group2 is still empty, please enter your keywords first!"));
        return;
    }
    // Set once: appending line by line repaints and reflows the box per line.
    ui->textEditCombineResults->setPlainText(combine(group1, group2));
}

void DialogKeywordsCombine::on_pushButtonClearAll_clicked()
{
    ui->textEditCombineResults->clear();
    ui->textEditGroup1->clear();
    ui->textEditGroup2->clear();
}

// Three gates come before anything is kept: a result, a chosen profile and a Yes, with No as the
// preset button. Stopping at one of them leaves the dialog open and both members untouched.
void DialogKeywordsCombine::on_pushButtonAddToProfile_clicked()
{
    if (ui->textEditCombineResults->toPlainText().isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Empty Combine Results"),
                       tr("Please make sure the combine results is not empty!"));
        return;
    }
    QString profile;
    if (!askItem(this, tr("Choose Profile"), tr("Choose a profile to add:"), m_profiles, &profile))
        return;
    const QMessageBox::StandardButton answer = showMessageBox(
        this, QMessageBox::Information, tr("Add to Profile"),
        tr("Are you sure you want to add these keywords to profile: <b>%1</b>").arg(boxName(profile).toHtmlEscaped()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, Qt::RichText);
    if (answer != QMessageBox::Yes)
        return;
    // Split the way combine splits its groups, so blank lines left by editing do not become
    // keywords.
    m_keywords = ui->textEditCombineResults->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    m_profileName = profile;
    accept();
}
