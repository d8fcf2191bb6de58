#pragma once

#include <QDate>
#include <QList>
#include <QPair>

class QAbstractButton;
class QDateEdit;

// The period presets of the report and export windows: radio buttons (Day,
// Week, Month, Quarter, Year and, where a window has it, Custom) that set the
// start date from the end date. The end date itself is never changed.
//
// The buttons are tested in the order they were added; the first checked one
// decides. Every preset but Custom sets the start date and disables its field;
// Custom leaves the date as it is and enables the field. With no button
// checked nothing changes.
class PeriodPresets final
{
public:
    enum Preset { Day, Week, Month, Quarter, Year, Custom };

    // The two date fields the presets work on; set before the first apply.
    void setDateEdits(QDateEdit *startDate, QDateEdit *endDate);
    void addButton(QAbstractButton *button, Preset preset);
    // Applies the checked preset to `end` (the end date's new value, or the
    // one it shows).
    void apply(const QDate &end) const;
    void applyToEndDate() const;

    // The first day of a period that ends on `end`; null for Custom. Months
    // and years keep the day of the month, or take the last day of a shorter
    // target month (31 March less a month is the end of February).
    static QDate startDate(Preset preset, const QDate &end);

private:
    QDateEdit *m_startDate = nullptr;
    QDateEdit *m_endDate = nullptr;
    QList<QPair<QAbstractButton *, Preset>> m_buttons;
};
