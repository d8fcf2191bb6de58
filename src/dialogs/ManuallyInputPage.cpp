/*
 * Takes keywords typed into a plain text box and emits them as a cleaned list when the page is
 * validated, then leads to the wizard's finishing page.
 */
#include "ManuallyInputPage.h"

#include "WizardAddKeywords.h"
#include "settings/GuiUtilities.h"
#include "settings/LayoutMinimums.h"

#include <QTextEdit>
#include <QVBoxLayout>

ManuallyInputPage::ManuallyInputPage(QWidget *parent)
    : QWizardPage(parent)
    , m_text(new QTextEdit(this))
{
    setTitle(tr("Manually input new keywords:"));
    setSubTitle(tr("Please enter the keywords you want to add in the following box, each per line.<br><b>Note: If "
                   "the keywords you added already exist in the profile, they will be ignored."));
    m_text->setObjectName(QStringLiteral("textEditKeywords"));
    m_text->setTabChangesFocus(true);
    m_text->setAcceptRichText(false);
    keepLinesVisible(m_text, 5, 20);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}

bool ManuallyInputPage::validatePage()
{
    const QString text = m_text->toPlainText();
    if (text.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Empty Keywords"), tr("Please enter the keywords first!"));
        return false;
    }
    QStringList keywords;
    // Trimming comes before the empty test, so a line of only spaces is dropped too. Order and
    // duplicates are kept: " b ", "  ", "a", "b" give b, a, b.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString keyword = line.trimmed();
        if (!keyword.isEmpty())
            keywords.append(keyword);
    }
    // Emitted before the page reports success, so directly connected receivers have the list
    // before the wizard moves on.
    emit keywordsChanged(keywords);
    return true;
}

int ManuallyInputPage::nextId() const
{
    return WizardAddKeywords::Finished;
}
