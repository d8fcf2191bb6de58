#include "WizardAddKeywords.h"

#include "AddFinishedPage.h"
#include "ImportFromFilePage.h"
#include "ImportFromProfilePage.h"
#include "IntroPage.h"
#include "ManuallyInputPage.h"
#include "model/SqlDb.h"
#include "ui_wizardaddkeywords.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QSet>

WizardAddKeywords::WizardAddKeywords(QWidget *parent)
    : QWizard(parent)
    , ui(new Ui_WizardAddKeywords)
    , m_intro(new IntroPage)
    , m_manual(new ManuallyInputPage)
    , m_file(new ImportFromFilePage)
    , m_profile(new ImportFromProfilePage)
    , m_finished(new AddFinishedPage)
{
    ui->setupUi(this);
    setPage(Intro, m_intro);
    setPage(Manual, m_manual);
    setPage(File, m_file);
    setPage(Profile, m_profile);
    setPage(Finished, m_finished);
    setStartId(Intro);

    // Direct, so the list is filled before the finish page is initialised.
    connect(m_manual, &ManuallyInputPage::keywordsChanged, this, [this](const QStringList &entries) {
        m_source = Manual;
        setKeywordsList(entries);
    });
    connect(m_file, &ImportFromFilePage::keywordsChanged, this, [this](const QStringList &entries) {
        m_source = File;
        setKeywordsList(entries);
    });
    connect(m_profile, &ImportFromProfilePage::keywordsChanged, this, [this](const QStringList &entries) {
        m_source = Profile;
        setKeywordsList(entries);
    });
    connect(m_file, &ImportFromFilePage::extraInfoToggled, this, &WizardAddKeywords::setIsImportExtraInfo);
    connect(m_finished, &AddFinishedPage::isUpdateImmediatelyChanged, this, &WizardAddKeywords::setIsUpdateImmediately);
    connect(this, &QWizard::currentIdChanged, this, &WizardAddKeywords::fitSubTitle);
}

WizardAddKeywords::~WizardAddKeywords()
{
    delete ui;
}

QStringList WizardAddKeywords::keywordsWithoutExtraInfo() const
{
    QStringList bare;
    bare.reserve(m_keywordsList.size());
    for (const QString &entry : m_keywordsList)
        bare.append(entry.section(QLatin1Char(','), 0, 0).trimmed());
    return bare;
}

bool WizardAddKeywords::isImportExtraInfo() const
{
    return m_importExtraInfo && m_source == File;
}

void WizardAddKeywords::setKeywordsList(const QStringList &entries)
{
    QStringList unique = entries;
    unique.removeDuplicates();
    // One read of the profile's names instead of one query per entry.
    const QStringList names = SqlDb::instance()->getKeywordNames(m_profileUrl);
    const QSet<QString> has(names.cbegin(), names.cend());
    m_keywordsList.clear();
    for (const QString &entry : unique) {
        if (!has.contains(entry.trimmed()))
            m_keywordsList.append(entry);
    }
    m_finished->setKeywords(m_keywordsList);
}

void WizardAddKeywords::setIsUpdateImmediately(bool update)
{
    m_updateImmediately = update;
}

void WizardAddKeywords::setIsImportExtraInfo(bool import)
{
    m_importExtraInfo = import;
}

// The modern header keeps room for two lines of subtitle, so the third line of
// the source pages' notes was cut off; the header grows to the lines the
// subtitle takes at the narrowest width the header gives it, and the window's
// least height follows the header.
void WizardAddKeywords::fitSubTitle()
{
    const QWizardPage *page = currentPage();
    if (!page || wizardStyle() != ModernStyle)
        return;
    for (QLabel *label : findChildren<QLabel *>()) {
        QWidget *header = label->parentWidget();
        if (!label->wordWrap() || label->text() != page->subTitle() || page->isAncestorOf(label) || !header ||
            !header->layout())
            continue;
        const int needed = label->heightForWidth(label->minimumWidth());
        if (needed > label->minimumHeight()) {
            label->setMinimumHeight(needed);
            const int height = header->layout()->totalMinimumSize().height();
            header->setMinimumHeight(height);
            header->setMaximumHeight(height);
        }
        // The header measures the next page's subtitle within this width: left
        // at a long subtitle's, it would fold a short one into a column of
        // single words under an empty band.
        label->setMinimumWidth(0);
        if (const QLayout *frame = header->parentWidget() ? header->parentWidget()->layout() : nullptr)
            setMinimumHeight(frame->totalMinimumSize().height());
    }
}

void WizardAddKeywords::changeEvent(QEvent *event)
{
    QWizard::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Add Keywords Wizard"));
}
