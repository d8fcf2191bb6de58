#include "ChartLines.h"

#include "views/ChartScene.h"
#include "views/KeywordLine.h"

QStringList visibleLineEntries(const ChartScene *scene)
{
    QStringList entries;
    for (const KeywordLine *line : scene->lines()) {
        if (line->isVisible())
            entries.append(line->engineKey());
    }
    entries.sort();
    return entries;
}

QStringList crowdedDates(const ChartScene *scene)
{
    const QList<int> labelled = scene->dateLabelDays();
    const QList<int> written = scene->dateTextDays();
    const QRect sides(0, 0, scene->sceneSize().width(), scene->sceneSize().height());
    const auto describe = [&](int day) {
        const QRect box = scene->dateLabelRect(day);
        return QStringLiteral("%1 at %2..%3")
            .arg(scene->fromDate().addDays(day).toString(Qt::ISODate))
            .arg(box.left())
            .arg(box.right());
    };
    QStringList faults;
    const qsizetype step = written.size() > 1 ? labelled.indexOf(written.at(1)) : 1;
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QRect box = scene->dateLabelRect(written.at(i));
        if (labelled.indexOf(written.at(i)) != i * step)
            faults << describe(written.at(i)) + QStringLiteral(" breaks the spacing");
        if (!sides.contains(box))
            faults << describe(written.at(i)) + QStringLiteral(" reaches past the scene");
        if (i > 0 && scene->dateLabelRect(written.at(i - 1)).right() >= box.left())
            faults << describe(written.at(i - 1)) + QStringLiteral(" touches ") + describe(written.at(i));
    }
    return faults;
}
