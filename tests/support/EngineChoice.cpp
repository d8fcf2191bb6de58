#include "EngineChoice.h"

#include "dialogs/DialogNewProject.h"
#include "dialogs/EngineSelector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

QTreeWidgetItem *EngineChoice::leafOf(const QTreeWidget *tree, const QString &entry)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = tree->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j) {
            if (top->child(j)->data(0, Qt::UserRole).toString() == entry)
                return top->child(j);
        }
    }
    return nullptr;
}

void EngineChoice::check(const QTreeWidget *tree, const QStringList &entries)
{
    for (const QString &entry : entries) {
        if (QTreeWidgetItem *leaf = leafOf(tree, entry))
            leaf->setCheckState(0, Qt::Checked);
    }
}

void EngineChoice::choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
}

int EngineChoice::fillNewProfile(DialogNewProject *dialog, const QString &url, const QString &keywords,
                                 const QStringList &entries, bool updateAtOnce, bool pressOk)
{
    dialog->findChild<QLineEdit *>(QStringLiteral("lineEditSiteUrl"))->setText(url);
    dialog->findChild<QTextEdit *>(QStringLiteral("textEditKeywords"))->setPlainText(keywords);
    check(dialog->engineSelector()->engineTree(), entries);
    dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxUpdateImmediately"))->setChecked(updateAtOnce);
    // Through OK and its checks, as the user accepts it.
    if (pressOk)
        dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    return dialog->result();
}
