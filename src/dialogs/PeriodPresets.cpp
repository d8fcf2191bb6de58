#include "PeriodPresets.h"

#include <QAbstractButton>
#include <QDateEdit>

void PeriodPresets::setDateEdits(QDateEdit *startDate, QDateEdit *endDate)
{
    m_startDate = startDate;
    m_endDate = endDate;
}

void PeriodPresets::addButton(QAbstractButton *button, Preset preset)
{
    m_buttons.append({button, preset});
}

void PeriodPresets::apply(const QDate &end) const
{
    for (const auto &[button, preset] : m_buttons) {
        if (!button->isChecked())
            continue;
        if (preset == Custom) {
            m_startDate->setEnabled(true);
        } else {
            m_startDate->setEnabled(false);
            m_startDate->setDate(startDate(preset, end));
        }
        return;
    }
}

void PeriodPresets::applyToEndDate() const
{
    apply(m_endDate->date());
}

QDate PeriodPresets::startDate(Preset preset, const QDate &end)
{
    switch (preset) {
    case Day:
        return end;
    case Week:
        return end.addDays(-6);
    case Month:
        return end.addMonths(-1);
    case Quarter:
        return end.addMonths(-3);
    case Year:
        return end.addYears(-1);
    case Custom:
        break;
    }
    return QDate();
}
