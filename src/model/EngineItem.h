#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One keyword on one catalogue entry: a rank row in memory and the unit of a
// rank check. Its fields are read and written directly by the loaders, the
// checkers and the main window.
class EngineItem final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EngineItem)

public:
    // Both times start as now, so a fresh result counts as checked today.
    explicit EngineItem(QObject *parent = nullptr);
    // Both times start as the given text: for loaders, which fill them from a
    // row at once (reading the clock costs more than the rest of a record).
    EngineItem(const QString &time, QObject *parent);
    ~EngineItem() override;

    // Whether the newest result is from an earlier day; one whose time cannot
    // be read counts as earlier.
    bool checkedBeforeToday() const;
    // Moves the newest result aside when it is from an earlier day.
    void rollOver();

    QStringList competitorResults;
    int profileIndex = 0;
    int keywordIndex = 0;
    int engineIndex = 0;
    QString language;
    QString pageHtml{QLatin1String("")};
    QString note{QLatin1String("")};
    QString engineName;
    int lupRank = 0;
    int nupRank = 0;
    QString lupUrl;
    QString nupUrl;
    QString lupTime;
    QString nupTime;
    QString keyword;
    QString profileUrl;
};
