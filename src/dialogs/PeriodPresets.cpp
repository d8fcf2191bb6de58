/*
 * Derives a start date from an end date and the checked preset button. Button toggles and end date
 * changes both lead to apply, which looks the button up afresh each time.
 */
#include "PeriodPresets.h"

#include <QAbstractButton>
#include <QDateEdit>

void PeriodPresets::attach(QObject *context, QDateEdit *startDate, QDateEdit *endDate,
                           const QList<QAbstractButton *> &buttons)
{
    m_startDate = startDate;
    m_endDate = endDate;
    for (int i = 0; i < buttons.size(); ++i) {
        // The position in the list is the preset: index 1 is Week.
        m_buttons.append({buttons.at(i), Preset(i)});
        // The lambda holds this object, which must therefore live as long as the connections.
        QObject::connect(buttons.at(i), &QAbstractButton::toggled, context, [this] { applyToEndDate(); });
    }
    QObject::connect(endDate, &QDateEdit::dateChanged, context, [this](const QDate &end) { apply(end); });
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
        // Both ends count: a week ending on the 7th starts on the 1st.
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
