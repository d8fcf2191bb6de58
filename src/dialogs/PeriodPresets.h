#pragma once

#include <QDate>
#include <QList>
#include <QPair>

class QAbstractButton;
class QDateEdit;
class QObject;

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

    // Takes the window's date fields and its preset buttons, in the order of
    // Preset (Day to Year, then Custom where the window has one), and applies
    // the presets whenever a button toggles or the end date changes. The
    // connections live as long as `context`, the window that owns all of them.
    void attach(QObject *context, QDateEdit *startDate, QDateEdit *endDate, const QList<QAbstractButton *> &buttons);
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
