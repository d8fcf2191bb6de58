#include "DialogRemoveKeywordByRankRange.h"

#include "model/EffectiveEntries.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "ui_dialogremovekeywordbyrankrange.h"

#include <QEvent>

DialogRemoveKeywordByRankRange::DialogRemoveKeywordByRankRange(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogRemoveKeywordByRankRange)
    , m_ownProfile(new KeywordProject(this))
    , m_profile(m_ownProfile)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->spinBoxRank, &QSpinBox::valueChanged, this, &DialogRemoveKeywordByRankRange::refreshKeywords);
}

DialogRemoveKeywordByRankRange::~DialogRemoveKeywordByRankRange()
{
    delete ui;
}

void DialogRemoveKeywordByRankRange::setProfile(KeywordProject *profile)
{
    m_profile = profile ? profile : m_ownProfile;
    ui->labelIntro->setNames(tr("Remove keywords for profile: <b>%1</b>"), {m_profile->getUrl()});
    refreshKeywords(ui->spinBoxRank->value());
}

void DialogRemoveKeywordByRankRange::refreshKeywords(int threshold)
{
    const QList<Keyword *> keywords = m_profile->getKeywords();
    if (keywords.isEmpty())
        return;
    // One reader of the profile's entries for all keywords.
    EffectiveEntries entries(SqlDb::instance());
    QStringList names;
    for (const Keyword *keyword : keywords) {
        for (const EngineItem *item : keyword->getEffectiveEngineItems(&entries)) {
            const int rank = item->nupRank;
            if (rank == 0 || (threshold != 100 && rank > threshold)) {
                names.append(keyword->getName());
                break;
            }
        }
    }
    names.removeDuplicates();
    m_keywordsToRemove = names;
    ui->listWidgetKeywords->clear();
    ui->listWidgetKeywords->addItems(names);
}

void DialogRemoveKeywordByRankRange::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
