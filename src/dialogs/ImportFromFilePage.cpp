/*
 * Loads a keyword list from a text file into an editable box and emits the box's lines when the
 * page is validated. validatePage works from the box alone, so typed or edited text counts as much
 * as imported text. The check box does not alter the lines: its state goes out through
 * extraInfoToggled when it changes, apart from keywordsChanged.
 */
#include "ImportFromFilePage.h"

#include "WizardAddKeywords.h"
#include "settings/GuiUtilities.h"
#include "settings/LayoutMinimums.h"
#include "settings/TextFileDecoder.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

ImportFromFilePage::ImportFromFilePage(QWidget *parent)
    : QWizardPage(parent)
    , m_extraInfo(new QCheckBox(tr("Also import extra info for keywords."), this))
    , m_text(new QTextEdit(this))
{
    setTitle(tr("Import keywords from a Text file:"));
    setSubTitle(tr("Please select the Text file which contains your keywords. Please note that the keywords should "
                   "be listed each per line.<br><b>Note: If the keywords you added already exist in the profile, "
                   "they will be ignored."));
    m_extraInfo->setObjectName(QStringLiteral("checkBoxExtraInfo"));
    m_text->setObjectName(QStringLiteral("textEditKeywords"));
    m_text->setTabChangesFocus(true);
    m_text->setAcceptRichText(false);
    keepLinesVisible(m_text, 5, 20);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then start
    // an import.
    auto *import = new QPushButton(tr("Import"), this);
    import->setObjectName(QStringLiteral("pushButtonImport"));
    import->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(m_text);
    left->addWidget(m_extraInfo);
    auto *right = new QVBoxLayout;
    right->addWidget(import);
    right->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);

    connect(import, &QPushButton::clicked, this, &ImportFromFilePage::importKeywords);
    connect(m_extraInfo, &QCheckBox::toggled, this, &ImportFromFilePage::extraInfoToggled);
}

// The box is written only in the last step, so an empty path or a failed read leaves its text as
// it was.
void ImportFromFilePage::importKeywords()
{
    const QString path =
        chooseOpenFile(this, tr("Import Keywords From File"), QDir::homePath(), tr("Text Files (*.txt)"));
    if (path.isEmpty())
        return;
    QStringList lines;
    switch (TextFileDecoder::readLines(path, TextFileDecoder::kMaxListFileBytes, &lines)) {
    case TextFileDecoder::ReadResult::Read:
        break;
    case TextFileDecoder::ReadResult::Unreadable:
        return;
    case TextFileDecoder::ReadResult::TooLarge:
        // The message holds markup, so the path is escaped to show characters such as & and < as
        // they are.
        showMessageBox(this, QMessageBox::Information, tr("Import Keywords From File"),
                       tr("The file <b>%1</b> is too large for a keyword list (more than %2 MB).")
                           .arg(QDir::toNativeSeparators(path).toHtmlEscaped())
                           .arg(TextFileDecoder::kMaxListFileBytes / (1024 * 1024)));
        return;
    case TextFileDecoder::ReadResult::NotText:
        showMessageBox(
            this, QMessageBox::Information, tr("Import Keywords From File"),
            tr("The file <b>%1</b> is not a text file.").arg(QDir::toNativeSeparators(path).toHtmlEscaped()));
        return;
    }
    // A blank line becomes empty but keeps its place in the box; validatePage drops it later.
    for (QString &line : lines)
        line = line.trimmed();
    // Replaces the whole box, edits included; a second import does not append.
    m_text->setPlainText(lines.join(QLatin1Char('\n')));
}

bool ImportFromFilePage::validatePage()
{
    // Trimming the whole text first makes a box of only spaces and line breaks count as empty.
    const QString text = m_text->toPlainText().trimmed();
    if (text.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Empty Keywords"), tr("Please import the keywords first!"));
        return false;
    }
    // Lines a, an empty one and b give two keywords.
    emit keywordsChanged(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    return true;
}

int ImportFromFilePage::nextId() const
{
    // The inherited nextId would take the next higher page id instead.
    return WizardAddKeywords::Finished;
}
