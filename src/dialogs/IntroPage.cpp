/*
 * Offers the ways of adding keywords as radio buttons and turns the checked one into the id of the
 * wizard's next page.
 */
#include "IntroPage.h"

#include "WizardAddKeywords.h"

#include <QRadioButton>
#include <QVBoxLayout>

IntroPage::IntroPage(QWidget *parent)
    : QWizardPage(parent)
    , m_manual(new QRadioButton(tr("Add keywords by manually input."), this))
    , m_file(new QRadioButton(tr("Import keywords from a Text file."), this))
    , m_profile(new QRadioButton(tr("Import keywords from an existing profile."), this))
{
    setTitle(tr("Choose keywords adding method:"));
    setSubTitle(tr("Please choose a method to add your new keywords."));
    m_manual->setObjectName(QStringLiteral("radioButtonManual"));
    m_file->setObjectName(QStringLiteral("radioButtonFile"));
    m_profile->setObjectName(QStringLiteral("radioButtonProfile"));
    // Radio buttons under one parent exclude one another, so from here on exactly one is checked.
    m_manual->setChecked(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_manual);
    layout->addWidget(m_file);
    layout->addWidget(m_profile);
}

int IntroPage::nextId() const
{
    if (m_manual->isChecked())
        return WizardAddKeywords::Manual;
    if (m_file->isChecked())
        return WizardAddKeywords::File;
    // Needs no test: with the other two unchecked, only this choice is left.
    return WizardAddKeywords::Profile;
}
