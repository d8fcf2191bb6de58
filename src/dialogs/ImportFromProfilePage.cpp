/*
 * Lists the keywords of a chosen profile that the wizard's own profile lacks, and emits the ticked
 * ones. Entering the page refills the profile box; its text changes run fillKeywordsForProfile, so
 * the list follows the box without a direct call. The check states in the list are the only record
 * of the choice until validatePage reads them.
 */
#include "ImportFromProfilePage.h"

#include "WizardAddKeywords.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "settings/LayoutMinimums.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QVBoxLayout>

ImportFromProfilePage::ImportFromProfilePage(QWidget *parent)
    : QWizardPage(parent)
    , m_profiles(new QComboBox(this))
    , m_keywords(new QListWidget(this))
{
    setTitle(tr("Import keywords from another profile:"));
    setSubTitle(tr("Please choose a profile to import keywords from.<br><b>Note: If the keywords you added already "
                   "exist in the profile, they will be ignored."));
    m_profiles->setObjectName(QStringLiteral("comboBoxProfile"));
    m_keywords->setObjectName(QStringLiteral("listWidgetKeywords"));
    m_keywords->setAlternatingRowColors(true);
    keepLinesVisible(m_keywords, 5, 20);
    auto *label = new QLabel(tr("Choose a profile:"), this);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_profiles, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_keywords);
    connect(m_profiles, &QComboBox::currentTextChanged, this, &ImportFromProfilePage::fillKeywordsForProfile);
}

QString ImportFromProfilePage::ownProfile() const
{
    // The cast gives null when the page is in no wizard or in one of another type; the empty
    // result then excludes no profile with a non-empty URL.
    const auto *owner = qobject_cast<const WizardAddKeywords *>(wizard());
    return owner ? owner->profileUrl() : QString();
}

void ImportFromProfilePage::initializePage()
{
    // Clearing a filled box changes its text to empty, which empties the keyword list too. The
    // first item added becomes current and fills the list again; with no other profile both stay
    // empty.
    m_profiles->clear();
    const QString own = ownProfile();
    for (const QString &url : SqlDb::instance()->getProfileUrls()) {
        if (url != own)
            m_profiles->addItem(url);
    }
}

void ImportFromProfilePage::fillKeywordsForProfile(const QString &url)
{
    m_keywords->clear();
    if (url.isEmpty())
        return;
    QStringList names = SqlDb::instance()->getKeywordNames(url);
    const QStringList ownNames = SqlDb::instance()->getKeywordNames(ownProfile());
    const QSet<QString> has(ownNames.cbegin(), ownNames.cend());
    // Capitals come before small letters: Zoo sorts ahead of apple.
    std::sort(names.begin(), names.end());
    for (const QString &name : names) {
        // Names a, b, c against an own b leave a and c.
        if (has.contains(name))
            continue;
        auto *item = new QListWidgetItem(name, m_keywords);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

bool ImportFromProfilePage::validatePage()
{
    QStringList ticked;
    for (int row = 0; row < m_keywords->count(); ++row) {
        if (m_keywords->item(row)->checkState() == Qt::Checked)
            ticked.append(m_keywords->item(row)->text());
    }
    // A list with no rows also ends here, so the page cannot be passed without a keyword to add.
    if (ticked.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Empty Keywords"), tr("Please select the keywords first!"));
        return false;
    }
    emit keywordsChanged(ticked);
    return true;
}

int ImportFromProfilePage::nextId() const
{
    return WizardAddKeywords::Finished;
}
